// What the entry and the editing dialog share: the fields of one entry,
// the code reference window beside Erhaltung and Kennzeichen, the picture
// area and the picture box.
#pragma once

#include <array>
#include <string>

#include "platform/types.h"

// How one of the two dialogs looks: its background (the reference windows
// take the other colour, so that they stand out) and how far below the
// dialog's top the Erhaltung reference window stands, where the screen
// allows.
struct RecordFormLook {
    Colour background;
    Colour reference;
    int erhaltung_reference_top;
};

// The reference window a dialog shows while Erhaltung or Kennzeichen has
// the focus; 0 while none is shown.
struct ReferenceWindow {
    WindowHandle window = 0;
    bool Shown() const { return window != 0; }
};

// What one of the two dialogs does itself: its opening, and the clicks of
// its buttons.
struct RecordFormBehaviour {
    RecordFormLook look;
    ReferenceWindow& reference;
    void (*open)(WindowHandle dialog);
    void (*click)(WindowHandle dialog, int button);
};

// The dialog procedure both dialogs share: painting its background colour
// (the reference window stands beside the dialog, not on it), label
// colours, the reference window that follows the focus into Erhaltung and
// Kennzeichen, Escape and the close box as "abbrechen", and the behaviour's
// own messages.
intptr_t RecordFormProcedure(const RecordFormBehaviour& behaviour, WindowHandle dialog, MessageId message,
                             uintptr_t first, intptr_t second);

// A dialog opens with the demonstration picture in its picture control.
void StartWithDemonstrationPicture();

// The eight fields of an entry as the dialog shows them.
struct FormTexts {
    std::array<std::string, 8> fields;
    bool operator==(const FormTexts&) const = default;
    bool Empty() const;
    // The text of the field with the control id `control`.
    const std::string& Of(int control) const;
};
FormTexts ReadFormTexts(WindowHandle dialog);

// Puts the current entry into the eight fields, the prices in their German
// form (which "speichern" reads back as typed), and the focus on
// Katalognummer.
void ShowRecordTexts(WindowHandle dialog);
// Empties the eight fields and puts the focus on Katalognummer.
void EmptyRecordFields(WindowHandle dialog);
// Lets the picture control draw again, without erasing first.
void InvalidatePictureArea(WindowHandle dialog);
// Runs the picture box for the main window with the dialog disabled
// meanwhile; the focus goes back to Katalognummer.
void ChoosePicture(WindowHandle dialog);
