/*
 * Lays out two dialogs, one that creates a collection file and one that takes the owner data
 * stored in it. Each has a constant table of controls that its exported template at the end joins
 * to a caption, position and size. The ids with names come from the header's two namespaces;
 * create_dialog is opened for the whole file, so the owner data ids are written with their
 * namespace to keep kHelp and the like apart.
 */
#include "resources/collection_templates.h"

namespace {

using namespace create_dialog;

constexpr ControlTemplate kCreateControls[] = {
    {400, ControlKind::kLabel, "Dateiname:", 6, 8, 40, 10},
    {kName, ControlKind::kEdit, nullptr, 50, 6, 92, 12, kStyleAutoScroll},
    {402, ControlKind::kLabel, "Verzeichnis:", 6, 26, 44, 10},
    {kDirectoryPath, ControlKind::kLabel, "", 50, 26, 144, 10},
    {405, ControlKind::kLabel, "Verzeichnisse:", 6, 42, 60, 10},
    {kDirectories, ControlKind::kListBox, nullptr, 6, 54, 92, 64, kStyleNotify | kStyleScrollBar},
    {kCreate, ControlKind::kDefaultButton, "anlegen", 150, 54, 44, 14},
    {kCancel, ControlKind::kPushButton, "abbrechen", 150, 74, 44, 14},
    {kHelp, ControlKind::kPushButton, "Hilfe", 150, 94, 44, 14},
};

// Table order is tab order, so the nine fields come first and the buttons last, although the
// framed note stands below the buttons. "Straße" is split after \xDF because the "e" is a hex
// digit and would be drawn into the escape; "erhält" needs no split, since "l" is not one.
constexpr ControlTemplate kOwnerDataControls[] = {
    {100, ControlKind::kLabel, "Sammelgebiet in der Datei:", 14, 17, 93, 8},
    {owner_data_dialog::kSammelgebiet, ControlKind::kEdit, nullptr, 112, 15, 145, 12},
    {102, ControlKind::kLabel, "Anrede:", 15, 42, 28, 8},
    {owner_data_dialog::kAnrede, ControlKind::kEdit, nullptr, 54, 40, 32, 12},
    {104, ControlKind::kLabel, "Vorname:", 15, 63, 34, 8},
    {owner_data_dialog::kVorname, ControlKind::kEdit, nullptr, 54, 60, 65, 12},
    {106, ControlKind::kLabel, "Nachname:", 138, 62, 38, 8},
    {owner_data_dialog::kNachname, ControlKind::kEdit, nullptr, 183, 60, 105, 12},
    {108, ControlKind::kLabel,
     "Stra\xDF"
     "e:",
     15, 82, 25, 8},
    {owner_data_dialog::kStrasse, ControlKind::kEdit, nullptr, 54, 80, 105, 12},
    {110, ControlKind::kLabel, "Postleitzahl:", 174, 82, 43, 8},
    {owner_data_dialog::kPostleitzahl, ControlKind::kEdit, nullptr, 221, 80, 29, 12},
    {112, ControlKind::kLabel, "Ort:", 16, 102, 25, 8},
    {owner_data_dialog::kOrt, ControlKind::kEdit, nullptr, 54, 100, 105, 12},
    {114, ControlKind::kLabel, "Land:", 174, 102, 27, 8},
    // Wide enough for 21 characters; the owner data keep 20.
    {owner_data_dialog::kLand, ControlKind::kEdit, nullptr, 203, 100, 86, 12, 0, nullptr, 20},
    {116, ControlKind::kLabel, "Telefon:", 16, 122, 29, 8},
    {owner_data_dialog::kTelefon, ControlKind::kEdit, nullptr, 54, 120, 105, 12},
    {118, ControlKind::kLabel, "Diese Daten werden in der Datei gespeichert. Wer eine Liste von Ihnen", 21,
     176, 270, 8},
    {119, ControlKind::kLabel, "erh\xE4lt, sieht daran, von wem sie stammt.", 21, 186, 217, 8},
    {120, ControlKind::kBlackFrame, nullptr, 16, 170, 284, 29},
    {owner_data_dialog::kSave, ControlKind::kDefaultButton, "speichern", 41, 146, 58, 14},
    {owner_data_dialog::kContinue, ControlKind::kPushButton, "weiter", 126, 146, 58, 14},
    {owner_data_dialog::kHelp, ControlKind::kPushButton, "Hilfe", 212, 146, 58, 14},
};

}  // namespace

// The size follows from the table: the widest row ends at 50 + 144 = 194 and the directory list at
// 54 + 64 = 118, which leaves a margin of 6 on both sides.
const DialogTemplate ANLEGEN{"ANLEGEN",         "Datei anlegen", 20, 20, 200, 124,
                             kDialogSystemMenu, kCreateControls};
const DialogTemplate DATEIDATEN{"DATEIDATEN",      "Dateidaten eingeben...", 5, 13, 312, 204,
                                kDialogSystemMenu, kOwnerDataControls};
