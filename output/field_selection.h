// The fields the user ticks for printing and text export, the collection
// chosen for either, and what their two field dialogs share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/templates.h"
#include "platform/types.h"
#include "stamps/list_columns.h"

// Reads the eight check boxes of EXPORTWAHL or DATENWAHL into the field selection.
void ReadFieldSelection(WindowHandle dialog);

// What EXPORTWAHL and DATENWAHL do alike: a yellow client area, yellow
// ground and black text under their buttons and texts; the first button
// reads the check boxes and, with at least one ticked, runs `output` and
// ends the dialog; the second (and Escape) ends it, the third asks for help.
intptr_t AnswerFieldDialog(WindowHandle dialog, MessageId message, uintptr_t first,
                           void (*output)(WindowHandle dialog));

// The frame of the print and export commands: close what is open, choose a
// collection in the file box of `mode` (its path becomes the print and export name),
// open it, which it stays afterwards, and run the field dialog over it with
// the yellow edit brush. `prepare` runs just before the dialog.
void RunFieldDialogOnChosenCollection(uint16_t mode, const char* title, const DialogTemplate& dialog,
                                      DialogProcedure procedure, void (*prepare)());
