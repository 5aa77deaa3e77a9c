// Printing a collection on the default printer: menu command 161, its field
// dialog EXPORTWAHL and the printed list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

// Druck/Export, Drucken.
void PrintCommand();

// The parts of a device entry "device,driver,port": separated by the first
// two commas, blanks behind a comma skipped; a missing part is empty.
struct DeviceEntry {
    std::string device;
    std::string driver;
    std::string port;
};
DeviceEntry SplitDeviceEntry(std::string_view entry);

// A printer context for the profile's [windows] Device entry
// ("device,driver,port"); 0 when the entry is empty or names no printer.
DrawContext OpenDefaultPrinter();

// Prints the open collection with the columns of the field selection, one line
// per record in catalogue-number order; `dialog` owns the message boxes and
// the abort dialog and is disabled while the pages go out.
void PrintCollection(WindowHandle dialog);

intptr_t DRUCKENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
