/*
 * Builds four variants of one file selection dialog from a single control list. A Layout holds the
 * values that vary, Controls() turns it into ten control entries at compile time, and each
 * DialogTemplate pairs one result with its own name and caption. Three boxes take their Layout
 * from Standard(), while the export box spells out its own. An edit in Controls() therefore
 * reaches all four boxes, an edit in Standard() only three.
 */
#include "resources/file_box_templates.h"

#include <array>

using namespace file_box;

namespace {

// Where the templates differ.
struct Layout {
    const char* choose_text;
    // Also sets the width of the label before the field: at 45 the label runs from 5 to 44, one
    // unit short of it.
    int edit_x;
    int file_list_y, file_list_height;
    // The directory path stands directly above this list, so it moves with these coordinates.
    int directory_list_x, directory_list_y, directory_list_height;
    // choose_x also limits the width of the name field and path; the other two only place their
    // buttons.
    int choose_x, cancel_x, help_x;
};

constexpr int kListWidth = 60;
constexpr int kButtonWidth = 44;
constexpr int kButtonHeight = 14;
constexpr int kEditHeight = 12;
constexpr int kTextHeight = 10;
constexpr int kGap = 4;

// Returns std::array because a function cannot return a built-in array. The count must match the
// entries below: too many fail to compile, too few leave blank controls at the end.
constexpr std::array<ControlTemplate, 10> Controls(const Layout& layout) {
    // The name field and the directory path end before the buttons column.
    const int column = layout.choose_x - kGap;
    // Both markers lie right of the buttons, which end at 186 at most (142 + 44), so cutting the
    // box at 190 keeps the buttons whole.
    return {{
        {-1, ControlKind::kLabel, "Dateiname:", 5, 8, layout.edit_x - 6, kTextHeight},
        {kNameField, ControlKind::kEdit, nullptr, layout.edit_x, 6, column - layout.edit_x, kEditHeight,
         kStyleAutoScroll},
        {kFileList, ControlKind::kListBox, nullptr, 5, layout.file_list_y, kListWidth,
         layout.file_list_height, kStyleNotify | kStyleScrollBar},
        {kDirectoryPath, ControlKind::kLabel, "", layout.directory_list_x,
         layout.directory_list_y - kTextHeight, column - layout.directory_list_x, kTextHeight - 1},
        {kDirectoryList, ControlKind::kListBox, nullptr, layout.directory_list_x, layout.directory_list_y,
         kListWidth, layout.directory_list_height, kStyleNotify | kStyleScrollBar},
        {kChoose, ControlKind::kDefaultButton, layout.choose_text, layout.choose_x, 41, kButtonWidth,
         kButtonHeight},
        {kCancel, ControlKind::kPushButton, "abbrechen", layout.cancel_x, 61, kButtonWidth, kButtonHeight},
        {kHelp, ControlKind::kPushButton, "Hilfe", layout.help_x, 81, kButtonWidth, kButtonHeight},
        {kNarrowMarker, ControlKind::kLabel, "", 190, 2, 4, 8},
        {kRightMarker, ControlKind::kLabel, "", 236, 2, 4, 8},
    }};
}

constexpr Layout Standard(const char* choose_text) {
    // With choose_x 136 the column ends at 132, which makes the name field 132 - 45 = 87 wide and
    // the path 132 - 70 = 62.
    return {choose_text, 45, 24, 78, 70, 32, 69, 136, 136, 136};
}

// The literal is split after \xF6 because the two f's would otherwise be read as part of the hex
// escape.
constexpr auto kOpenControls =
    Controls(Standard("\xF6"
                      "ffnen"));
constexpr auto kDeleteControls = Controls(Standard("l\xF6schen"));
constexpr auto kPrintControls = Controls(Standard("drucken"));
// The longer button text starts with \xFC, split off because b is a hex digit too.
constexpr auto kExportControls =
    Controls({"\xFC"
              "bertragen",
              52, 22, 81, 69, 33, 49, 142, 141, 141});

constexpr int kX = 30, kY = 20, kWidth = 247, kHeight = 120;

}  // namespace

const DialogTemplate DlgOpenBox{"DlgOpenBox",
                                "Datei \xF6"
                                "ffnen",
                                kX,
                                kY,
                                kWidth,
                                kHeight,
                                kDialogSystemMenu,
                                kOpenControls};
const DialogTemplate DlgLoeschenBox{"DlgLoeschenBox",  "Datei l\xF6schen", kX, kY, kWidth, kHeight,
                                    kDialogSystemMenu, kDeleteControls};
const DialogTemplate OPEN_DRUCK{"OPEN_DRUCK",      "Datei drucken...", kX, kY, kWidth, kHeight,
                                kDialogSystemMenu, kPrintControls};
const DialogTemplate EXPORT_DIALOG{"EXPORT_DIALOG",
                                   "Daten \xFC"
                                   "bertragen...",
                                   kX,
                                   kY,
                                   kWidth,
                                   kHeight,
                                   kDialogSystemMenu,
                                   kExportControls};
