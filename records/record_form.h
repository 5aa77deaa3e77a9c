// What the entry and the editing dialog share: the fields of one entry,
// the code reference window beside Erhaltung and Kennzeichen, the picture
// area and the picture box.
#pragma once

#include "platform/types.h"

// How one of the two dialogs looks: its background (the reference windows
// take the other colour, so that they stand out) and where the Erhaltung
// reference window stands.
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

// Answers the dialog's painting: nothing while a reference window is shown
// (the dialog's default painting), else the background colour.
intptr_t PaintRecordForm(WindowHandle dialog, const RecordFormLook& look, const ReferenceWindow& reference);

// Shows or removes the reference window when the Erhaltung or Kennzeichen
// field gets or loses the focus; other controls and notifications are left
// alone.
void FollowFocusForReference(WindowHandle dialog, const RecordFormLook& look, ReferenceWindow& reference,
                             int control, intptr_t notification);

// A dialog opens with the demonstration picture in its picture control.
void StartWithDemonstrationPicture();

// Puts RecordTexts into the eight fields and the focus on Katalognummer.
void ShowRecordTexts(WindowHandle dialog);
// Empties the eight fields and puts the focus on Katalognummer.
void EmptyRecordFields(WindowHandle dialog);
// Lets the picture control draw again, without erasing first.
void InvalidatePictureArea(WindowHandle dialog);
// Runs the picture box for the main window with the dialog disabled
// meanwhile; the focus goes back to Katalognummer.
void ChoosePicture(WindowHandle dialog);
