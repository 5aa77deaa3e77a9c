// Text export: menu command 162, its field dialog DATENWAHL and the export
// file, one line of fixed-width columns per record beside the collection.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

// Druck/Export, Datenexport.
void ExportCommand();

// Writes the export file from the open collection with the columns of
// the field selection: CP1252 as the records hold it, each line ended by CR LF,
// in catalogue-number order. An existing export file is replaced only by a
// complete one, which is told: the file and the records written. `dialog`
// owns the message boxes.
void ExportText(WindowHandle dialog);

intptr_t EXPORTDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
