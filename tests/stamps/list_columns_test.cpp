// The column formats of the printed list and of the export line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "stamps/entry_checks.h"
#include "stamps/list_columns.h"

namespace {

// Turns one shared entry into the text of an export line or printed list and compares it character
// by character, blanks included. SetTexts fills the entry, and a FieldFlags value then selects the
// columns that ExportLine or FormatPrintedLines puts out. The entry outlives each test, so a test
// that formats it has to call SetTexts first. The Erhaltung column is checked separately, straight
// from its code.
StampEntry g_entry{};

// One price text goes into all three price fields. The copies check no lengths, so each text must
// fit its field with the closing zero.
void SetTexts(const char* katalognummer, const char* kennung, const char* erhaltung, const char* menge,
              const char* kennzeichen, const char* preis) {
    g_entry.Clear();
    std::strcpy(g_entry.katalognummer, katalognummer);
    std::strcpy(g_entry.kennung, kennung);
    std::strcpy(g_entry.erhaltung, erhaltung);
    std::strcpy(g_entry.menge, menge);
    std::strcpy(g_entry.kennzeichen, kennzeichen);
    std::strcpy(g_entry.katalogpreis, preis);
    std::strcpy(g_entry.einkaufspreis, preis);
    std::strcpy(g_entry.verkaufspreis, preis);
}

std::string ExportLine(const FieldFlags& selection) {
    std::string line(kExportLineRoom, '\0');
    // WriteExportLine returns the end of what it wrote, so the distance from the start of the
    // buffer is the length of the line.
    line.resize(static_cast<size_t>(WriteExportLine(g_entry, selection, line.data()) - line.data()));
    return line;
}

constexpr FieldFlags kAll{1, 1, 1, 1, 1, 1, 1, 1};

// The printed list and the export show the symbols the table shows.
TEST(ErhaltungColumnText, IsElevenCharactersForEveryCode) {
    // The literal with \xFC is split because a hex escape takes in every hex digit that follows,
    // and the "c" of "ck" is one.
    const char* expected[] = {" **        ",
                              " *         ",
                              " (*)       ",
                              " o         ",
                              " Brief     ",
                              " Briefst\xFC"
                              "ck",
                              " FDC       ",
                              " ETB       ",
                              " Ganzsache "};
    for (char code = '0'; code <= '8'; ++code) EXPECT_STREQ(ErhaltungColumnText(code), expected[code - '0']);
    for (char other : {'\0', '9', 'a', ' '}) EXPECT_STREQ(ErhaltungColumnText(other), "           ");
}

TEST(ExportLine, RightAlignsTheCatalogueNumberWhereThePrintedListLeftAlignsIt) {
    SetTexts("123", "Michel", "1", "5", "T", "1.00");
    // The number fills six places: three blanks stand before "123" here and after it in the
    // printed line. A further blank separates it from the Kennung in both.
    EXPECT_EQ(ExportLine(FieldFlags{1, 1, 0, 0, 0, 0, 0, 0}), "   123 Michel ");
    PrintedLines printed;
    FormatPrintedLines(g_entry, FieldFlags{1, 1, 0, 0, 0, 0, 0, 0}, printed);
    EXPECT_EQ(printed.data, "123    Michel ");
}

TEST(ExportLine, LongestTextsGoOutWholeAndKeepTheirOrder) {
    // The longest texts the record can hold: 80 characters in all.
    SetTexts("4294967295", "ABCDEFGH", "8", "12345678", "ABCDEFG", "1234567.00");
    const std::string line = ExportLine(kAll);
    // The ten digits overrun the six places without being cut. The texts make 72 characters and
    // the blanks 8, 80 together. Kennzeichen closes the line, behind the prices.
    EXPECT_EQ(line, "4294967295 ABCDEFGH Ganzsache  12345678 1234567.00 1234567.00 1234567.00 ABCDEFG");
    EXPECT_EQ(line.size(), 80u);
}

TEST(ExportLine, IsEmptyWithNoColumnTicked) {
    SetTexts("1", "A", "1", "1", "T", "1.00");
    EXPECT_EQ(ExportLine(FieldFlags{}), "");
}

}  // namespace
