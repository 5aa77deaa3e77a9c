// The file selection box's four templates. They hold the same controls and
// differ in caption, the text of button 1 and a few positions.
#pragma once

#include "platform/templates.h"

namespace file_box {
inline constexpr int kChoose = 1;  // default button: "öffnen", "löschen", ...
inline constexpr int kCancel = 2;
inline constexpr int kNameField = 101;
inline constexpr int kFileList = 102;
inline constexpr int kDirectoryList = 103;
inline constexpr int kDirectoryPath = 104;  // shows the current directory
inline constexpr int kHelp = 520;
// Empty texts in a strip at the right that the box hides by narrowing itself
// to the left edge of kNarrowMarker.
inline constexpr int kNarrowMarker = 108;
inline constexpr int kRightMarker = 107;
}  // namespace file_box

extern const DialogTemplate DlgOpenBox;      // open, list comparison
extern const DialogTemplate DlgLoeschenBox;  // delete
extern const DialogTemplate OPEN_DRUCK;      // print
extern const DialogTemplate EXPORT_DIALOG;   // filter, text export
