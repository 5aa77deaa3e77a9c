// How the scripted backend shows a control: its part of the dialog's image
// with the control drawn over it in the system's plain style, in the colours
// its dialog answers for labels and check boxes.
#pragma once

#include "platform/core/window_object.h"
#include "platform/dib/dib_image.h"

namespace platform {

constexpr Colour kButtonFace = RgbColour(192, 192, 192);
constexpr int kCheckMarkSize = 12;

dib::Image RenderControl(WindowObject& control, const dib::Image& dialog_surface);

}  // namespace platform
