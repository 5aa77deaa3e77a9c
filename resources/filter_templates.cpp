/*
 * Lays out the dialog FILTER_LISTEN from a constant table of controls and exports it as a
 * template.
 */
#include "resources/filter_templates.h"

namespace {

using namespace filter_dialog;

// The cancel button's id is 1307, not 2, so Escape arrives as kEscape and not as this button's
// command; a handler has to take both.
constexpr ControlTemplate kFilterControls[] = {
    {100, ControlKind::kLabel, "Name der Zieldatei:", 8, 12, 80, 10},
    {kTargetName, ControlKind::kEdit, nullptr, 90, 10, 142, 12, kStyleAutoScroll},
    {kCreate, ControlKind::kDefaultButton, "anlegen", 20, 34, 52, 14},
    {kCancel, ControlKind::kPushButton, "abbrechen", 94, 34, 52, 14},
    {kHelp, ControlKind::kPushButton, "Hilfe", 168, 34, 52, 14},
    {101, ControlKind::kBlackFrame, nullptr, 8, 58, 224, 20},
    {102, ControlKind::kLabel, "Filterdateien werden anhand der Kennzeichen erstellt.", 12, 63, 216, 10},
};

}  // namespace

const DialogTemplate FILTER_LISTEN{
    "FILTER_LISTEN", "Filterdatei bestimmen...", 40, 40, 240, 86, kDialogSystemMenu, kFilterControls};
