// Druck/Export, "CSV-Export..." and "CSV-Import...": a collection as a
// CSV file a spreadsheet opens as it is, and the rows of one taken into the
// open collection.
#pragma once

#include "platform/types.h"

// Command 163: chooses a collection in the file box, then the form in
// CSVEXPORT, and writes NAME.csv beside it.
void CsvExportCommand();
intptr_t CSVEXPORTDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);

// Command 164: chooses a CSV file and, after showing what it holds and what
// is wrong with it, takes its good rows into the open own stock list.
void CsvImportCommand(WindowHandle main_window);
