// The picture box OPEN and the graphics switch GRAFIK_SCHALTER.
#pragma once

#include "platform/templates.h"

namespace picture_box {
inline constexpr int kCancel = 2;
inline constexpr int kName = 401;
inline constexpr int kDirectoryPath = 403;  // shows the current directory
inline constexpr int kFiles = 404;
inline constexpr int kDirectories = 406;
inline constexpr int kSave = 408;
inline constexpr int kShow = 409;  // default button
inline constexpr int kHelp = 520;
// Controls start right of this; the preview uses the area left of it.
inline constexpr int kControlsLeft = 131;
}  // namespace picture_box

namespace graphics_switch {
inline constexpr int kOn = 1120;
inline constexpr int kOff = 1121;
inline constexpr int kStatus = 1122;
inline constexpr int kCancel = 1123;
inline constexpr int kHelp = 1124;
// Escape and the close box: ends the switch as "abbrechen" does.
inline constexpr int kDismiss = 2;
}  // namespace graphics_switch

extern const DialogTemplate OPEN;
extern const DialogTemplate GRAFIK_SCHALTER;
