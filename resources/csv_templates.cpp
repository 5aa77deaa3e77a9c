/*
 * Lays out the dialog CSVEXPORT from a constant table of controls and exports it as a template.
 */
#include "resources/csv_templates.h"

namespace {

using namespace csv_dialog;

// An auto check box toggles without regard to its neighbour, so the dialog's code, not this table,
// has to keep just one form ticked.
constexpr ControlTemplate kControls[] = {
    {kGermanForm, ControlKind::kAutoCheckBox, "  Tabellenkalkulation (deutsch)", 14, 12, 150, 12},
    {kInternationalForm, ControlKind::kAutoCheckBox, "  international", 14, 28, 150, 12},
    {1306, ControlKind::kLabel, "deutsch: Semikolon, Dezimalkomma; international: Komma, Dezimalpunkt", 14,
     50, 250, 10},
    {kRun, ControlKind::kDefaultButton, "exportieren", 14, 70, 70, 14},
    {kCancel, ControlKind::kPushButton, "abbrechen", 96, 70, 70, 14},
    {kHelp, ControlKind::kPushButton, "Hilfe", 178, 70, 70, 14},
};

}  // namespace

const DialogTemplate CSVEXPORT{"CSVEXPORT", "CSV-Export", 20, 16, 272, 96, 0, kControls};
