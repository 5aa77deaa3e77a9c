/*
 * Lays out the dialog AUTONUM: a range of catalogue numbers, nine condition boxes and three
 * buttons, held in a constant table that the exported template joins to its caption and size. The
 * id of a condition box carries its digit, so code can turn one into the other by adding or
 * subtracting kFirstCondition: "Briefstück" is digit 5 and has id 357. The nine boxes fill ids 352
 * to 360 and kRun is 361, so a tenth would collide with the run button.
 */
#include "resources/numbering_templates.h"

namespace {

using namespace numbering_dialog;

// The condition boxes stand in three columns of three; the tab order goes
// down each column, left to right, which is the order of the digits.
constexpr ControlTemplate kNumberingControls[] = {
    {100, ControlKind::kLabel, "Katalognummern:", 13, 14, 61, 8},
    {101, ControlKind::kLabel, "von", 86, 14, 16, 10},
    {102, ControlKind::kLabel, "bis", 87, 30, 15, 8},
    {kVon, ControlKind::kEdit, nullptr, 109, 12, 29, 12},
    {kBis, ControlKind::kEdit, nullptr, 109, 28, 29, 12},
    {kFirstCondition + 0, ControlKind::kAutoCheckBox, "  **", 22, 81, 28, 12},
    {kFirstCondition + 1, ControlKind::kAutoCheckBox, "  *", 22, 93, 28, 12},
    {kFirstCondition + 2, ControlKind::kAutoCheckBox, "  (*)", 22, 105, 28, 12},
    {kFirstCondition + 3, ControlKind::kAutoCheckBox, "  o", 73, 81, 28, 12},
    {kFirstCondition + 4, ControlKind::kAutoCheckBox, "  Brief", 73, 93, 29, 12},
    {kFirstCondition + 5, ControlKind::kAutoCheckBox,
     "  Briefst\xFC"
     "ck",
     73, 105, 58, 12},
    {kFirstCondition + 6, ControlKind::kAutoCheckBox, "  FDC", 147, 81, 28, 12},
    {kFirstCondition + 7, ControlKind::kAutoCheckBox, "  ETB", 147, 93, 28, 12},
    {kFirstCondition + 8, ControlKind::kAutoCheckBox, "  Ganzsache", 147, 105, 52, 12},
    {114, ControlKind::kLabel, "Kreuzen Sie die gew\xFCnschten Erhaltungsarten an:", 22, 62, 163, 8},
    {115, ControlKind::kBlackFrame, nullptr, 9, 56, 203, 63},
    {116, ControlKind::kBlackLine, nullptr, 17, 71, 173, 1},
    {kRun, ControlKind::kDefaultButton, "ausf\xFChren", 21, 127, 49, 14},
    {kCancel, ControlKind::kPushButton, "abbrechen", 84, 127, 50, 14},
    {kHelp, ControlKind::kPushButton, "Hilfe", 149, 127, 49, 14},
};

}  // namespace

// The condition frame ends at 56 + 63 = 119 and the buttons start at 127, so another row of boxes
// means moving the buttons and raising the height of 146.
const DialogTemplate AUTONUM{
    "AUTONUM", "Automatische Nummerierung...", 54, 41, 218, 146, kDialogSystemMenu, kNumberingControls};
