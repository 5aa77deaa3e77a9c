/*
 * Describes the trade proposal as one array of controls: the list of what the user gets, below it
 * the list of what the user gives, then the balance, the CSV name and the buttons. The two halves
 * have the same build, so a change to one normally has to be repeated in the other.
 */
#include "resources/trade_templates.h"

namespace {

using namespace trade_dialog;

constexpr uint32_t kListStyle = kStyleNotify | kStyleTabStops | kStyleScrollBar;

// Title n starts at 8 + 38 * n, where 38 is kTabDistance: "Marktwert", with n = 6, stands at 236.
// A new tab distance means new places for both rows of titles. The lower half is the upper one
// moved down by 94, as the lists at 23 and 117 show.
constexpr ControlTemplate kTradeControls[] = {
    {kGetHeading, ControlKind::kLabel, "Sie erhalten:", 6, 4, 304, 8},
    // Column titles, one over each of the lines' tab stops.
    {1540, ControlKind::kLabel, "Kat-Nr", 8, 14, 36, 8},
    {1541, ControlKind::kLabel, "Kennung", 46, 14, 36, 8},
    {1542, ControlKind::kLabel, "Erhaltung", 84, 14, 36, 8},
    {1543, ControlKind::kLabel, "gesucht", 122, 14, 36, 8},
    {1544, ControlKind::kLabel, "Menge", 160, 14, 36, 8},
    {1545, ControlKind::kLabel, "Kat-Preis", 198, 14, 36, 8},
    {1546, ControlKind::kLabel, "Marktwert", 236, 14, 36, 8},
    {kGetList, ControlKind::kListBox, nullptr, 6, 23, 304, 56, kListStyle},
    {kGetTotals, ControlKind::kLabel, nullptr, 6, 83, 230, 8},
    {kGetRemove, ControlKind::kPushButton, "herausnehmen", 246, 81, 64, 12},
    {kGiveHeading, ControlKind::kLabel, "Sie geben:", 6, 98, 304, 8},
    {1550, ControlKind::kLabel, "Kat-Nr", 8, 108, 36, 8},
    {1551, ControlKind::kLabel, "Kennung", 46, 108, 36, 8},
    {1552, ControlKind::kLabel, "Erhaltung", 84, 108, 36, 8},
    {1553, ControlKind::kLabel, "gesucht", 122, 108, 36, 8},
    {1554, ControlKind::kLabel, "Menge", 160, 108, 36, 8},
    {1555, ControlKind::kLabel, "Kat-Preis", 198, 108, 36, 8},
    {1556, ControlKind::kLabel, "Marktwert", 236, 108, 36, 8},
    {kGiveList, ControlKind::kListBox, nullptr, 6, 117, 304, 56, kListStyle},
    {kGiveTotals, ControlKind::kLabel, nullptr, 6, 177, 230, 8},
    {kGiveRemove, ControlKind::kPushButton, "herausnehmen", 246, 175, 64, 12},
    {kBalance, ControlKind::kLabel, nullptr, 6, 192, 304, 8},
    {1521, ControlKind::kLabel, "CSV-Datei:", 6, 207, 40, 8},
    {kCsvName, ControlKind::kEdit, nullptr, 48, 205, 262, 12, kStyleAutoScroll},
    {kPrint, ControlKind::kPushButton, "drucken", 6, 222, 60, 14},
    {kWriteCsv, ControlKind::kPushButton, "CSV schreiben", 72, 222, 70, 14},
    {kClose, ControlKind::kDefaultButton,
     "schlie\xDF"
     "en",
     148, 222, 60, 14},
    {kHelp, ControlKind::kPushButton, "Hilfe", 250, 222, 60, 14},
};

}  // namespace

// Enter closes the proposal, because kClose is the default button; printing and writing the CSV
// file need their own buttons.
const DialogTemplate TAUSCHVORSCHLAG{"TAUSCHVORSCHLAG", "Tauschvorschlag", 0, 0, 316, 240,
                                     kDialogSystemMenu, kTradeControls};
