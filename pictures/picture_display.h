// Where pictures are shown and chosen: the picture control of the record
// dialogs, the picture box, the graphics switch and the picture information.
#pragma once

#include "platform/types.h"

// Window procedure of the class "Bild".
intptr_t CTRLBILDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second);

// The picture box OPEN ("Grafik zeigen/speichern").
void RunPictureBox(WindowHandle owner);
intptr_t OPENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);

// The graphics switch GRAFIK_SCHALTER.
void RunGraphicsSwitch(WindowHandle owner);
intptr_t GRAFIKSCHALTERDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);

// Menu command 174: name and size of the picture last drawn.
void ShowPictureInfo();
