// The dialog DATEIDATEN: the owner data typed into a new or open collection.
// It cannot be left without writing: Enter and Escape do nothing.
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
            FocusControl(dialog, kSammelgebiet);
            return 0;
        case kMsgPaint:
            PaintDialogBackground(dialog, kEditCyan);
            return 1;
        case kMsgControlColour:
            return LabelColours(first, kEditCyan);
        case kMsgCommand:
            // Every command is answered here, so that Enter (command 1) and
            // Escape (command 2) neither end the dialog nor write.
            if (first == kSave || first == kContinue) SaveOwnerData(dialog);
            if (first == kHelp) RequestHelp(help_code::kOwnerData);
            return 1;
        default:
            return 0;
    }
}

void RunOwnerDataDialog(WindowHandle owner) { RunModalDialog(owner, DATEIDATEN, INFODLG, 0); }
