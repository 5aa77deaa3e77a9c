/*
 * Shows one picture file in a view window: the program's own DIB decoder is tried first, and the
 * platform's picture reader gets the file only when that fails.
 */
#include "pictures/larger_view.h"

#include "common/format_text.h"
#include "pictures/dib_file.h"
#include "pictures/picture_messages.h"
#include "platform/dib/dib_decode.h"
#include "platform/picture_reader.h"
#include "platform/picture_view.h"
#include "platform/windows.h"

void ShowLargerPicture(WindowHandle owner, const std::string& path) {
    const Rect screen = ScreenArea();
    dib::Image image;
    PictureFacts facts;
    // The files the program's own decoder reads are shown as it reads them.
    PictureReadResult result = PictureReadResult::kOk;
    if (dib::DecodePackedDib(ReadWholeDib(path.c_str()), image) != dib::DecodeResult::kOk) {
        result = ReadPictureFile(path.c_str(), PictureRoom{screen.Width(), screen.Height()}, image, facts);
    } else {
        // Only the picture reader is given the facts to fill in, so this branch takes them from
        // the image for the caption.
        facts.width = image.width;
        facts.height = image.height;
    }
    if (result != PictureReadResult::kOk) {
        ShowPictureRefusal(path.c_str(), result, facts);
        return;
    }
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const size_t slash = path.rfind('/');
    ShowPictureView(
        owner, image,
        FormatText(texts::kPictureViewCaption, path.substr(slash + 1).c_str(), facts.width, facts.height));
}
