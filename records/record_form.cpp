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

constexpr uint32_t kReferenceStyle = kWindowOwned | kWindowVisible | kWindowDisabled | kWindowCaptionBar;
constexpr int kReferenceId = 1;
// The reference windows' sizes in pixels, and the top of the Kennzeichen
// window in the dialog's client area (the Erhaltung window's is the look's).
constexpr int kErhaltungReferenceWidth = 409, kErhaltungReferenceHeight = 240;
constexpr int kKennzeichenReferenceWidth = 411, kKennzeichenReferenceHeight = 200;
constexpr int kKennzeichenReferenceTop = 150;
// The space between the dialog and its reference window.
constexpr int kReferenceGap = 4;

// Where a reference window covers no control of the dialog: beside it on
// the right, else on the left, else below or above it, level with its
// field where the screen allows. On a screen too small for any of these it
// stands at the screen's right edge; the mouse goes through it to the fields.
Rect ReferencePlace(WindowHandle dialog, int width, int height, int top_in_dialog) {
    const Rect screen = ScreenArea();
    const Rect beside = WindowArea(dialog);
    const int level =
        std::clamp(beside.top + top_in_dialog, screen.top, std::max(screen.bottom - height, screen.top));
    const auto fits = [&](const Rect& place) {
        return place.left >= screen.left && place.right <= screen.right && place.top >= screen.top &&
               place.bottom <= screen.bottom;
    };
    const int right = beside.right + kReferenceGap;
    const int left = beside.left - kReferenceGap - width;
    const int below = beside.bottom + kReferenceGap;
    const int above = beside.top - kReferenceGap - height;
    const int centred = std::clamp(beside.left, screen.left, std::max(screen.right - width, screen.left));
    for (const Rect& place :
         {Rect{right, level, right + width, level + height}, Rect{left, level, left + width, level + height},
          Rect{centred, below, centred + width, below + height},
          Rect{centred, above, centred + width, above + height}}) {
        if (fits(place)) return place;
    }
    const int edge = std::max(screen.right - width, screen.left);
    return Rect{edge, level, edge + width, level + height};
}

constexpr int kEntryFields[] = {kKatalognummer, kKennung,      kErhaltung,     kMenge,
                                kKennzeichen,   kKatalogpreis, kEinkaufspreis, kVerkaufspreis};

WindowHandle CreateReference(WindowHandle dialog, const RecordFormLook& look, int control) {
    ReferenceColour = look.reference;
    const bool erhaltung = control == kErhaltung;
    const Rect place = erhaltung ? ReferencePlace(dialog, kErhaltungReferenceWidth, kErhaltungReferenceHeight,
                                                  look.erhaltung_reference_top)
                                 : ReferencePlace(dialog, kKennzeichenReferenceWidth,
                                                  kKennzeichenReferenceHeight, kKennzeichenReferenceTop);
    return CreateAppWindow(WindowSpec{
        erhaltung ? "kennung" : "kennzeichen",
        erhaltung ? texts::kErhaltungReferenceCaption : texts::kKennzeichenReferenceCaption, kReferenceStyle,
        place.left, place.top, place.Width(), place.Height(), dialog, kReferenceId});
}

// The handle is cleared before the window is destroyed, so that messages handled during the
// destruction no longer find it.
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
        // A reference window still standing is replaced, so that there is never more than one and
        // no handle is lost.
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
    // The picture box belongs to the main window, so the dialog is disabled by hand while it runs.
    // It is enabled again before the focus is set, since a disabled window cannot take it.
    EnableWindow(dialog, false);
    RunPictureBox(MainWindow());
    EnableWindow(dialog, true);
    FocusControl(dialog, kKatalognummer);
}
