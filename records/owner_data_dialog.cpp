// The dialog DATEIDATEN: the owner data of the open collection, shown to be
// changed. "speichern", "weiter" and Enter write them; Escape and the close
// box leave without writing.
#include <cstddef>
#include <cstdint>

#include "platform/windows.h"
#include "records/owner_data.h"
#include "resources/collection_templates.h"
#include "ui/dialog_colours.h"
#include "ui/program_state.h"

using namespace owner_data_dialog;

namespace {

// Reads a field into its place, keeping at most the characters the block
// gives it.
template <int Characters, size_t N>
void ReadField(WindowHandle dialog, int id, char (&field)[N]) {
    static_assert(Characters + 1 <= static_cast<int>(N));
    ControlText(dialog, id, field, Characters + 1);
}

template <size_t N>
void ShowField(WindowHandle dialog, int id, const char (&field)[N]) {
    SetControlText(dialog, id, OwnerText(field));
}

void ShowOwnerDataFields(WindowHandle dialog) {
    const OwnerDataBlock& owner = Program().collection.Owner();
    ShowField(dialog, kSammelgebiet, owner.sammelgebiet);
    ShowField(dialog, kAnrede, owner.anrede);
    ShowField(dialog, kVorname, owner.vorname);
    ShowField(dialog, kNachname, owner.nachname);
    ShowField(dialog, kStrasse, owner.strasse);
    ShowField(dialog, kPostleitzahl, owner.postleitzahl);
    ShowField(dialog, kOrt, owner.ort);
    ShowField(dialog, kLand, owner.land);
    ShowField(dialog, kTelefon, owner.telefon);
}

// Saving makes the collection an own stock list, whatever it was before.
void SaveOwnerData(WindowHandle dialog) {
    OwnerDataBlock& owner = Program().collection.Owner();
    owner = OwnerDataBlock{};
    owner.list_kind = StoredForm(ListKind::kOwnStock);
    ReadField<35>(dialog, kSammelgebiet, owner.sammelgebiet);
    ReadField<7>(dialog, kAnrede, owner.anrede);
    ReadField<15>(dialog, kVorname, owner.vorname);
    ReadField<25>(dialog, kNachname, owner.nachname);
    ReadField<25>(dialog, kStrasse, owner.strasse);
    ReadField<6>(dialog, kPostleitzahl, owner.postleitzahl);
    ReadField<25>(dialog, kOrt, owner.ort);
    ReadField<20>(dialog, kLand, owner.land);
    ReadField<25>(dialog, kTelefon, owner.telefon);
    WriteOwnerData(dialog);
    EndModalDialog(dialog, 0);
}

}  // namespace

intptr_t INFODLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            ShowOwnerDataFields(dialog);
            FocusControl(dialog, kSammelgebiet);
            return 0;
        case kMsgPaint:
            PaintDialogBackground(dialog, kEditCyan);
            return 1;
        case kMsgControlColour:
            return LabelColours(first, kEditCyan);
        case kMsgCommand:
            if (first == kSave || first == kContinue) SaveOwnerData(dialog);
            if (first == static_cast<uintptr_t>(kCommandCancel)) EndModalDialog(dialog, 0);
            if (first == kHelp) RequestHelp(help_code::kOwnerData);
            return 1;
        default:
            return 0;
    }
}

void RunOwnerDataDialog(WindowHandle owner) { RunModalDialog(owner, DATEIDATEN, INFODLG, 0); }
