// Druck/Export, CSV-Export and CSV-Import as a collector uses them: the real
// program on the scripted backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/output/output_fixture.h"

namespace output_testing {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;

// Each test lays out a collection or a CSV file in the scratch folder, runs the program with a
// script of menu choices, typed names and clicks, and then compares the message boxes and the
// bytes on disk. Menu 163 leads to the export and menu 164 to the import, which needs a collection
// opened beforehand by the steps in this constant. Runs within one test share the folder, so a
// later run meets the files an earlier one left.
constexpr char kOpen[] = "menu 112\ntype 101 \"LISTE\"\nclick 1\n";

class CsvExchangeTest : public OutputTest {};

TEST_F(CsvExchangeTest, TheExportWritesTheChosenFormBesideTheCollectionAndSaysSo) {
    MakeCollection("LISTE", {{5, "a;b", "3", "2", "GV", "12.50", ".00", "3.5"}});
    const ProgramRun german = RunWithPrinter("menu 163\ntype 101 \"LISTE\"\nclick 1\nclick 1303\n");
    EXPECT_THAT(LinesStartingWith(german, "box "),
                ElementsAre("box information \"Information (Datei)\" \"1 Eintrag wurde nach " +
                            Here().string() + "/LISTE.csv geschrieben.\" -> ok"));
    // The German form starts with a UTF-8 byte order mark, separates with semicolons and ends
    // lines with CR LF. Prices get a decimal comma, so 12.50 becomes 12,50, and a;b is quoted
    // because it contains the separator. Erhaltung code 3 is written as o.
    EXPECT_EQ(
        FileBytes(Here() / "LISTE.csv"),
        "\xEF\xBB\xBF"
        "Katalognummer;Kennung;Erhaltung;Menge;Katalogpreis;Einkaufspreis;Verkaufspreis;Kennzeichen;Bild\r\n"
        "5;\"a;b\";o;2;12,50;,00;3,5;GV;\r\n");

    const ProgramRun international =
        RunWithPrinter("menu 163\ntype 101 \"LISTE\"\nclick 1\nclick 1302\nclick 1303\n");
    // The extra click on 1302 gives the other form over the same file name: no mark, commas, LF
    // and decimal points. Here a;b needs no quotes.
    EXPECT_EQ(
        FileBytes(Here() / "LISTE.csv"),
        "Katalognummer,Kennung,Erhaltung,Menge,Katalogpreis,Einkaufspreis,Verkaufspreis,Kennzeichen,Bild\n"
        "5,a;b,o,2,12.50,.00,3.5,GV,\n");
}

TEST_F(CsvExchangeTest, TheExportDialogsHilfeShowsTheExchangePageAndWritesNothing) {
    MakeCollection("LISTE", {{5, "a", "3", "2", "GV", "12.50", ".00", "3.5"}});
    const ProgramRun run = RunWithPrinter("menu 163\ntype 101 \"LISTE\"\nclick 1\nclick 1305\nclick 1304\n");
    EXPECT_THAT(LinesStartingWith(run, "help "), ElementsAre("help 9510"));
    EXPECT_FALSE(fs::exists(Here() / "LISTE.csv"));
}

TEST_F(CsvExchangeTest, TheImportShowsWhatIsWrongAndTakesTheGoodRowsOnlyOnYes) {
    MakeCollection("LISTE", {{1, "alt", "", "", "", ".00", ".00", ".00"}});
    std::ofstream(Here() / "NEU.csv", std::ios::binary)
        << "Katalognummer;Kennung;Katalogpreis\n7;Adler;1,50\nx;kaputt;2\n";
    // The first answer refuses the good rows and the second accepts the file of rejected rows, so
    // the two decisions are shown to be independent.
    const ProgramRun declined = RunWithPrinter(
        std::string(kOpen) + "menu 164\ntype 101 \"NEU.csv\"\nanswer no\nanswer yes\nclick 1\n");
    const std::vector<std::string> boxes = LinesStartingWith(declined, "box ");
    ASSERT_EQ(boxes.size(), 3u);
    // The literal is split because the b that follows is itself a hex digit and would be read as
    // part of the escape.
    EXPECT_THAT(boxes[0], HasSubstr("1 Zeile kann \xC3\xBC"
                                    "bernommen werden, 1 ist fehlerhaft."));
    EXPECT_THAT(boxes[0],
                HasSubstr("Zeile 3, Katalognummer: Die Katalognummer besteht nicht nur aus Ziffern"));
    EXPECT_EQ(stamp_collections::RecordsOf((Here() / "LISTE").string()).size(), 1u) << "Nein takes nothing";
    EXPECT_THAT(boxes[1],
                HasSubstr("Sollen die fehlerhaften Zeilen nach " + Here().string() + "/NEU-fehler.csv"));
    // The rejected row keeps its text under a copy of the heading, but the lines now end with CR
    // LF although the source had LF.
    EXPECT_EQ(FileBytes(Here() / "NEU-fehler.csv"), "Katalognummer;Kennung;Katalogpreis\r\nx;kaputt;2\r\n")
        << "the rejected row as the file had it, to mend";

    const ProgramRun taken =
        RunWithPrinter(std::string(kOpen) + "menu 164\ntype 101 \"NEU.csv\"\nanswer yes\nclick 1\n");
    const std::vector<std::string> taken_boxes = LinesStartingWith(taken, "box ");
    ASSERT_EQ(taken_boxes.size(), 3u) << "question, count, and the offer of the rejected rows";
    EXPECT_THAT(taken_boxes[1], HasSubstr("1 Eintrag wurde \xC3\xBC"
                                          "bernommen."));
    // The refused run stored nothing, so this one adds exactly one record to the first. The price
    // 1,50 from the file is stored as 1.50.
    const std::vector<Stamp> stored = stamp_collections::RecordsOf((Here() / "LISTE").string());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].katalognummer, 7u);
    EXPECT_EQ(stored[1].kennung, "Adler");
    EXPECT_EQ(stored[1].katalogpreis, "1.50");
}

TEST_F(CsvExchangeTest, TheImportNeedsAnOpenOwnStockList) {
    std::ofstream(Here() / "NEU.csv", std::ios::binary) << "Katalognummer\n7\n";
    // The script opens no collection, so the import has nowhere to put rows and has to say so.
    const ProgramRun none = RunWithPrinter("menu 164\n");
    EXPECT_THAT(LinesStartingWith(none, "box ").back(), HasSubstr("Es wurde noch keine ZBK-Datei ge\xC3\xB6"
                                                                  "ffnet."));
}

}  // namespace
}  // namespace output_testing
