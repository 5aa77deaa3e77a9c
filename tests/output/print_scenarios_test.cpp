// Druck/Export, Drucken as a collector uses it: the real program on the
// scripted backend, whose printer records every escape and line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/output/output_fixture.h"

namespace output_testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;

constexpr int kPrint = 161;
constexpr int kLineHeight = 50;
// 10 lines of 50 dots: 9 lines a page, of which lines 1-8 are used, so a
// page holds its three header lines and five records.
constexpr PrinterSetting kFiveRecordPage{{500, kLineHeight, 0}};

const std::string kHeading = "Kat-Nr Kennung Erhaltung  Menge   KAT-Preis EK-Preis  VK-Preis  Kennz.";
const std::string kUnderline(70, '-');

class PrintTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        SetDeviceEntry(scratch_, "Laser,CUPS,Laser");
    }
    std::string Header(int page) const {
        char header[256];
        std::snprintf(header, sizeof header, "Datei: %-49s Seite: %d", (Here() / "LISTE.ZBK").c_str(), page);
        return header;
    }
    static int Y(int line) { return line * kLineHeight; }
};

TEST_F(PrintTest, AllEightColumnsMakeSeventyCharacterLinesUnderThePageHeader) {
    MakeCollection("LISTE", {{123, "Michel", "3", "5", "T", "12.50", "8.00", "10.00"}});
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, AllColumns()));
    EXPECT_EQ(run.exit_code, 0);
    const std::string data = "123    Michel  o                5     12,50      8,00     10,00 T     ";
    EXPECT_THAT(PrintedLines(run),
                ElementsAre(PrintedLine{1, Y(1), Header(1)}, PrintedLine{1, Y(2), kHeading},
                            PrintedLine{1, Y(3), kUnderline}, PrintedLine{1, Y(4), data}));
    for (const std::string& line : {data, kHeading, kUnderline}) EXPECT_EQ(line.size(), 70u);
    EXPECT_THAT(PrintEscapes(run), ElementsAre("print start \"Drucken\"", "print newframe", "print end"));
    EXPECT_THAT(run.boxes, IsEmpty());
    // The collection is closed again afterwards.
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"VELMARO\"");
}

TEST_F(PrintTest, WithNoColumnEveryPageHasItsHeaderAndTheOtherLinesStayEmpty) {
    MakeCollection("LISTE", NumberedStamps(7));
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {}), kFiveRecordPage);
    EXPECT_THAT(PrintedLines(run),
                ElementsAre(PrintedLine{1, Y(1), Header(1)}, PrintedLine{2, Y(1), Header(2)}));
    EXPECT_THAT(PrintEscapes(run),
                ElementsAre("print start \"Drucken\"", "print newframe", "print newframe", "print end"));
}

TEST_F(PrintTest, AnEmptyCollectionGivesOneEmptyPage) {
    MakeCollection("LISTE", {});
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, AllColumns()));
    EXPECT_THAT(PrintedLines(run), IsEmpty());
    EXPECT_THAT(PrintEscapes(run), ElementsAre("print start \"Drucken\"", "print newframe", "print end"));
}

TEST_F(PrintTest, AFullPageIsFollowedByAnEmptyOne) {
    MakeCollection("LISTE", NumberedStamps(5));
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}), kFiveRecordPage);
    const std::vector<PrintedLine> lines = PrintedLines(run);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.back(), (PrintedLine{1, Y(8), "5     "}));
    EXPECT_THAT(PrintEscapes(run),
                ElementsAre("print start \"Drucken\"", "print newframe", "print newframe", "print end"));
}

TEST_F(PrintTest, RecordsGoOnNextPageUnderANewHeaderInCatalogueNumberOrder) {
    std::vector<Stamp> stamps = NumberedStamps(6);
    std::swap(stamps.front(), stamps.back());
    MakeCollection("LISTE", stamps);
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0, 1}), kFiveRecordPage);
    const std::vector<PrintedLine> lines = PrintedLines(run);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[3], (PrintedLine{1, Y(4), "1      K1     "}));
    EXPECT_EQ(lines[7], (PrintedLine{1, Y(8), "5      K5     "}));
    EXPECT_EQ(lines[8], (PrintedLine{2, Y(1), Header(2)}));
    EXPECT_EQ(lines[9], (PrintedLine{2, Y(2), "Kat-Nr Kennung"}));
    EXPECT_EQ(lines[11], (PrintedLine{2, Y(4), "6      K6     "}));
}

TEST_F(PrintTest, ErhaltungColumnShowsTheConditionByItsFirstCharacter) {
    MakeCollection("LISTE", {{1, "", "3", "", "", "", "", ""},
                             {2, "", "", "", "", "", "", ""},
                             {3, "", "58", "", "", "", "", ""},
                             {4, "", "9", "", "", "", "", ""}});
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {2, 3}));
    std::vector<std::string> data;
    for (const PrintedLine& line : PrintedLines(run))
        if (line.y > Y(3)) data.push_back(line.text);
    EXPECT_THAT(data, ElementsAre(" o                 ", "                   ", " Briefst\u00FCck        ",
                                  "                   "));
}

TEST_F(PrintTest, CancellingInTheAbortDialogStopsWithoutEndingTheDocument) {
    MakeCollection("LISTE", NumberedStamps(12));
    const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}, "click 2\n"), kFiveRecordPage);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(PrintedLines(run).size(), 8u);
    EXPECT_THAT(PrintEscapes(run), ElementsAre("print start \"Drucken\"", "print abort"));
    EXPECT_THAT(run.boxes, IsEmpty());
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"VELMARO\"");
}

TEST_F(PrintTest, WithoutAPrinterTheFileIsNamedInTheErrorAndNothingIsPrinted) {
    MakeCollection("LISTE", NumberedStamps(1));
    struct Case {
        const char* entry;
        bool available;
    };
    for (const Case& c : {Case{"", true}, Case{"Laser,CUPS,Laser", false}}) {
        SetDeviceEntry(scratch_, c.entry);
        const ProgramRun run = RunWithPrinter(OutputScript(kPrint, {0}), PrinterSetting{{}, c.available});
        ASSERT_EQ(run.boxes.size(), 1u) << c.entry;
        EXPECT_EQ(run.boxes[0].kind, "error");
        EXPECT_EQ(run.boxes[0].caption, "");
        EXPECT_EQ(run.boxes[0].text, "Fehler beim Drucken von " + (Here() / "LISTE.ZBK").string() +
                                         ":\nEs ist kein Drucker erreichbar.");
        EXPECT_THAT(LinesStartingWith(run, "print "), IsEmpty());
        EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"VELMARO\"");
    }
}

TEST_F(PrintTest, AbbrechenAndHilfePrintNothing) {
    MakeCollection("LISTE", NumberedStamps(1));
    const ProgramRun run = RunWithPrinter(
        "menu 161\ntype 101 \"LISTE\"\nclick 1\ncheck 1100 1\nclick 1110\nclick 1109\ncaption\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(run, "print "), IsEmpty());
    EXPECT_THAT(LinesStartingWith(run, "help "), ElementsAre("help 9500"));
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"VELMARO\"");
}

TEST_F(PrintTest, ALockedRecordEndsThePrintoutUnfinishedAndSaysWhereItStopped) {
    MakeCollection("LISTE", NumberedStamps(600));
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
    const std::vector<PrintedLine> lines = PrintedLines(run);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "299   ");
    const std::vector<std::string> escapes = PrintEscapes(run);
    EXPECT_EQ(escapes.back(), "print abort");
    EXPECT_THAT(escapes, testing::Not(testing::Contains("print end")));
}

}  // namespace
}  // namespace output_testing
