// A large export, gathered into blocks before it is written, holds exactly
// the lines the column formats give for every record, in catalogue-number
// order, whatever lengths the texts have where one block ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/output/output_fixture.h"

namespace output_testing {
namespace {

constexpr int kExport = 162;

// Texts of every length their fields hold, cycling at different periods.
std::vector<Stamp> StampsOfEveryLength(int count) {
    const std::string letters = "ABCDEFGH";
    const std::string digits = "12345678";
    const std::vector<std::string> prices = {".00", "1.5", "12.50", "123456.00", "1234567.00", ""};
    std::vector<Stamp> stamps;
    for (int number = 1; number <= count; ++number) {
        const auto cut = [&](const std::string& text, int period) { return text.substr(0, number % period); };
        stamps.push_back(Stamp{static_cast<uint32_t>(number * 37), cut(letters, 9),
                               std::string(1, "0123456789"[number % 10]), cut(digits, 9), cut(letters, 8),
                               prices[number % 6], prices[(number + 2) % 6], prices[(number + 4) % 6]});
    }
    return stamps;
}

const char* ErhaltungColumn(const std::string& erhaltung) {
    static const char* const kTexts[] = {" **        ",
                                         " *         ",
                                         " (*)       ",
                                         " o         ",
                                         " Brief     ",
                                         " Briefst\xFC"
                                         "ck",
                                         " FDC       ",
                                         " ETB       ",
                                         " Ganzsache "};
    const char code = erhaltung.empty() ? '\0' : erhaltung[0];
    return code >= '0' && code <= '8' ? kTexts[code - '0'] : "           ";
}

// The line of one stamp by the formats of the export's columns.
std::string ExpectedLine(const Stamp& stamp) {
    char line[128];
    std::snprintf(line, sizeof line, "%6u %-7s%s %7s %9s %9s %9s %-6s\r\n", stamp.katalognummer,
                  stamp.kennung.c_str(), ErhaltungColumn(stamp.erhaltung), stamp.menge.c_str(),
                  stamp.katalogpreis.c_str(), stamp.einkaufspreis.c_str(), stamp.verkaufspreis.c_str(),
                  stamp.kennzeichen.c_str());
    return line;
}

TEST_F(OutputTest, ALargeExportHoldsEveryLineOfEveryLengthInOrder) {
    // About 230 000 bytes: the lines cross several block ends.
    const std::vector<Stamp> stamps = StampsOfEveryLength(3000);
    MakeCollection("LISTE", stamps);
    RunWithPrinter(OutputScript(kExport, AllColumns()));
    std::string expected;
    for (const Stamp& stamp : stamps) expected += ExpectedLine(stamp);
    const std::string exported = FileBytes(Here() / "LISTE.txt");
    ASSERT_EQ(exported.size(), expected.size());
    EXPECT_TRUE(exported == expected);
}

}  // namespace
}  // namespace output_testing
