// The larger view of a picture: a window of its own over the owner, the
// picture at up to the screen's size, zoomed with the mouse wheel and the
// + and - keys; Escape closes it.
#pragma once

#include <string_view>

#include "platform/dib/dib_image.h"
#include "platform/types.h"

// Returns when the user closed the view. `caption` is CP1252.
void ShowPictureView(WindowHandle owner, const dib::Image& image, std::string_view caption);
