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

// The profile's [windows] Device entry ("device,driver,port") in its parts.
DeviceEntry ProfileDeviceEntry();
// A printer context for the entry; 0 when it is empty or names no printer.
DrawContext OpenDefaultPrinter(const DeviceEntry& entry);

// Prints the open collection with the columns of the field selection, one line
// per record in catalogue-number order, and a footer with the totals, the
// owner and the day; `dialog` owns the message boxes and the abort dialog
// and is disabled while the pages go out. A printout that went out whole
// is told: how many records of which collection went where.
void PrintCollection(WindowHandle dialog);

intptr_t DRUCKENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
