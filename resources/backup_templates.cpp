/*
 * Lays out the dialog SICHERUNG as a constant table of controls, which the exported template joins
 * to its caption, position and size. Controls that code addresses take their ids from the header;
 * the bare numbers belong to fixed labels.
 */
#include "resources/backup_templates.h"

namespace {

using namespace backup_dialog;

// The literal is split after \xFC because a hex escape takes every hex digit that follows, and the
// "c" of "ckholen" is one.
constexpr ControlTemplate kBackupControls[] = {
    {1300, ControlKind::kLabel, "Sammlung:", 6, 8, 40, 10},
    {kCollection, ControlKind::kLabel, "", 50, 8, 210, 10},
    {1302, ControlKind::kLabel, "Sicherungen, die neueste zuerst:", 6, 24, 150, 10},
    {kBackups, ControlKind::kListBox, nullptr, 6, 36, 190, 96,
     kStyleNotify | kStyleTabStops | kStyleScrollBar},
    {kRestore, ControlKind::kDefaultButton,
     "zur\xFC"
     "ckholen",
     206, 36, 54, 14},
    {kCancel, ControlKind::kPushButton, "abbrechen", 206, 56, 54, 14},
    {kHelp, ControlKind::kPushButton, "Hilfe", 206, 76, 54, 14},
    {1304, ControlKind::kLabel, "Ordner:", 6, 138, 40, 10},
    {kFolder, ControlKind::kLabel, "", 50, 138, 210, 10},
};

}  // namespace

const DialogTemplate SICHERUNG{"SICHERUNG",
                               "Sicherung zur\xFC"
                               "ckholen",
                               20,
                               20,
                               266,
                               154,
                               kDialogSystemMenu,
                               kBackupControls};
