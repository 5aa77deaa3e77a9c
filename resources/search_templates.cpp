/*
 * Describes the search dialog and the dialog for missing and doubled numbers as constant arrays of
 * controls. Both number their check boxes upwards from a first id, so a box's id minus that first
 * id gives the kind of search or the condition digit. The order of the boxes therefore carries
 * meaning and cannot be changed for looks alone.
 */
#include "resources/search_templates.h"

namespace {

using K = ControlKind;

// The four boxes take the ids 801 to 804, and the label after them already has 805, so a fifth
// kind would need other ids. Nothing in the array ties the boxes together; a rule that one
// excludes the others has to come from the code that runs the dialog.
constexpr ControlTemplate kSearchControls[] = {
    {800, K::kLabel, "Suchen nach:", 10, 8, 60, 8},
    {search_dialog::kFirstKind + 0, K::kAutoCheckBox,
     "Katalognummer (oder die n\xE4"
     "chste)",
     20, 20, 150, 12},
    {search_dialog::kFirstKind + 1, K::kAutoCheckBox, "Anfang der Kennung", 20, 32, 150, 12},
    {search_dialog::kFirstKind + 2, K::kAutoCheckBox, "Erhaltung (Kennziffer 0 bis 8)", 20, 44, 150, 12},
    {search_dialog::kFirstKind + 3, K::kAutoCheckBox, "Text in einem beliebigen Feld", 20, 56, 150, 12},
    {805, K::kLabel, "Suchbegriff:", 10, 78, 48, 8},
    {search_dialog::kTerm, K::kEdit, nullptr, 62, 76, 140, 12},
    {search_dialog::kSearch, K::kDefaultButton, "suchen", 20, 98, 50, 14},
    {search_dialog::kCancel, K::kPushButton, "abbrechen", 85, 98, 50, 14},
    {search_dialog::kHelp, K::kPushButton, "Hilfe", 150, 98, 50, 14},
};

// The condition boxes stand as in the numbering dialog: three columns of
// three, the tab order down each column.
constexpr ControlTemplate kMissingControls[] = {
    {700, K::kLabel, "Katalognummern von", 8, 10, 74, 8},
    {missing_dialog::kVon, K::kEdit, nullptr, 84, 8, 50, 12},
    {702, K::kLabel, "bis", 140, 10, 14, 8},
    {missing_dialog::kBis, K::kEdit, nullptr, 156, 8, 50, 12},
    {704, K::kLabel, "Als vorhanden gelten die Erhaltungen:", 8, 28, 160, 8},
    {missing_dialog::kFirstCondition + 0, K::kAutoCheckBox, "  **", 16, 40, 40, 12},
    {missing_dialog::kFirstCondition + 1, K::kAutoCheckBox, "  *", 16, 52, 40, 12},
    {missing_dialog::kFirstCondition + 2, K::kAutoCheckBox, "  (*)", 16, 64, 40, 12},
    {missing_dialog::kFirstCondition + 3, K::kAutoCheckBox, "  o", 64, 40, 40, 12},
    {missing_dialog::kFirstCondition + 4, K::kAutoCheckBox, "  Brief", 64, 52, 50, 12},
    {missing_dialog::kFirstCondition + 5, K::kAutoCheckBox,
     "  Briefst\xFC"
     "ck",
     64, 64, 58, 12},
    {missing_dialog::kFirstCondition + 6, K::kAutoCheckBox, "  FDC", 128, 40, 40, 12},
    {missing_dialog::kFirstCondition + 7, K::kAutoCheckBox, "  ETB", 128, 52, 40, 12},
    {missing_dialog::kFirstCondition + 8, K::kAutoCheckBox, "  Ganzsache", 128, 64, 56, 12},
    {missing_dialog::kMissing, K::kDefaultButton, "Fehlende", 222, 38, 66, 14},
    {missing_dialog::kDoubles, K::kPushButton, "Doppelte", 222, 58, 66, 14},
    {missing_dialog::kResult, K::kLabel, nullptr, 8, 84, 280, 8},
    {missing_dialog::kList, K::kListBox, nullptr, 8, 96, 280, 84, kStyleScrollBar | kStyleTabStops},
    {724, K::kBlackFrame, nullptr, 4, 184, 288, 38},
    {725, K::kLabel, "Suchliste:", 8, 190, 40, 8},
    {missing_dialog::kExchange, K::kAutoCheckBox, "Tausch", 50, 188, 40, 12},
    {missing_dialog::kPurchase, K::kAutoCheckBox, "Ankauf", 94, 188, 40, 12},
    {728, K::kLabel, "gesuchte Erhaltung:", 150, 190, 74, 8},
    {missing_dialog::kWanted, K::kEdit, nullptr, 226, 188, 14, 12, 0, nullptr, 1},
    {730, K::kLabel, "Name:", 8, 206, 24, 8},
    {missing_dialog::kListName, K::kEdit, nullptr, 34, 204, 150, 12, kStyleAutoScroll},
    {missing_dialog::kMakeList, K::kPushButton, "Suchliste anlegen", 190, 204, 98, 14},
    {missing_dialog::kEnd, K::kPushButton, "Ende", 8, 228, 50, 14},
    {missing_dialog::kHelp, K::kPushButton, "Hilfe", 64, 228, 50, 14},
};

}  // namespace

// Enter means "suchen" here, as that is the default button.
const DialogTemplate SUCHEN{"SUCHEN", "Suchen...", 40, 30, 220, 120, kDialogSystemMenu, kSearchControls};
// Digit d has its box in column d / 3 and row d % 3. For "Briefstück", d = 5 gives column 1 and
// row 2, so x = 64 and y = 40 + 2 * 12 = 64, under the id 710 + 5 = 715. The result label and the
// list start without text and are filled while the dialog runs.
const DialogTemplate FEHLNUMMERN{"FEHLNUMMERN",     "Fehlende Nummern...", 10, 10, 296, 248,
                                 kDialogSystemMenu, kMissingControls};
