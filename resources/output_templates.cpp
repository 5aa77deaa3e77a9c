/*
 * Lays out the field dialogs of printing and text export and the box shown while a file prints.
 * The two field dialogs share the ids, the grid constants and the caption, and differ in the text
 * of the run button and the note. Each table of controls is joined to its caption, position and
 * size by a template at the end.
 */
#include "resources/output_templates.h"

namespace {

using namespace field_dialog;

constexpr int kBoxX = 14, kBoxY = 10, kBoxWidth = 96, kBoxHeight = 12, kBoxStep = 14;
constexpr int kButtonX = 130, kButtonWidth = 58, kButtonHeight = 14;
// The note's frame is placed from this value too, 6 above it, so the two move together.
constexpr int kNoteY = 133;

// Top edge of a check box by its column index: BoxY(7) is 10 + 7 * 14 = 108, and that box ends at
// 120. A ninth would reach from 122 to 134 and run into the note's frame, which starts at 127.
constexpr int BoxY(int index) { return kBoxY + index * kBoxStep; }

// The number added to kFirstField is the column index, so the order of the rows has to stay that
// of the columns.
constexpr ControlTemplate kPrintControls[] = {
    {kFirstField + 0, ControlKind::kAutoCheckBox, "  Katalognummer   ", kBoxX, BoxY(0), kBoxWidth,
     kBoxHeight},
    {kFirstField + 1, ControlKind::kAutoCheckBox, "  Kennung  ", kBoxX, BoxY(1), kBoxWidth, kBoxHeight},
    {kFirstField + 2, ControlKind::kAutoCheckBox, "  Erhaltung ", kBoxX, BoxY(2), kBoxWidth, kBoxHeight},
    {kFirstField + 3, ControlKind::kAutoCheckBox, "  Menge", kBoxX, BoxY(3), kBoxWidth, kBoxHeight},
    {kFirstField + 4, ControlKind::kAutoCheckBox, "  Katalogpreis  ", kBoxX, BoxY(4), kBoxWidth, kBoxHeight},
    {kFirstField + 5, ControlKind::kAutoCheckBox, "  Einkaufspreis ", kBoxX, BoxY(5), kBoxWidth, kBoxHeight},
    {kFirstField + 6, ControlKind::kAutoCheckBox, "  Verkaufspreis", kBoxX, BoxY(6), kBoxWidth, kBoxHeight},
    {kFirstField + 7, ControlKind::kAutoCheckBox, "  Kennzeichen ", kBoxX, BoxY(7), kBoxWidth, kBoxHeight},
    {kRun, ControlKind::kDefaultButton, "drucken", kButtonX, 14, kButtonWidth, kButtonHeight},
    {kCancel, ControlKind::kPushButton, "abbrechen", kButtonX, 36, kButtonWidth, kButtonHeight},
    {kHelp, ControlKind::kPushButton, "Hilfe", kButtonX, 58, kButtonWidth, kButtonHeight},
    {1111, ControlKind::kBlackFrame, nullptr, 8, kNoteY - 6, 186, 22},
    {1112, ControlKind::kLabel, "Angekreuzte Datenfelder werden gedruckt.", 14, kNoteY, 174, 10},
};

// Ids and positions match the print table row by row; a field added to one belongs in the other
// and in kFieldCount. "übertragen" is split after \xFC because "b" and "e" are hex digits and
// would be drawn into the escape.
constexpr ControlTemplate kExportControls[] = {
    {kFirstField + 0, ControlKind::kAutoCheckBox, "  Katalognummer    ", kBoxX, BoxY(0), kBoxWidth,
     kBoxHeight},
    {kFirstField + 1, ControlKind::kAutoCheckBox, "  Kennung ", kBoxX, BoxY(1), kBoxWidth, kBoxHeight},
    {kFirstField + 2, ControlKind::kAutoCheckBox, "  Erhaltung ", kBoxX, BoxY(2), kBoxWidth, kBoxHeight},
    {kFirstField + 3, ControlKind::kAutoCheckBox, "  Menge  ", kBoxX, BoxY(3), kBoxWidth, kBoxHeight},
    {kFirstField + 4, ControlKind::kAutoCheckBox, "  Katalogpreis ", kBoxX, BoxY(4), kBoxWidth, kBoxHeight},
    {kFirstField + 5, ControlKind::kAutoCheckBox, "  Einkaufspreis ", kBoxX, BoxY(5), kBoxWidth, kBoxHeight},
    {kFirstField + 6, ControlKind::kAutoCheckBox, "  Verkaufspreis ", kBoxX, BoxY(6), kBoxWidth, kBoxHeight},
    {kFirstField + 7, ControlKind::kAutoCheckBox, "  Kennzeichen ", kBoxX, BoxY(7), kBoxWidth, kBoxHeight},
    {kRun, ControlKind::kDefaultButton,
     "\xFC"
     "bertragen",
     kButtonX, 14, kButtonWidth, kButtonHeight},
    {kCancel, ControlKind::kPushButton, "abbrechen", kButtonX, 36, kButtonWidth, kButtonHeight},
    {kHelp, ControlKind::kPushButton, "Hilfe", kButtonX, 58, kButtonWidth, kButtonHeight},
    {1111, ControlKind::kBlackFrame, nullptr, 8, kNoteY - 6, 186, 22},
    {1112, ControlKind::kLabel,
     "Angekreuzte Datenfelder werden \xFC"
     "bertragen.",
     14, kNoteY, 174, 10},
};

// The three labels read as one sentence around the file name, whose label starts empty. The only
// button is the default and has id 2, the command Escape sends, so Enter and Escape both abort.
constexpr ControlTemplate kAbortControls[] = {
    {551, ControlKind::kLabel, "Die Datei", 10, 8, 200, 10, kStyleCentred},
    {abort_dialog::kFileName, ControlKind::kLabel, "", 10, 22, 200, 10, kStyleCentred},
    {552, ControlKind::kLabel, "geht an den Drucker.", 10, 36, 200, 10, kStyleCentred},
    {abort_dialog::kCancel, ControlKind::kDefaultButton, "Abbrechen", 85, 54, 50, 14},
};

constexpr const char* kFieldCaption =
    "Datenfelder w\xE4"
    "hlen...";

}  // namespace

// Despite its name, EXPORTWAHL takes the print table; the text export uses DATENWAHL below.
const DialogTemplate EXPORTWAHL{"EXPORTWAHL",      kFieldCaption, 20, 16, 202, 160,
                                kDialogSystemMenu, kPrintControls};
const DialogTemplate DATENWAHL{"DATENWAHL",       kFieldCaption,  20, 16, 202, 160,
                               kDialogSystemMenu, kExportControls};
const DialogTemplate AbortDlg{"AbortDlg",        "Datei drucken...", 40, 40, 220, 76,
                              kDialogSystemMenu, kAbortControls};
