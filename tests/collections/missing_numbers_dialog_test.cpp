// Fehlende Nummern as a collector uses it: the gaps of a range, the doubles,
// and the search list made of the gaps, read back from its file and held
// against the gaps worked out here without the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/host_conditions.h"
#include "tests/records/record_program_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace {

using stamp_collections::Stamp;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;

using MissingNumbersDialogTest = record_program_testing::RecordProgramTest;

// Gives the condition to an entry that otherwise has just its number, so the tests control the two
// values on which gaps and doubles depend.
Stamp Held(uint32_t number, const char* erhaltung) {
    Stamp stamp = record_program_testing::NumberOnlyEntry(number);
    stamp.erhaltung = erhaltung;
    return stamp;
}

// The numbers von to bis that no stamp holds in a counted condition.
std::vector<uint32_t> Gaps(const std::vector<Stamp>& held, uint32_t von, uint32_t bis,
                           const std::string& counted) {
    // A number is present as soon as one of its stamps has a counted condition, and doubles fold
    // into one entry. With counted "0", number 3 held as "0" and "3" is present, while number 2
    // held as "3" is a gap.
    std::set<uint32_t> present;
    for (const Stamp& s : held)
        if (counted.find(s.erhaltung) != std::string::npos) present.insert(s.katalognummer);
    std::vector<uint32_t> gaps;
    // The counter is wider than the numbers. With 32 bits it would wrap round to 0 at the largest
    // possible bis, and the loop would not end.
    for (uint64_t n = von; n <= bis; ++n)
        if (present.count(static_cast<uint32_t>(n)) == 0) gaps.push_back(static_cast<uint32_t>(n));
    return gaps;
}

// Fills von and bis and unticks the conditions that do not count as held.
std::string RangeScript(uint32_t von, uint32_t bis, const std::string& counted = "012345678") {
    std::string script =
        "menu 126\ntype 701 \"" + std::to_string(von) + "\"\ntype 703 \"" + std::to_string(bis) + "\"\n";
    // The check boxes for the conditions 0 to 8 have the ids 710 to 718, so leaving out '3'
    // unticks 713. Nothing is ticked here: the counted conditions rely on their boxes being ticked
    // when the dialog opens.
    for (char digit = '0'; digit <= '8'; ++digit)
        if (counted.find(digit) == std::string::npos)
            script += "check " + std::to_string(710 + (digit - '0')) + " 0\n";
    return script;
}

TEST_F(MissingNumbersDialogTest, TheSearchListHoldsExactlyTheGapsOfTheRange) {
    // The expected lines are written out by hand, because Gaps gives single numbers while the
    // dialog joins neighbours: 5 to 9 becomes "5 - 9", whereas 11 and 13 stay apart.
    const struct Case {
        const char* name;
        std::vector<Stamp> held;
        uint32_t von, bis;
        std::string counted;
        std::vector<std::string> listed;
    } cases[] = {
        {"all missing", {}, 5, 9, "012345678", {"5 - 9"}},
        {"the range's edges held",
         {Held(10, "0"), Held(14, "3"), Held(12, "1")},
         10,
         14,
         "012345678",
         {"11", "13"}},
        {"beyond the largest number", {Held(1, "0"), Held(2, "0")}, 5, 8, "012345678", {"5 - 8"}},
        {"only mint counts as held",
         {Held(1, "0"), Held(2, "3"), Held(3, "0"), Held(3, "3"), Held(4, "3")},
         1,
         4,
         "0",
         {"2", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"SUCHE.ZBK", "SUCHE.IDX", "BESTAND.ZBK", "BESTAND.IDX"})
            std::filesystem::remove(file);
        // Clears this folder along with the files of the previous case, so that each case starts
        // from its own collection alone.
        std::filesystem::remove_all("Sicherungen");
        MakeCollection(c.held);
        // Button 720 lists the gaps, and the dumps have to follow it to print the count in 722 and
        // the lines in 723. The wanted condition and the file name are typed before 732 makes the
        // list; 733 leaves the dialog.
        const ProgramRun run =
            Run(RangeScript(c.von, c.bis, c.counted) +
                "click 720\ndump 722\ndump 723\nclick 727\ntype 729 \"1\"\ntype 731 \"SUCHE\"\n"
                "click 732\nclick 733\n");
        const std::vector<uint32_t> gaps = Gaps(c.held, c.von, c.bis, c.counted);
        std::vector<std::string> listed;
        // Dumped lines stand indented and in quotes. Skipping three characters and taking four
        // fewer than the length removes the two blanks and both quotes: of the nine characters
        // around "5 - 9", the five in the middle remain.
        for (const std::string& line : LinesStartingWith(run, "  \""))
            listed.push_back(line.substr(3, line.size() - 4));
        EXPECT_EQ(listed, c.listed);
        const std::string count = std::to_string(gaps.size());
        EXPECT_THAT(LinesStartingWith(run, "text 722 "),
                    ElementsAre("text 722 \"" + count +
                                (gaps.size() == 1 ? " Nummer fehlt\"" : " Nummern fehlen\"")));
        EXPECT_THAT(LinesStartingWith(run, "box "),
                    ElementsAre("box information \"Hinweis\" \"" + count + " Sätze übertragen.\" -> ok"));

        // The list read back: one entry per gap, wanted in condition 1, as a
        // search list to buy with the collection's owner.
        std::vector<Stamp> expected;
        for (const uint32_t gap : gaps) expected.push_back(Stamp{gap, "", "1", " ", " ", "", "", "", "\xF8"});
        EXPECT_EQ(stamp_collections::RecordsOf("SUCHE"), expected);
        const OwnerDataBlock owner = stamp_collections::OwnerOf("SUCHE");
        EXPECT_EQ(owner.list_kind, '4');
        EXPECT_STREQ(owner.nachname, "Meier");
        // Stored gives the stamps by number, while the cases hold them as entered, such as 10, 14,
        // 12. The sort has to be stable because it compares numbers alone: the two stamps of
        // number 3 must stay in the order entered.
        std::vector<Stamp> by_number = c.held;
        std::stable_sort(by_number.begin(), by_number.end(),
                         [](const Stamp& a, const Stamp& b) { return a.katalognummer < b.katalognummer; });
        EXPECT_EQ(Stored(), by_number) << "the collection itself is left as it was";
    }
}

TEST_F(MissingNumbersDialogTest, NothingMissingMakesNoListAndDoublesAreListedWithTheirCondition) {
    // Doubles are counted per number and condition: number 1 has "0" twice and "1" once, which
    // gives 2, and number 3 has "5" three times. Number 9 is also held twice but lies outside the
    // range 1 to 3, so two numbers are reported.
    MakeCollection({Held(1, "0"), Held(1, "0"), Held(1, "1"), Held(2, "3"), Held(3, "5"), Held(3, "5"),
                    Held(3, "5"), Held(9, "0"), Held(9, "0")});
    // Asks for the search list while no gap exists, which brings the refusal, and then goes on to
    // the doubles with 721. Control 723 is dumped after that click, so the lines checked below
    // belong to the doubles.
    const ProgramRun run =
        Run(RangeScript(1, 3) +
            "click 720\ndump 722\ntype 731 \"SUCHE\"\nclick 732\nclick 721\ndump 722\ndump 723\n"
            "click 733\n");
    EXPECT_THAT(
        LinesStartingWith(run, "text 722 "),
        ElementsAre("text 722 \"0 Nummern fehlen\"", "text 722 \"2 Nummern sind mehrfach vorhanden\""));
    EXPECT_THAT(
        LinesStartingWith(run, "box "),
        ElementsAre("box error \"Hinweis\" \"Es fehlt keine Nummer: Die Suchliste bliebe leer.\" -> ok"));
    EXPECT_THAT(LinesStartingWith(run, "  \""),
                ElementsAre("  \"1\\t**\\t2-mal\"", "  \"3\\tBriefstück\\t3-mal\""));
    EXPECT_FALSE(std::filesystem::exists("SUCHE.ZBK"));
}

TEST_F(MissingNumbersDialogTest, InputTheRunCannotUseIsRefusedWithItsReasonAndWritesNothing) {
    MakeCollection({Held(1, "0")});
    const std::string range_error =
        "Die Katalognummern liegen nicht im gültigen Bereich.\\nGeben Sie bei „von“ und „bis“ Nummern ab 1 "
        "ein; "
        "„bis“ darf nicht kleiner sein als „von“.";
    // Each box text starts inside the line, at the caption, and runs over the quotes into the
    // message; the check adds the start and the end. The range 1 to 1000001 is one number more
    // than the permitted 1.000.000.
    const struct Case {
        const char* name;
        std::string script;
        std::string box;
    } cases[] = {
        {"bis below von", RangeScript(5, 4) + "click 720\n", "Fehler (Eingabe)\" \"" + range_error},
        {"letters", "menu 126\ntype 701 \"1a\"\ntype 703 \"5\"\nclick 720\n",
         "Fehler (Eingabe)\" \"" + range_error},
        {"no condition", RangeScript(1, 5, "") + "click 720\n",
         "Fehler (Eingabe)\" \"Kreuzen Sie mindestens eine Erhaltungsart an."},
        {"a range too wide to list", RangeScript(1, 1000001) + "click 720\n",
         "Fehler (Eingabe)\" \"Der Bereich darf höchstens 1.000.000 Nummern umfassen."},
        {"a wanted condition that is none",
         RangeScript(1, 5) + "type 729 \"9\"\ntype 731 \"SUCHE\"\nclick 732\n",
         "Fehler (Eingabe)\" \"Eingabefehler im Feld \\\"gesuchte Erhaltung\\\".\\nVerwenden Sie nur die "
         "Ziffern 0 "
         "bis 8 (die Kennziffern der Erhaltung)."},
        {"no name", RangeScript(1, 5) + "click 732\n",
         "Fehler (Dateiname)\" \"Bitte geben Sie einen gültigen Dateinamen ein."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Run(c.script + "click 733\n");
        EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre("box error \"" + c.box + "\" -> ok"));
        // The dialog has to survive the refusal: it ends with the click on 733 that is added to
        // each script, and ends once.
        EXPECT_THAT(LinesStartingWith(run, "end "), ElementsAre("end DlgOpenBox 1", "end FEHLNUMMERN 0"));
        EXPECT_FALSE(std::filesystem::exists("SUCHE.ZBK"));
    }
}

TEST_F(MissingNumbersDialogTest, AnotherListIsNeverOverwrittenAndOneOfTheKindIsReplacedWhenAskedTo) {
    MakeCollection({Held(2, "0")});
    // Holds number 77, which lies outside the range asked for below. If the list were filled
    // without being emptied first, 77 would still be among its numbers.
    stamp_collections::MakeList("TAUSCH", stamp_collections::Owner("Europa", "Meier", '3'), {Held(77, "1")});
    // The collection itself is an own stock list: it is refused. The
    // exchange list of the same kind is emptied and filled anew.
    const ProgramRun run = Run(RangeScript(1, 3) +
                               "type 731 \"BESTAND\"\nclick 732\ntype 731 \"tausch\"\nanswer yes\nclick 732\n"
                               "click 733\n");
    const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
    // Stops the test when a box is missing, since the lines below index the vector without a check
    // of their own.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0],
              "box error \"Fehler (Dateiname)\" \"Namen der Quelldatei und der Zieldatei dürfen nicht "
              "übereinstimmen.\" -> ok");
    EXPECT_THAT(boxes[1], testing::HasSubstr("Soll sie ersetzt werden?"));
    EXPECT_EQ(boxes[2], "box information \"Hinweis\" \"2 Sätze übertragen.\" -> ok");
    std::vector<uint32_t> numbers;
    for (const Stamp& s : stamp_collections::RecordsOf("TAUSCH")) numbers.push_back(s.katalognummer);
    // Of the range 1 to 3 the collection holds 2, so 1 and 3 remain. The name typed in small
    // letters has reached the list made as TAUSCH.
    EXPECT_THAT(numbers, ElementsAre(1u, 3u));
    EXPECT_EQ(stamp_collections::OwnerOf("TAUSCH").list_kind, '3');
    EXPECT_EQ(Stored(), (std::vector<Stamp>{Held(2, "0")}));
}

TEST_F(MissingNumbersDialogTest, AListCutShortByAFullMediumIsToldAsIncompleteWithWhatItHolds) {
    MakeCollection({Held(1, "0")});
    // Declared outside the block so that the output outlives the size limit, which ends with the
    // block and no longer applies when the files are read back.
    ProgramRun run;
    {
        // Room for the collection, not for 3000 entries of the list.
        const enginetest::FileSizeLimit limit(64 * 1024);
        run = Run(RangeScript(1, 3001) + "type 731 \"SUCHE\"\nclick 732\nclick 733\n");
    }
    // How many entries fit is not fixed here: the number is read from the file, has to lie between
    // 1 and 2999, and then has to be the very number the message gives. The range 1 to 3001 less
    // the held number 1 asks for 3000.
    const size_t held = stamp_collections::RecordsOf("SUCHE").size();
    ASSERT_GT(held, 0u);
    ASSERT_LT(held, 3000u);
    const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_THAT(boxes[0], testing::StartsWith("box error \"Dateifehler\""));
    EXPECT_EQ(boxes[1], "box error \"Fehler (Datei)\" \"Die Suchliste ist unvollständig:\\nnur " +
                            std::to_string(held) + " Sätze wurden übertragen.\" -> ok");
    EXPECT_EQ(Stored(), (std::vector<Stamp>{Held(1, "0")}));
}

}  // namespace
