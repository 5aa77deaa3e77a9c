// The table's line for one entry: its columns, tabs and pads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "records/stamp_table_line.h"
#include "stamps/entry_checks.h"
#include "ui/program_state.h"

namespace {

void SetTexts(const char* menge, const char* preis, const char* erhaltung = "3") {
    Program().entry.Clear();
    std::strcpy(Program().entry.katalognummer, "123");
    std::strcpy(Program().entry.kennung, "Posthorn");
    std::strcpy(Program().entry.erhaltung, erhaltung);
    std::strcpy(Program().entry.menge, menge);
    std::strcpy(Program().entry.katalogpreis, preis);
    std::strcpy(Program().entry.einkaufspreis, ".00");
    std::strcpy(Program().entry.verkaufspreis, "123456.00");
    std::strcpy(Program().entry.kennzeichen, "VT");
}

TEST(StampTableLine, NumberColumnsStandRightAlignedBehindTheirPads) {
    const struct {
        const char* menge;
        const char* preis;
        std::string menge_column, preis_column;
    } cases[] = {
        // A 2-character Menge: 5 blanks of pad, then right-aligned in 7;
        // the price in its German form, 4 characters.
        {"12", "3.00", std::string(5, ' ') + "     12", std::string(5, ' ') + "     3,00"},
        // Full width: no pad, no alignment.
        {"1234567", "123456.00", "1234567", "123456,00"},
        // Empty: no pad, only the blanks of the field.
        {"", "", std::string(7, ' '), std::string(9, ' ')},
        // One character: the widest pad; a price gets its two decimals.
        {"7", "5", std::string(6, ' ') + "      7", std::string(5, ' ') + "     5,00"},
        // A price that is no decimal number stands as it is stored.
        {"7", "x", std::string(6, ' ') + "      7", std::string(8, ' ') + "        x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menge) + "/" + c.preis);
        SetTexts(c.menge, c.preis);
        EXPECT_EQ(StampTableLine(), "123\tPosthorn\to\t" + c.menge_column + "\t" + c.preis_column + "\t" +
                                        std::string(5, ' ') + "     0,00\t123456,00\tVT");
    }
}

TEST(StampTableLine, ConditionsShowTheirDisplayForm) {
    const struct {
        const char* erhaltung;
        const char* shown;
    } cases[] = {{"0", "**"},
                 {"08", "**"},
                 {"5",
                  "Briefst\xFC"
                  "ck"},
                 {"8", "Ganzsache"},
                 {"", " "},
                 {"9", " "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.erhaltung);
        SetTexts("1", "1", c.erhaltung);
        const std::string line = StampTableLine();
        EXPECT_EQ(line.substr(0, line.find('\t', 13)), std::string("123\tPosthorn\t") + c.shown);
    }
}

TEST(StampTableLine, ATabInAFieldShowsAsABlankSoTheColumnsStay) {
    SetTexts("1\t2", "3.00");
    std::strcpy(Program().entry.kennung, "Post\thorn");
    const std::string line = StampTableLine();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7);
    EXPECT_NE(line.find("Post horn"), std::string::npos);
    EXPECT_NE(line.find("1 2"), std::string::npos);
}

}  // namespace
