// Druck/Export, Drucken as a collector uses it: the real program on the
// scripted backend, whose printer records every escape and line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/output/output_fixture.h"

namespace output_testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;

// Menu command that opens the print dialog. OutputScript takes it as its first argument, and the
// test for leaving the dialog sends the same number in a script of its own.
constexpr int kPrint = 161;
// Both page settings below and Line() are built from this height, so the capacity of a page and
// the positions expected on it stay in step.
constexpr int kLineHeight = 50;
// 15 mm at 300 dots per inch, on every side of the page.
constexpr int kMargin = 178;
// Eight lines of 50 dots between the margins: a page holds its three
// header lines and five records.
constexpr PrinterSetting kFiveRecordPage{{2 * kMargin + 8 * kLineHeight, kLineHeight, 0}};
// Nine lines: the header, one record and the footer's five lines.
constexpr PrinterSetting kNineLinePage{{2 * kMargin + 9 * kLineHeight, kLineHeight, 0}};

// Heading with all eight columns ticked, 70 characters long like kUnderline. Fewer columns shorten
// both: columns 0 and 1 give "Kat-Nr Kennung" and 14 dashes.
const std::string kHeading = "Kat-Nr Kennung Erhaltung  Menge   KAT-Preis EK-Preis  VK-Preis  Kennz.";
const std::string kUnderline(70, '-');
// The owner line of the fixture's collections, which name no owner, on the
// scripted backend's day.
const std::string kPrintedOn = "Gedruckt am 05.03.1994";
// Tests compare this with the last caption in the transcript, so it proves that the collection is
// still open once the printout is over, whether it succeeded, failed or was cancelled.
const std::string kOpenCaption = "caption \"LISTE.ZBK, , eigene Bestandsliste, \"";

// Gives each test a reachable printer named Laser and builds the expected texts and positions from
// the same constants as the page settings. MakeCollection must write LISTE, because Header and
// Printed have that name built in.
class PrintTest : public OutputTest {
protected:
    // The entry names the printer that Printed() expects in the closing box. Tests about a missing
    // printer or a PDF file overwrite it before they run the program.
    void SetUp() override {
        OutputTest::SetUp();
        SetDeviceEntry(scratch_, "Laser,CUPS,Laser");
    }
    // The path is padded to 49 characters, so "Seite:" normally starts at the same column. A
    // longer path is not cut by the format and pushes the page number to the right.
    std::string Header(int page) const {
        char header[256];
        std::snprintf(header, sizeof header, "Datei: %-49s Seite: %d", (Here() / "LISTE.ZBK").c_str(), page);
        return header;
    }
    // The box after a printout of `records` ("1 Datensatz ... wurde").
    std::string Printed(const std::string& records, const std::string& verb) const {
        // The caller passes noun and verb together because German needs both to agree: "1
        // Datensatz" with "wurde", "7 Datensätze" with "wurden".
        return records + " aus " + (Here() / "LISTE.ZBK").string() + " " + verb +
               " gedruckt.\nAusgabe: Drucker Laser";
    }
    // The n-th line of a page (from 1), at the left and top margins.
    static PrintedLine Line(int page, int line, const std::string& text) {
        return PrintedLine{page, kMargin, kMargin + (line - 1) * kLineHeight, text};
    }
};

// Covers the whole course of a one-page printout: positions, column layout, footer sums, the
// escapes sent to the printer and the closing box.
TEST_F(PrintTest, AllEightColumnsMakeSeventyCharacterLinesUnderThePageHeaderAndTheFooterSumsThem) {
    MakeCollection("LISTE", {{123, "Michel", "3", "5", "T", "12.50", "8.00", "10.00"}});
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, AllColumns()));
    EXPECT_EQ(run.exit_code, 0);
    const std::string data = "123    Michel  o                5     12,50      8,00     10,00 T     ";
    // The footer multiplies each price by the quantity: 5 x 12,50 = 62,50, 5 x 8,00 = 40,00 and 5
    // x 10,00 = 50,00. The market value is half the catalogue value here, 31,25, for a stamp in
    // Erhaltung 3.
    EXPECT_THAT(
        PrintedLines(run),
        ElementsAre(Line(1, 1, Header(1)), Line(1, 2, kHeading), Line(1, 3, kUnderline), Line(1, 4, data),
                    Line(1, 5, kUnderline), Line(1, 6, "Summe: 1 Datensatz, Menge 5"),
                    Line(1, 7, "Katalogwert 62,50, Marktwert 31,25"),
                    Line(1, 8, "Einkaufswert 40,00, Verkaufswert 50,00"), Line(1, 9, kPrintedOn)));
    // size() counts bytes, which equals characters here because all three strings are plain ASCII.
    for (const std::string& line : {data, kHeading, kUnderline}) EXPECT_EQ(line.size(), 70u);
    // One "print newframe" stands for one finished page, so this also checks that the footer did
    // not open a second page.
    EXPECT_THAT(PrintEscapes(run), ElementsAre("print start \"Drucken\"", "print newframe", "print end"));
    // What went where is told; the collection stays open.
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "information");
    EXPECT_EQ(run.boxes[0].caption, "Information (Datei)");
    EXPECT_EQ(run.boxes[0].text, Printed("1 Datensatz", "wurde"));
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(), kOpenCaption);
}

TEST_F(PrintTest, EveryLineStandsInsideMarginsOfFifteenMillimetresOnAnA4Page) {
    MakeCollection("LISTE", NumberedStamps(150));
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, AllColumns()));
    const std::vector<PrintedLine> lines = PrintedLines(run);
    // The header and footer lines come on top of the 150 records. The assertion also guards
    // lines.back() below against an empty list.
    ASSERT_GT(lines.size(), 150u);
    // A4 is 297 mm high, which is 3508 dots at 300 dots per inch.
    constexpr int kPageHeight = 3508;
    for (const PrintedLine& line : lines) {
        // 15 mm are 177.2 dots, so a margin of 178 is the smallest whole number that does not fall
        // short of it.
        EXPECT_EQ(line.x, kMargin) << line;
        EXPECT_GE(line.y, kMargin) << line;
        EXPECT_LE(line.y + kLineHeight, kPageHeight - kMargin) << line;
    }
    EXPECT_GT(lines.back().page, 1) << "the records fill more than a page";
}

TEST_F(PrintTest, WithNoColumnTickedItAsksForOneAndPrintsNothing) {
    MakeCollection("LISTE", NumberedStamps(7));
    // The extra script runs after the refused first try: it reports the focused control, ticks the
    // first column and presses the print button again in the same dialog.
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {}, "focused\ncheck 1100 1\nclick 1108\n"));
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].kind, "error");
    EXPECT_EQ(run.boxes[0].caption, "Fehler (Eingabe)");
    EXPECT_EQ(run.boxes[0].text, "Kreuzen Sie mindestens ein Datenfeld an.");
    EXPECT_THAT(LinesStartingWith(run, "focus "), ElementsAre("focus EXPORTWAHL 1100"));
    // The dialog stayed open: the second try printed.
    EXPECT_EQ(run.boxes[1].text, Printed("7 Datensätze", "wurden"));
    EXPECT_EQ(PrintEscapes(run).front(), "print start \"Drucken\"");
}

// With no records the rule under the heading is followed directly by the footer's own rule, so the
// page has 3 + 5 = 8 lines. Zero takes the plural "Datensätze".
TEST_F(PrintTest, AnEmptyCollectionGivesOnePageWithItsHeaderAndZeroTotals) {
    MakeCollection("LISTE", {});
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, AllColumns()));
    EXPECT_THAT(PrintedLines(run),
                ElementsAre(Line(1, 1, Header(1)), Line(1, 2, kHeading), Line(1, 3, kUnderline),
                            Line(1, 4, kUnderline), Line(1, 5, "Summe: 0 Datensätze, Menge 0"),
                            Line(1, 6, "Katalogwert 0,00, Marktwert 0,00"),
                            Line(1, 7, "Einkaufswert 0,00, Verkaufswert 0,00"), Line(1, 8, kPrintedOn)));
    EXPECT_THAT(PrintEscapes(run), ElementsAre("print start \"Drucken\"", "print newframe", "print end"));
    EXPECT_THAT(run.boxes.size(), 1u);
}

TEST_F(PrintTest, AFullPageIsFollowedByAPageWithTheFooterUnderItsHeader) {
    MakeCollection("LISTE", NumberedStamps(5));
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}), kFiveRecordPage);
    const std::vector<PrintedLine> lines = PrintedLines(run);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[7], Line(1, 8, "5     "));
    EXPECT_EQ(lines[8], Line(2, 1, Header(2)));
    // The footer's rule is as wide as the ticked columns; Kat-Nr alone takes six characters.
    EXPECT_EQ(lines[11], Line(2, 4, "------"));
    // The totals cover the records of page 1 although they are printed on page 2, so a page break
    // must not reset them.
    EXPECT_EQ(lines[12], Line(2, 5, "Summe: 5 Datensätze, Menge 10"));
    EXPECT_EQ(lines[13], Line(2, 6, "Katalogwert 10,00, Marktwert 6,00"));
    EXPECT_EQ(lines[14], Line(2, 7, "Einkaufswert 20,00, Verkaufswert 30,00"));
    EXPECT_THAT(PrintEscapes(run),
                ElementsAre("print start \"Drucken\"", "print newframe", "print newframe", "print end"));
}

// Nine lines hold the header (3), one record and the footer (5). A second record would need 3 + 2
// + 5 = 10 lines, so from there on the footer's last line must be on page 2.
TEST_F(PrintTest, AFooterThatDoesNotFitUnderTheRecordsGoesOnTheNextPage) {
    const struct {
        int records;
        int footer_page;
    } cases[] = {{1, 1}, {2, 2}, {4, 2}};
    for (const auto& c : cases) {
        // Each round builds LISTE anew, so the collection and index of the round before must go
        // first. In the first round there is nothing to delete, which remove() reports by
        // returning false, not as an error.
        std::filesystem::remove("LISTE.ZBK");
        std::filesystem::remove("LISTE.IDX");
        MakeCollection("LISTE", NumberedStamps(c.records));
        const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}), kNineLinePage);
        const std::vector<PrintedLine> lines = PrintedLines(run);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().page, c.footer_page) << c.records;
        EXPECT_EQ(lines.back().text, kPrintedOn) << c.records;
        EXPECT_LE(lines.back().y + kLineHeight, kNineLinePage.size.page_height - kMargin) << c.records;
    }
}

TEST_F(PrintTest, RecordsGoOnNextPageUnderANewHeaderInCatalogueNumberOrder) {
    // Swapping the ends stores the numbers as 6, 2, 3, 4, 5, 1. A printout in stored order would
    // start with 6 and fail at lines[3].
    std::vector<Stamp> stamps = NumberedStamps(6);
    std::swap(stamps.front(), stamps.back());
    MakeCollection("LISTE", stamps);
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0, 1}), kFiveRecordPage);
    const std::vector<PrintedLine> lines = PrintedLines(run);
    // The footer's five lines do not fit under the sixth record.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[3], Line(1, 4, "1      K1     "));
    EXPECT_EQ(lines[7], Line(1, 8, "5      K5     "));
    EXPECT_EQ(lines[8], Line(2, 1, Header(2)));
    EXPECT_EQ(lines[9], Line(2, 2, "Kat-Nr Kennung"));
    EXPECT_EQ(lines[11], Line(2, 4, "6      K6     "));
    EXPECT_EQ(lines[12], Line(3, 1, Header(3)));
    EXPECT_EQ(lines[15], Line(3, 4, "--------------"));
}

// 1000 x 1.234,50 + 234 x 1 = 1.234.734,00. Without an Erhaltung the market value equals the
// catalogue value. The second record has no purchase or sale price and adds nothing to those
// totals, which stay at 1000 x 0,50 and 1000 x 7.
TEST_F(PrintTest, TheFooterNamesTheOwnerAndGroupsTheThousandsOfItsTotals) {
    // The surname is stored with ü as the single byte FC, while the printed line is expected in
    // UTF-8, so the footer also tests the conversion.
    OwnerDataBlock owner = stamp_collections::Owner("Europa", "M\xFCller", '0');
    std::strcpy(owner.vorname, "Anna");
    stamp_collections::MakeList(
        "LISTE", owner, {{1, "", "", "1000", "", "1234.50", ".5", "7"}, {2, "", "", "234", "", "1", "", ""}});
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}));
    const std::vector<PrintedLine> lines = PrintedLines(run);
    // The totals are addressed from the end of the list; with fewer than four lines the unsigned
    // subtraction below would wrap around.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4].text, "Summe: 2 Datensätze, Menge 1.234");
    EXPECT_EQ(lines[lines.size() - 3].text, "Katalogwert 1.234.734,00, Marktwert 1.234.734,00");
    EXPECT_EQ(lines[lines.size() - 2].text, "Einkaufswert 500,00, Verkaufswert 7.000,00");
    EXPECT_EQ(lines.back().text, "Anna Müller, gedruckt am 05.03.1994");
}

// "58" prints the symbol of code 5, since only the first character counts. An empty field and the
// code 9, which has no symbol, leave the column blank but keep its width.
TEST_F(PrintTest, ErhaltungColumnShowsTheTablesSymbolByTheFirstCharacter) {
    MakeCollection("LISTE", {{1, "", "3", "", "", "", "", ""},
                             {2, "", "", "", "", "", "", ""},
                             {3, "", "58", "", "", "", "", ""},
                             {4, "", "9", "", "", "", "", ""}});
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {2, 3}));
    std::vector<std::string> data;
    for (const PrintedLine& line : PrintedLines(run))
        if (line.y > Line(1, 3, "").y && line.y < Line(1, 8, "").y) data.push_back(line.text);
    EXPECT_THAT(data, ElementsAre(" o                 ", "                   ", " Briefst\u00FCck        ",
                                  "                   "));
}

TEST_F(PrintTest, CancellingInTheAbortDialogStopsWithoutEndingTheDocument) {
    MakeCollection("LISTE", NumberedStamps(12));
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}, "click 2\n"), kFiveRecordPage);
    EXPECT_EQ(run.exit_code, 0);
    // The eight lines are the full first page. The cancel takes effect before that page is
    // finished, so no "print newframe" appears and the document ends with an abort.
    EXPECT_EQ(PrintedLines(run).size(), 8u);
    EXPECT_THAT(PrintEscapes(run), ElementsAre("print start \"Drucken\"", "print abort"));
    EXPECT_THAT(run.boxes, IsEmpty());
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(), kOpenCaption);
}

TEST_F(PrintTest, WithoutAPrinterTheFileIsNamedInTheErrorAndNothingIsPrinted) {
    MakeCollection("LISTE", NumberedStamps(1));
    struct Case {
        const char* entry;
        bool available;
    };
    // No device entry at all and an entry whose printer cannot be reached must lead to the same
    // message.
    for (const Case& c : {Case{"", true}, Case{"Laser,CUPS,Laser", false}}) {
        SetDeviceEntry(scratch_, c.entry);
        const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}), PrinterSetting{{}, c.available});
        ASSERT_EQ(run.boxes.size(), 1u) << c.entry;
        EXPECT_EQ(run.boxes[0].kind, "error");
        EXPECT_EQ(run.boxes[0].caption, "");
        EXPECT_EQ(run.boxes[0].text, "Fehler beim Drucken von " + (Here() / "LISTE.ZBK").string() +
                                         ":\nEs ist kein Drucker erreichbar.");
        EXPECT_THAT(LinesStartingWith(run, "print "), IsEmpty());
        EXPECT_EQ(LinesStartingWith(run, "caption ").back(), kOpenCaption);
    }
}

TEST_F(PrintTest, APdfPrintoutNamesTheFileItWentInto) {
    MakeCollection("LISTE", NumberedStamps(2));
    // The third field of the entry is the output file, and the closing box must name it in place
    // of the printer.
    SetDeviceEntry(scratch_, "PDF,PDF," + (Here() / "liste.pdf").string());
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}));
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "2 Datensätze aus " + (Here() / "LISTE.ZBK").string() +
                                     " wurden gedruckt.\nAusgabe: PDF-Datei " +
                                     (Here() / "liste.pdf").string());
}

TEST_F(PrintTest, AbbrechenEscapeAndHilfePrintNothing) {
    MakeCollection("LISTE", NumberedStamps(1));
    for (const char* leave : {"click 1109\n", "key ESCAPE\n"}) {
        // The column is ticked before leaving, so a missing selection cannot be the reason that
        // nothing prints. Click 1110 opens the help first, and the dialog must survive that to be
        // left by the button or the key.
        const ProgramRun run =
            RunWithPrinter(std::string("menu 161\ntype 101 \"LISTE\"\nclick 1\ncheck 1100 1\nclick 1110\n") +
                           leave + "caption\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_THAT(LinesStartingWith(run, "print "), IsEmpty());
        EXPECT_THAT(LinesStartingWith(run, "help "), ElementsAre("help 9500"));
        EXPECT_THAT(LinesStartingWith(run, "end EXPORTWAHL"), ElementsAre("end EXPORTWAHL 0"));
        EXPECT_EQ(LinesStartingWith(run, "caption ").back(), kOpenCaption);
    }
}

TEST_F(PrintTest, ALockedRecordEndsThePrintoutUnfinishedAndSaysWhereItStopped) {
    MakeCollection("LISTE", NumberedStamps(600));
    // The index counts from 0: record 299 is the 300th, so 299 records are printed before the lock
    // is met.
    testing_program::DamageRecord("LISTE", 299, testing_program::RecordDamage::kLockBit);
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}));
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
    EXPECT_EQ(run.boxes[0].text, "Datensatz ist gesperrt");
    EXPECT_EQ(run.boxes[1].kind, "error");
    EXPECT_EQ(run.boxes[1].caption, "");
    EXPECT_EQ(
        run.boxes[1].text,
        "Der Druck wurde nach 299 von 600 Sätzen abgebrochen.\nDie unvollständige Liste wurde verworfen.");
    // The backend keeps the lines it was given even when the document is aborted, which shows how
    // far the printout came.
    const std::vector<PrintedLine> lines = PrintedLines(run);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "299   ");
    const std::vector<std::string> escapes = PrintEscapes(run);
    EXPECT_EQ(escapes.back(), "print abort");
    EXPECT_THAT(escapes, testing::Not(testing::Contains("print end")));
}

}  // namespace
}  // namespace output_testing
