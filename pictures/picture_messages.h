// The box that shows the picture module's messages (texts in ui/texts.h).
#pragma once

#include "platform/picture_reader.h"
#include "ui/texts.h"

// The text, whatever the length of a file name in it, is shown with the
// warning icon, no owner and the system's caption.
void ShowPictureError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The message for a picture file `name` the picture reader refused with
// `result` (not kOk): it names the file and the reason.
void ShowPictureRefusal(const char* name, PictureReadResult result, const PictureFacts& facts);
