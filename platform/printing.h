// Printing: a context for a printer and the escapes that frame a document.
//
// The default printer is the profile entry [windows] Device=name,driver,port.
// Driver "PDF" writes a PDF file to the path in port; any other driver
// prints on the printer called name. Lines are drawn with DrawTextAt in a
// fixed-pitch font; x and y are device units from the top left corner of the
// page. The escapes answer a negative value on failure.
#pragma once

#include "platform/types.h"

enum class PrinterEscape : int {
    kNewFrame = 1,
    kSetAbortProcedure = 9,
    kStartDocument = 10,
    kEndDocument = 11,
};
constexpr int kEscapeFailed = -1;   // the printer refused
constexpr int kEscapeAborted = -2;  // the abort procedure stopped the job

// 0 when there is no such printer.
DrawContext OpenPrinter(const char* driver, const char* device, const char* port);
// The page's height in device units.
int PageHeight(DrawContext printer);
// Device units per inch, down and across.
int PrinterDotsPerInch(DrawContext printer);

// SETABORTPROC: the procedure is called while a page is put out.
int SetAbortProcedure(DrawContext printer, AbortProcedure procedure);
// STARTDOC
int StartDocument(DrawContext printer, const char* name);
// NEWFRAME: ends the page. Stopped by the abort procedure, the job is
// abandoned and the answer is kEscapeAborted.
int EndPage(DrawContext printer);
// ENDDOC
int EndDocument(DrawContext printer);
// DeleteContext (graphics.h) abandons a document that was not ended.

// Why the printer's last escape failed: the host's error number (errno),
// kPrintOutputIncomplete for an output file that came out incomplete
// without the printing system saying why, 0 when there is no reason.
constexpr int kPrintOutputIncomplete = -1;
int PrinterFailureReason(DrawContext printer);
