// The box that shows the picture module's messages (texts in ui/texts.h).
#pragma once

#include <string>
#include <vector>

#include "platform/picture_reader.h"
#include "ui/texts.h"

// The text, whatever the length of a file name in it, is shown with the
// warning icon, no owner and the system's caption.
void ShowPictureError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The message for a picture file `name` the picture reader refused with
// `result` (not kOk): it names the file and the reason.
void ShowPictureRefusal(const char* name, PictureReadResult result, const PictureFacts& facts);

// While one lives, the messages above are kept rather than shown: a window
// that is painting must not run a message box, whose loop paints other
// windows meanwhile.  The painter shows what it took once it is done.
class HeldPictureMessages {
public:
    HeldPictureMessages();
    ~HeldPictureMessages();
    HeldPictureMessages(const HeldPictureMessages&) = delete;
    HeldPictureMessages& operator=(const HeldPictureMessages&) = delete;
    // The messages kept so far, in their order; none are kept after.
    std::vector<std::string> Take();

private:
    std::vector<std::string>* outer_;
    std::vector<std::string> kept_;
};
// Shows a message as ShowPictureError does.
void ShowPictureMessage(const std::string& text);
