// The default printer: the profile's [windows] Device entry, what the
// profile answers without one, and how the entry is split.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "output/printing.h"
#include "platform/profile.h"
#include "platform/scripted/session.h"
#include "tests/output/output_fixture.h"

namespace output_testing {
namespace {

// The tests read the Device entry through this helper, whose empty fallback lets them tell what
// the profile itself supplies. They cover a missing entry, an entry that is present, even if
// empty, and the splitting of an entry into device, driver and port.
std::string DeviceEntryRead() { return ProfileString("windows", "Device", ""); }

TEST_F(OutputTest, WithoutADeviceEntryTheProfileNamesTheDefaultPrinterOrElseAPdfAtHome) {
    platform::ScriptedSession session("");
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(DeviceEntryRead(), "PDF,PDF," + (std::filesystem::path(home) / "velmaro.pdf").string());
    // Once the host names a default printer, the same read gives name, CUPS and name again in
    // place of the PDF path.
    session.Host().SetDefaultPrinterName("B\xFCro-Laser");
    EXPECT_EQ(DeviceEntryRead(), "B\xFCro-Laser,CUPS,B\xFCro-Laser");
}

TEST_F(OutputTest, AnEntryInTheProfileWinsEvenWhenEmpty) {
    platform::ScriptedSession session("");
    session.Host().SetDefaultPrinterName("Laser");
    // The empty string is the telling case: an entry that exists but is empty must not be replaced
    // by the host's printer.
    for (const char* entry : {"PDF,PDF,/tmp/liste.pdf", ""}) {
        SetDeviceEntry(scratch_, entry);
        EXPECT_EQ(DeviceEntryRead(), entry);
    }
}

TEST(DeviceEntry, SplitsAtTheFirstTwoCommasAndSkipsBlanksBehindThem) {
    struct Case {
        const char* entry;
        DeviceEntry expected;
    };
    // Only two commas split, so a third one and the blank after it stay in the port. Parts that
    // are missing come out empty.
    const Case cases[] = {
        {"Laser,CUPS,Laser", {"Laser", "CUPS", "Laser"}},
        {"PDF, PDF,  /home/anna/Liste, neu.pdf", {"PDF", "PDF", "/home/anna/Liste, neu.pdf"}},
        {"Nur ein Name", {"Nur ein Name", "", ""}},
        {"Name,Treiber", {"Name", "Treiber", ""}},
    };
    for (const Case& c : cases) {
        const DeviceEntry entry = SplitDeviceEntry(c.entry);
        EXPECT_EQ(entry.device, c.expected.device) << c.entry;
        EXPECT_EQ(entry.driver, c.expected.driver) << c.entry;
        EXPECT_EQ(entry.port, c.expected.port) << c.entry;
    }
}
}  // namespace
}  // namespace output_testing
