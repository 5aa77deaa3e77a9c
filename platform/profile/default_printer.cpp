/*
 * Recognises the profile entry that names the printer and builds its value when the file has none,
 * asking the current host first and falling back to a PDF path.
 */
#include "platform/profile/default_printer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/host.h"

namespace platform {

namespace {

constexpr char kPdfFileName[] = "velmaro.pdf";

bool SameWithoutCase(std::string_view a, std::string_view b) {
    // Setting bit 0x20 folds ASCII letters: 'D' (0x44) and 'd' (0x64) both become 0x64.
    return std::ranges::equal(a, b, [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

}  // namespace

bool IsDeviceEntry(std::string_view section, std::string_view entry) {
    return SameWithoutCase(section, "windows") && SameWithoutCase(entry, "Device");
}

std::string DefaultDeviceEntry() {
    // Without a host the name stays empty, which leads to the PDF entry below.
    const std::string printer = CurrentHost() ? CurrentHost()->DefaultPrinterName() : std::string();
    if (!printer.empty()) return printer + ",CUPS," + printer;
    return "PDF,PDF," + (std::filesystem::path(HomeFolder()) / kPdfFileName).string();
}

}  // namespace platform
