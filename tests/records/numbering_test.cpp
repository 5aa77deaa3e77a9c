// Automatic numbering: the dialog AUTONUM over an open collection and the
// menu command in the real program. What a run created is read back from
// the files with the engine; a run that fails part-way must leave a
// consistent collection that holds exactly the entries it reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/host/sysfile.h"
#include "records/record_commands.h"
#include "tests/engine/host_conditions.h"
#include "tests/records/open_collection_fixture.h"
#include "tests/support/program_run.h"
#include "tools/velmaro-check/collection_check.h"

namespace record_command_testing {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Types the range, ticks the boxes of the Erhaltung digits and runs.
std::string NumberingScript(const std::string& von, const std::string& bis, const std::vector<int>& digits) {
    // The texts go in unchecked, so that a test can also type an empty or malformed number.
    std::string script = "type 350 \"" + von + "\"\ntype 351 \"" + bis + "\"\n";
    // The box of a digit has the id 352 plus that digit: {0, 3} ticks 352 and 355, and 8 ticks
    // 360, the last one before the button 361 that starts the run.
    for (int digit : digits) script += "check " + std::to_string(352 + digit) + " 1\n";
    return script + "click 361\n";
}

std::string CountText(long count) {
    // Zero takes the plural too; only a count of exactly one has its own sentence.
    if (count == 1) return "Es wurde 1 Datensatz angelegt.";
    return "Es wurden " + std::to_string(count) + " Datensätze angelegt.";
}

// The entries a run of von..bis with the boxes of `digits` creates, in order.
std::vector<EntryTexts> ExpectedEntries(long von, long bis, const std::vector<int>& digits) {
    // The digits are walked from 0 to 8 for each number, so the order of ticking has no effect:
    // 5..5 with {8, 1, 4} gives 5/1, 5/4, 5/8. A digit listed twice would give its entry twice.
    std::vector<EntryTexts> entries;
    for (long number = von; number <= bis; ++number)
        for (int digit = 0; digit < 9; ++digit)
            for (int ticked : digits)
                if (ticked == digit) entries.push_back(NumberedEntry(number, digit));
    return entries;
}

// Works on the collection that OpenCollectionTest opens in SetUp. A test runs the dialog first and
// then calls StoredEntries, which closes the collection and reads its files afresh.
class NumberingTest : public OpenCollectionTest {
protected:
    // Runs the dialog under `script`, then closes it with "abbrechen".
    static CommandRun RunDialog(const std::string& script) {
        // The dialog stays open after a run, so the closing click is added here, behind whatever
        // further actions the caller put into the script.
        return Run(script + "click 324\n", [](WindowHandle main) { RunNumberingDialog(main); });
    }

    // Whether velmaro-check finds the closed collection in order.
    bool CheckedConsistent() {
        // The collection must be closed by now, which the tests get by calling StoredEntries
        // first. The checker's report is kept in a string and shown only if the result is not
        // Consistent.
        std::ostringstream out;
        const CheckResult result = CheckCollection(DataPath(), IndexPath(), out);
        EXPECT_EQ(result, CheckResult::Consistent) << out.str();
        return result == CheckResult::Consistent;
    }
};

// --- runs over a range ------------------------------------------------------------

struct RangeCase {
    const char* name;
    // Kept as text because it is typed into the fields as it stands; first and last give the
    // numbers the dialog should read from it.
    std::string von, bis;
    std::vector<int> digits;  // in the order they are ticked
    long first, last;         // the range that results
};

// NumberingTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NumberingRangeTest : public NumberingTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(NumberingRangeTest, CreatesOneEntryPerNumberAndTickedConditionAndReportsTheCount) {
    const RangeCase& c = GetParam();
    const CommandRun run = RunDialog(NumberingScript(c.von, c.bis, c.digits));
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<EntryTexts> expected = ExpectedEntries(c.first, c.last, c.digits);
    // An ASSERT and not an EXPECT, because the lines below index the first box.
    ASSERT_EQ(run.boxes.size(), 1u) << "no confirmation per entry";
    EXPECT_EQ(run.boxes[0].kind, "information");
    EXPECT_EQ(run.boxes[0].caption, "Information (Datei)");
    EXPECT_EQ(run.boxes[0].text, CountText(static_cast<long>(expected.size())));
    EXPECT_FALSE(run.boxes[0].owner_enabled) << "the dialog is disabled while the count is shown";
    // Cursor and capture were noted after the dialog had returned, so this checks that the run
    // gave both back.
    EXPECT_EQ(run.cursor, CursorShape::kArrow);
    EXPECT_EQ(run.capture, 0u);
    // The order counts here as well: numbers ascending, and the digits ascending within a number.
    EXPECT_THAT(StoredEntries(), ElementsAreArray(expected));
}

// The first case makes 3 numbers times 2 conditions, 6 entries; the one with nine boxes makes 18.
// In the last, a field cut to five digits would read 100000 as 10000, which is below 99998, and
// the range would be refused. The case names become part of the test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ranges, NumberingRangeTest,
    testing::Values(
        RangeCase{"HundredToHundredTwoWithPostfrischAndGestempelt", "100", "102", {0, 3}, 100, 102},
        RangeCase{"OneNumberGivesOneEntryPerTickedBox", "5", "5", {8, 1, 4}, 5, 5},
        RangeCase{"OneEntryIsCountedInTheSingular", "9", "9", {6}, 9, 9},
        RangeCase{"AllNineBoxesInDigitOrder", "7", "8", {5, 0, 8, 2, 7, 1, 6, 3, 4}, 7, 8},
        RangeCase{"SixDigitNumbersAreReadWhole", "99998", "100000", {2}, 99998, 100000}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// --- refused ranges ---------------------------------------------------------------

struct RefusedCase {
    const char* name;
    std::string von, bis;
};

class NumberingRefusalTest : public NumberingTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(NumberingRefusalTest, IsRefusedWithNothingCreatedAndTheMouseGivenBack) {
    const RefusedCase& c = GetParam();
    // The Hilfe click comes after the refusal and before the closing click that RunDialog adds, so
    // the dialog must still be taking input.
    const CommandRun run = RunDialog(NumberingScript(c.von, c.bis, {0}) + "click 326\n");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "error");
    EXPECT_EQ(run.boxes[0].caption, "Fehler (Eingabe)");
    EXPECT_EQ(
        run.boxes[0].text,
        "Die Katalognummern liegen nicht im gültigen Bereich.\nGeben Sie bei „von“ und „bis“ Nummern ab 1 "
        "ein; „bis“ darf nicht kleiner sein als „von“.");
    // "Hilfe" after the refusal: the dialog takes the click, and the wait
    // cursor and the capture are gone.
    ASSERT_EQ(HelpRequests().size(), 1u);
    // The main window's procedure recorded this at the moment the help message arrived, while the
    // dialog was still open. The values in run are taken only after it has closed and could not
    // show a wait cursor left on during that time.
    EXPECT_EQ(HelpRequests()[0].code, 11);
    EXPECT_EQ(HelpRequests()[0].cursor, CursorShape::kArrow);
    EXPECT_EQ(HelpRequests()[0].capture, 0u);
    EXPECT_THAT(StoredEntries(), IsEmpty());
}

// The last two cases need the whole text to be checked: reading just the leading digits would turn
// "12ab" to "13" and "12" to "13 " into the valid range 12..13.
INSTANTIATE_TEST_SUITE_P(Ranges, NumberingRefusalTest,
                         testing::Values(RefusedCase{"VonZero", "0", "5"}, RefusedCase{"BisZero", "5", "0"},
                                         RefusedCase{"BisBelowVon", "4", "3"},
                                         RefusedCase{"VonEmpty", "", "5"}, RefusedCase{"BisEmpty", "5", ""},
                                         RefusedCase{"VonNoNumber", "abc", "5"},
                                         RefusedCase{"VonNegative", "-3", "5"},
                                         RefusedCase{"VonWithTextAfterTheDigits", "12ab", "13"},
                                         RefusedCase{"BisWithABlankAfterTheDigits", "12", "13 "}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(NumberingTest, WithNoConditionTickedItAsksForOneAndCreatesNothing) {
    // The range 1..3 is valid, so the missing condition is the only reason to refuse. "focused"
    // then writes down where the refusal left the focus: on 352, the box of digit 0.
    const CommandRun run = RunDialog(NumberingScript("1", "3", {}) + "focused\n");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "error");
    EXPECT_EQ(run.boxes[0].caption, "Fehler (Eingabe)");
    EXPECT_EQ(run.boxes[0].text, "Kreuzen Sie mindestens eine Erhaltungsart an.");
    EXPECT_THAT(run.transcript, testing::Contains("focus AUTONUM 352"));
    EXPECT_EQ(run.cursor, CursorShape::kArrow);
    EXPECT_THAT(StoredEntries(), IsEmpty());
}

// --- the dialog between runs ---------------------------------------------------------

TEST_F(NumberingTest, StaysOpenForFurtherRunsEnterRunsAgainAndEscapeEndsIt) {
    // Run is used directly because Escape, not the button, closes the dialog here. Enter repeats
    // 1..1 with box 0, which gives a second entry 1/0. Box 0 is then cleared, since ticks last
    // from run to run: left on, the final run would make four entries and not two.
    const CommandRun run = Run(NumberingScript("1", "1", {0}) + "key ENTER\ncheck 352 0\n" +
                                   NumberingScript("1", "2", {1}) + "key ESCAPE\n",
                               [](WindowHandle main) { RunNumberingDialog(main); });
    EXPECT_EQ(run.exit_code, 0);
    const std::string one = "box information \"Information (Datei)\" \"" + CountText(1) + "\" -> ok";
    EXPECT_THAT(run.transcript,
                ElementsAre("dialog AUTONUM \"Automatische Nummerierung...\"", one, one,
                            "box information \"Information (Datei)\" \"" + CountText(2) + "\" -> ok",
                            "end AUTONUM 0"));
    EXPECT_THAT(StoredEntries(), ElementsAre(NumberedEntry(1, 0), NumberedEntry(1, 0), NumberedEntry(1, 1),
                                             NumberedEntry(2, 1)));
}

TEST_F(NumberingTest, TabGoesThroughTheFieldsAndConditionsInTheOrderOfTheLayout) {
    std::string script = "focus 350\nfocused\n";
    // The first "focused" and one after each of the thirteen Tabs give fourteen ids, from 350 to
    // 326; Shift+Tab adds the fifteenth, 324 again.
    for (int step = 0; step < 13; ++step) script += "key TAB\nfocused\n";
    const CommandRun run = RunDialog(script + "key SHIFT+TAB\nfocused\n");
    std::vector<std::string> order;
    for (const std::string& line : run.transcript)
        if (line.starts_with("focus ")) order.push_back(line.substr(std::string("focus AUTONUM ").size()));
    // von, bis, the conditions down each column (their digits' order), the
    // buttons, and round again to von; Shift+Tab goes back.
    EXPECT_THAT(order, ElementsAre("350", "351", "352", "353", "354", "355", "356", "357", "358", "359",
                                   "360", "361", "324", "326", "324"));
}

TEST_F(NumberingTest, KeepsEntriesOfTheSameNumberAndConditionBesideTheNewOnes) {
    EntryTexts existing = NumberedEntry(100, 0);
    // The new entry has an empty kennung, so this text is what tells the two apart when they are
    // read back.
    existing.kennung = "alt";
    // A failed ASSERT inside Store returns only from Store; the macro makes the test stop as well.
    ASSERT_NO_FATAL_FAILURE(Store(existing));
    RunDialog(NumberingScript("100", "100", {0}));
    EXPECT_THAT(StoredEntries(), ElementsAre(existing, NumberedEntry(100, 0)));
}

// --- runs that fail part-way ----------------------------------------------------------

// The n-th write from the start of the run fails as a failing disk does.
class NumberingWriteFaultTest : public NumberingTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        // Must come before the base TearDown, which may close the collection: a fault still armed
        // could strike there. It also covers a test that an ASSERT ended early.
        SysDisarmFault();
        NumberingTest::TearDown();
    }
};

TEST_P(NumberingWriteFaultTest, StopsAtTheFailedEntryAndReportsOnlyWhatWasStored) {
    const std::vector<int> digits{0, 3};
    const CommandRun run = Run(NumberingScript("1", "40", digits) + "click 324\n", [](WindowHandle main) {
        // Armed inside the command, when the collection is already open, so that the writes made
        // by SetUp do not count towards n.
        SysArmFault(SysCall::Write, static_cast<uint64_t>(GetParam()), false);
        RunNumberingDialog(main);
    });
    // If the fault had not struck, the run would have finished normally and the checks below would
    // say nothing about a failure.
    ASSERT_TRUE(SysFaultStruck());
    // Reading back closes the collection and opens its files again, which has to happen without
    // the fault.
    SysDisarmFault();
    const std::vector<EntryTexts> stored = StoredEntries();
    const std::vector<EntryTexts> all = ExpectedEntries(1, 40, digits);
    // Strictly less, because all[stored.size()] is read further down as the entry that failed.
    ASSERT_LT(stored.size(), all.size());
    // The stored entries must be the first ones of the full list, with no gap and nothing left of
    // the failed entry.
    EXPECT_THAT(stored, ElementsAreArray(all.begin(), all.begin() + static_cast<long>(stored.size())));
    EXPECT_TRUE(CheckedConsistent());

    // Two boxes are due: first the file error itself, then the summary saying where the run
    // stopped and how many entries it made.
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
    EXPECT_EQ(run.boxes[0].text, "Ein-/Ausgabefehler des Datenträgers.");
    // The first entry that is missing is the one the run broke off at. With 3 stored, for example,
    // all[3] is number 2 with condition 3, after 1/0, 1/3 and 2/0.
    const EntryTexts& failed = all[stored.size()];
    EXPECT_EQ(run.boxes[1].kind, "error");
    EXPECT_EQ(run.boxes[1].caption, "Fehler (Datei)");
    // With nothing stored the plural applies: "Es wurden nur 0 Datensätze angelegt."
    const std::string created =
        stored.size() == 1 ? "Es wurde nur 1 Datensatz angelegt."
                           : "Es wurden nur " + std::to_string(stored.size()) + " Datensätze angelegt.";
    EXPECT_EQ(run.boxes[1].text, "Die Nummerierung wurde bei Katalognummer " + failed.katalognummer +
                                     ", Erhaltung " + failed.erhaltung + " abgebrochen.\n" + created);
    EXPECT_EQ(run.cursor, CursorShape::kArrow);
}

// The values reach from the very first write to one well into the run of 80 entries. A larger n
// must still fall within the run, or the check that the fault struck fails.
INSTANTIATE_TEST_SUITE_P(NthWrite, NumberingWriteFaultTest, testing::Values(1, 2, 3, 5, 8, 13, 40));

TEST_F(NumberingTest, ARunThatFillsTheDiskStopsThereAndLeavesTheCollectionConsistent) {
    // SetUp has opened SAMMLUNG in the scratch directory; it is closed so that the program's one
    // collection can be opened on the small file system.
    ASSERT_EQ(CloseCollection(), kDbOk);
    enginetest::ScratchMount small(root_ / "small", "64k");
    ASSERT_NO_FATAL_FAILURE(
        OpenCollection(small.mounted() ? root_ / "small" / "SAMMLUNG" : root_ / "SAMMLUNG"));
    // 400 numbers with nine conditions make 3600 entries. For 64k to run out, an entry needs to
    // take up only some 18 bytes on average over both files.
    const CommandRun run =
        Run(NumberingScript("1", "400", {0, 1, 2, 3, 4, 5, 6, 7, 8}) + "click 324\n", [&](WindowHandle main) {
            // Without a small file system of its own, the files cannot grow.
            if (!small.mounted()) SysArmFault(SysCall::SetSize, 1, true);
            RunNumberingDialog(main);
        });
    // Called in both cases, so that reading back is not disturbed by a fault armed for want of a
    // mount.
    SysDisarmFault();
    const std::vector<EntryTexts> stored = StoredEntries();
    EXPECT_TRUE(CheckedConsistent());
    ASSERT_EQ(run.boxes.size(), 2u);
    // The text depends on how the shortage came about: a file system that is really full has its
    // own message, while the armed fault is reported as an input/output error.
    EXPECT_EQ(run.boxes[0].text,
              small.mounted() ? "Der Datenträger ist voll." : "Ein-/Ausgabefehler des Datenträgers.");
    EXPECT_THAT(run.boxes[1].text, testing::EndsWith("Es wurden nur " + std::to_string(stored.size()) +
                                                     " Datensätze angelegt."));
    const std::vector<EntryTexts> all = ExpectedEntries(1, 400, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    // As with the failing writes, what is stored must be an unbroken start of the full list.
    EXPECT_THAT(stored, ElementsAreArray(all.begin(), all.begin() + static_cast<long>(stored.size())));
}

// --- the menu command in the program ----------------------------------------------------

class NumberingProgramTest : public testing::Test {
protected:
    void SetUp() override {
        // This fixture does not restart the engine, so the dictionary may still be registered from
        // an earlier test; it is registered only if it is not found.
        if (DbFindDictionary(kStampDictionaryId) == nullptr) {
            ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        }
        // Made without entries, so that what is read back at the end comes from the numbering
        // alone. The script types the same name into field 101.
        ASSERT_NO_FATAL_FAILURE(MakeCollection("SAMMLUNG", '0'));
    }
    // As a member it is constructed before SetUp runs, so the directory is there when the
    // collection is made.
    testing_program::ScratchDirectory scratch_{"velmaro-numbering"};
};

TEST_F(NumberingProgramTest, NummerierungFillsTheOpenCollectionAndReportsTheCount) {
    // The script opens the collection by name, starts the numbering with menu command 117, runs
    // it, asks for help and closes the dialog. 100..102 with two conditions gives the 6 entries
    // that the box reports.
    const testing_program::ProgramRun run =
        testing_program::RunProgram("menu 112\ntype 101 \"SAMMLUNG\"\nclick 1\nmenu 117\n" +
                                    NumberingScript("100", "102", {0, 3}) + "click 326\nclick 324\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(testing_program::LinesStartingWith(run, "box "),
                ElementsAre("box information \"Information (Datei)\" \"" + CountText(6) + "\" -> ok"));
    // Contains is enough here, since the program may write other help lines, such as one when it
    // ends.
    EXPECT_THAT(testing_program::LinesStartingWith(run, "help "), testing::Contains("help 9103"));
    EXPECT_THAT(ReadEntriesOf("SAMMLUNG"),
                ElementsAre(NumberedEntry(100, 0), NumberedEntry(100, 3), NumberedEntry(101, 0),
                            NumberedEntry(101, 3), NumberedEntry(102, 0), NumberedEntry(102, 3)));
}

}  // namespace
}  // namespace record_command_testing
