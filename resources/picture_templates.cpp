/*
 * Lays out the dialog that shows or saves a picture file and the one that switches the automatic
 * loading of pictures on or off. Each has its own nested namespace, which opens its own set of
 * ids, so that names used by both, such as kCancel, kHelp and kControls, do not clash. The heights
 * at the top are shared by both, and the templates at the end pick their table by namespace.
 */
#include "resources/picture_templates.h"

namespace {

constexpr int kTextHeight = 10;
constexpr int kEditHeight = 12;
constexpr int kButtonHeight = 14;

namespace box {
using namespace picture_box;
// All controls of this dialog are placed from kLeft, so a change of kControlsLeft shifts them
// together.
constexpr int kLeft = kControlsLeft + 5;
constexpr int kFullWidth = 168;
constexpr int kListTop = 66, kListHeight = 76;
constexpr int kFilesWidth = 80;
// The directory list takes what the file list leaves: it starts 80 + 6 = 86 right of kLeft and is
// 168 - 86 = 82 wide, so both lists end flush with the name field.
constexpr int kDirectoriesLeft = kLeft + kFilesWidth + 6;
constexpr int kDirectoriesWidth = kLeft + kFullWidth - kDirectoriesLeft;
// The lists end at 66 + 76 = 142, which leaves 8 above the buttons. The row of buttons fills the
// full width, its last one ending at 133 + 35 = 168.
constexpr int kButtonTop = 150;

constexpr ControlTemplate kControls[] = {
    {400, ControlKind::kLabel, "Dateiname:", kLeft, 6, 60, kTextHeight},
    {kName, ControlKind::kEdit, nullptr, kLeft, 16, kFullWidth, kEditHeight, kStyleAutoScroll},
    {407, ControlKind::kLabel, "Verzeichnis:", kLeft, 33, 60, kTextHeight},
    {kDirectoryPath, ControlKind::kLabel, "", kLeft, 43, kFullWidth, kTextHeight},
    {402, ControlKind::kLabel, "Dateien:", kLeft, 56, kFilesWidth, kTextHeight},
    {kFiles, ControlKind::kListBox, nullptr, kLeft, kListTop, kFilesWidth, kListHeight,
     kStyleNotify | kStyleScrollBar},
    {405, ControlKind::kLabel, "Verzeichnisse:", kDirectoriesLeft, 56, kDirectoriesWidth, kTextHeight},
    {kDirectories, ControlKind::kListBox, nullptr, kDirectoriesLeft, kListTop, kDirectoriesWidth, kListHeight,
     kStyleNotify | kStyleScrollBar},
    {kShow, ControlKind::kDefaultButton, "zeigen", kLeft, kButtonTop, 40, kButtonHeight},
    {kSave, ControlKind::kPushButton, "speichern", kLeft + 43, kButtonTop, 42, kButtonHeight},
    {kCancel, ControlKind::kPushButton, "abbrechen", kLeft + 88, kButtonTop, 42, kButtonHeight},
    {kHelp, ControlKind::kPushButton, "Hilfe", kLeft + 133, kButtonTop, 35, kButtonHeight},
};
}  // namespace box

namespace toggle {
using namespace graphics_switch;
constexpr int kButtonTop = 52, kButtonWidth = 40;

// Labels with id -1 are fixed text that no code needs to address; kStatus starts empty and has an
// id so that it can be filled. The buttons start at 8, 52, 96 and 144, and the last ends at 178,
// inside the width of 182.
constexpr ControlTemplate kControls[] = {
    {-1, ControlKind::kLabel, "Schaltet das automatische Laden", 8, 6, 150, kTextHeight},
    {-1, ControlKind::kLabel, "der Bilder ein oder aus.", 8, 16, 150, kTextHeight},
    {-1, ControlKind::kLabel, "Status:", 8, 34, 36, kTextHeight},
    {kStatus, ControlKind::kLabel, "", 40, 34, 70, kTextHeight},
    {kOn, ControlKind::kPushButton, "Ein", 8, kButtonTop, kButtonWidth, kButtonHeight},
    {kOff, ControlKind::kPushButton, "Aus", 8 + kButtonWidth + 4, kButtonTop, kButtonWidth, kButtonHeight},
    {kCancel, ControlKind::kPushButton, "abbrechen", 8 + 2 * (kButtonWidth + 4), kButtonTop, 44,
     kButtonHeight},
    {kHelp, ControlKind::kPushButton, "Hilfe", 8 + 2 * (kButtonWidth + 4) + 48, kButtonTop, 34,
     kButtonHeight},
};
}  // namespace toggle

}  // namespace

const DialogTemplate OPEN{
    "OPEN", "Grafik zeigen/speichern", 20, 20, 310, 170, kDialogSystemMenu, box::kControls,
};
const DialogTemplate GRAFIK_SCHALTER{
    "GRAFIK_SCHALTER", "Grafik ein-/ausschalten", 40, 40, 182, 74, kDialogSystemMenu, toggle::kControls,
};
