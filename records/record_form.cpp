#include "records/record_form.h"

#include <algorithm>
#include <iterator>

#include "pictures/picture_display.h"
#include "pictures/shown_picture.h"
#include "platform/windows.h"
#include "records/reference_windows.h"
#include "resources/record_templates.h"
#include "stamps/amount_texts.h"
#include "stamps/entry_checks.h"
#include "ui/dialog_colours.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace record_form;

namespace {

// The client pixels the picture control covers.
constexpr Rect kPictureArea{3, 3, 230, 299};

constexpr int kReferenceLeft = 213;
constexpr uint32_t kReferenceStyle = kWindowChild | kWindowVisible | kWindowDisabled | kWindowCaptionBar;
constexpr int kReferenceId = 1;

constexpr int kEntryFields[] = {kKatalognummer, kKennung,      kErhaltung,     kMenge,
                                kKennzeichen,   kKatalogpreis, kEinkaufspreis, kVerkaufspreis};

WindowHandle CreateReference(WindowHandle dialog, const RecordFormLook& look, int control) {
    ReferenceColour = look.reference;
    if (control == kErhaltung) {
        return CreateAppWindow(WindowSpec{"kennung", texts::kErhaltungReferenceCaption, kReferenceStyle,
                                          kReferenceLeft, look.erhaltung_reference_top, 409, 240, dialog,
                                          kReferenceId});
    }
    return CreateAppWindow(WindowSpec{"kennzeichen", texts::kKennzeichenReferenceCaption, kReferenceStyle,
                                      kReferenceLeft, 150, 411, 200, dialog, kReferenceId});
}

void RemoveReference(ReferenceWindow& reference) {
    const WindowHandle window = reference.window;
    reference.window = 0;
    DestroyAppWindow(window);
}

// Shows or removes the reference window when Erhaltung or Kennzeichen gets
// or loses the focus.
void FollowFocus(WindowHandle dialog, const RecordFormLook& look, ReferenceWindow& reference, int control,
                 intptr_t notification) {
    if (control != kErhaltung && control != kKennzeichen) return;
    if (notification == kNotifyEditGotFocus) {
        if (reference.Shown()) RemoveReference(reference);
        reference.window = CreateReference(dialog, look, control);
    } else if (notification == kNotifyEditLostFocus && reference.Shown()) {
        RemoveReference(reference);
    }
}

}  // namespace

intptr_t RecordFormProcedure(const RecordFormBehaviour& behaviour, WindowHandle dialog, MessageId message,
                             uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitDialog:
            behaviour.reference = {};
            behaviour.open(dialog);
            return 0;
        case kMsgPaint:
            if (behaviour.reference.Shown()) return 0;
            PaintDialogBackground(dialog, behaviour.look.background);
            return 1;
        case kMsgControlColour:
            return LabelColours(first, behaviour.look.background);
        case kMsgCommand:
            // Escape and the close box act as "abbrechen". Enter presses
            // the default button where the dialog has one (it comes as
            // command 1, which no button has, where it has none).
            if (second == kNotifyClicked) {
                behaviour.click(dialog, first == static_cast<uintptr_t>(kCommandCancel)
                                            ? kCancel
                                            : static_cast<int>(first));
            } else {
                FollowFocus(dialog, behaviour.look, behaviour.reference, static_cast<int>(first), second);
            }
            return 1;
        case kMsgDestroy:
            behaviour.reference = {};
            return 0;
        default:
            return 0;
    }
}

// An empty Bild text makes the picture control draw the demonstration
// picture; its path may be longer than a Bild text holds.
void StartWithDemonstrationPicture() {
    Program().entry.bild[0] = '\0';
    SetShownPicture(Program().demo_picture_path.c_str());
}

void ShowRecordTexts(WindowHandle dialog) {
    SetControlText(dialog, kKatalognummer, Program().entry.katalognummer);
    SetControlText(dialog, kKennung, Program().entry.kennung);
    SetControlText(dialog, kErhaltung, Program().entry.erhaltung);
    SetControlText(dialog, kMenge, Program().entry.menge);
    SetControlText(dialog, kKennzeichen, Program().entry.kennzeichen);
    SetControlText(dialog, kKatalogpreis, PriceDisplay(Program().entry.katalogpreis));
    SetControlText(dialog, kEinkaufspreis, PriceDisplay(Program().entry.einkaufspreis));
    SetControlText(dialog, kVerkaufspreis, PriceDisplay(Program().entry.verkaufspreis));
    FocusControl(dialog, kKatalognummer);
}

void EmptyRecordFields(WindowHandle dialog) {
    for (int field : kEntryFields) SetControlText(dialog, field, "");
    FocusControl(dialog, kKatalognummer);
}

bool FormTexts::Empty() const {
    for (const std::string& field : fields) {
        if (!field.empty()) return false;
    }
    return true;
}

const std::string& FormTexts::Of(int control) const {
    const auto at = std::find(std::begin(kEntryFields), std::end(kEntryFields), control);
    return fields.at(static_cast<size_t>(at - std::begin(kEntryFields)));
}

FormTexts ReadFormTexts(WindowHandle dialog) {
    FormTexts form;
    static_assert(std::size(kEntryFields) == std::tuple_size_v<decltype(form.fields)>);
    for (size_t i = 0; i < form.fields.size(); ++i) {
        form.fields[i] = ControlText(dialog, kEntryFields[i]);
    }
    return form;
}

void InvalidatePictureArea(WindowHandle dialog) { InvalidateArea(dialog, &kPictureArea, false); }

void ChoosePicture(WindowHandle dialog) {
    EnableWindow(dialog, false);
    RunPictureBox(MainWindow());
    EnableWindow(dialog, true);
    FocusControl(dialog, kKatalognummer);
}
