/*
 * Passes a picture and its caption to the host to show; an image without pixels is ignored.
 */
#include "platform/picture_view.h"

#include "platform/core/host.h"
#include "platform/core/window_system.h"

using namespace platform;

void ShowPictureView(WindowHandle owner, const dib::Image& image, std::string_view caption) {
    if (image.pixels.empty()) return;
    CurrentHost()->PictureView(Find(owner), image, caption);
}
