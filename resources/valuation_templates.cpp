/*
 * Describes the dialog that holds a percentage for each of nine conditions, and the dialog that
 * shows the collection as a chart. The weights dialog is a regular grid whose ids and rows follow
 * the condition code. The chart dialog leaves its content to a window class and adds only the
 * buttons.
 */
#include "resources/valuation_templates.h"

namespace {

using namespace weights_dialog;

// One line per condition code: its symbol and meaning, the share, "%".
constexpr ControlTemplate kWeightsControls[] = {
    {100, ControlKind::kLabel, "Anteil am Katalogpreis je Erhaltung:", 12, 8, 180, 8},
    {1420, ControlKind::kLabel, "**  (postfrisch)", 12, 26, 130, 8},
    {kFirstShare + 0, ControlKind::kEdit, nullptr, 146, 24, 24, 12, 0, nullptr, 3},
    {1430, ControlKind::kLabel, "%", 174, 26, 10, 8},
    {1421, ControlKind::kLabel, "*  (Originalgummi mit Falz)", 12, 40, 130, 8},
    {kFirstShare + 1, ControlKind::kEdit, nullptr, 146, 38, 24, 12, 0, nullptr, 3},
    {1431, ControlKind::kLabel, "%", 174, 40, 10, 8},
    {1422, ControlKind::kLabel, "(*)  (ohne Gummi)", 12, 54, 130, 8},
    {kFirstShare + 2, ControlKind::kEdit, nullptr, 146, 52, 24, 12, 0, nullptr, 3},
    {1432, ControlKind::kLabel, "%", 174, 54, 10, 8},
    {1423, ControlKind::kLabel, "o  (rundgestempelt)", 12, 68, 130, 8},
    {kFirstShare + 3, ControlKind::kEdit, nullptr, 146, 66, 24, 12, 0, nullptr, 3},
    {1433, ControlKind::kLabel, "%", 174, 68, 10, 8},
    {1424, ControlKind::kLabel, "Brief  (vollst\xE4ndiger Brief)", 12, 82, 130, 8},
    {kFirstShare + 4, ControlKind::kEdit, nullptr, 146, 80, 24, 12, 0, nullptr, 3},
    {1434, ControlKind::kLabel, "%", 174, 82, 10, 8},
    {1425, ControlKind::kLabel, "Briefst.  (Vollstempel)", 12, 96, 130, 8},
    {kFirstShare + 5, ControlKind::kEdit, nullptr, 146, 94, 24, 12, 0, nullptr, 3},
    {1435, ControlKind::kLabel, "%", 174, 96, 10, 8},
    {1426, ControlKind::kLabel, "FDC  (Ersttagsbrief)", 12, 110, 130, 8},
    {kFirstShare + 6, ControlKind::kEdit, nullptr, 146, 108, 24, 12, 0, nullptr, 3},
    {1436, ControlKind::kLabel, "%", 174, 110, 10, 8},
    {1427, ControlKind::kLabel, "ETB  (Ersttagsblatt)", 12, 124, 130, 8},
    {kFirstShare + 7, ControlKind::kEdit, nullptr, 146, 122, 24, 12, 0, nullptr, 3},
    {1437, ControlKind::kLabel, "%", 174, 124, 10, 8},
    {1428, ControlKind::kLabel, "Ganzsache", 12, 138, 130, 8},
    {kFirstShare + 8, ControlKind::kEdit, nullptr, 146, 136, 24, 12, 0, nullptr, 3},
    {1438, ControlKind::kLabel, "%", 174, 138, 10, 8},
    {kSave, ControlKind::kDefaultButton, "speichern", 8, 156, 50, 14},
    {kPresets, ControlKind::kPushButton, "Voreinstellung", 62, 156, 62, 14},
    {kCancel, ControlKind::kPushButton, "abbrechen", 128, 156, 50, 14},
    {kHelp, ControlKind::kPushButton, "Hilfe", 182, 156, 42, 14},
};

// The ids are written with overview_dialog:: because this file opens the namespace weights_dialog.
// A bare kHelp would compile and mean 1413, the weights dialog's button, instead of 1603.
constexpr ControlTemplate kOverviewControls[] = {
    {overview_dialog::kChart, ControlKind::kWindow, nullptr, 4, 4, 308, 208, 0, overview_dialog::kChartClass},
    {overview_dialog::kPrint, ControlKind::kPushButton, "drucken", 40, 218, 60, 14},
    {overview_dialog::kClose, ControlKind::kDefaultButton,
     "schlie\xDF"
     "en",
     128, 218, 60, 14},
    {overview_dialog::kHelp, ControlKind::kPushButton, "Hilfe", 216, 218, 60, 14},
};

}  // namespace

// The chart takes nearly the whole dialog: it ends at 4 + 208 = 212, just above the buttons at
// 218, so a taller chart also needs a taller dialog and lower buttons.
const DialogTemplate UEBERSICHT{"UEBERSICHT",
                                "\xDC"
                                "bersicht der Sammlung",
                                0,
                                0,
                                316,
                                236,
                                kDialogSystemMenu,
                                kOverviewControls};

// The row of code d has its texts at y = 26 + 14 * d and its field two units higher, with the ids
// 1420 + d, 1400 + d and 1430 + d. For "FDC", d = 6 gives y = 110 and the field 1406. The codes
// run in the same order as the condition boxes of FEHLNUMMERN, so both have to change together.
// Ids from 1410 on belong to the buttons, which limits how far the shares can grow.
const DialogTemplate BEWERTUNG{
    "BEWERTUNG", "Bewertung nach Erhaltung...", 40, 20, 232, 178, kDialogSystemMenu, kWeightsControls};
