// What the profile answers for [windows] Device when the file has no such
// entry: the system's default printer, or else a PDF file in the home folder,
// so that printing works on a fresh machine.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True for the section "windows" and the entry "Device", in any letter case.
bool IsDeviceEntry(std::string_view section, std::string_view entry);

// "name,CUPS,name" for the default printer of the backend in use, or
// "PDF,PDF,<home>/velmaro.pdf" when it has none.
std::string DefaultDeviceEntry();

}  // namespace platform
