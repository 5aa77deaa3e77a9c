// List comparison through the menu Börse: the real program runs on the
// scripted backend in a scratch directory; the own stock list and the
// foreign filter file are made and read back with the engine behind its back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/host/sysfile.h"
#include "tests/collections/velmaro_check_status.h"
#include "tests/support/other_program.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace {

namespace fs = std::filesystem;
using stamp_collections::CheckExitStatus;
using stamp_collections::MakeList;
using stamp_collections::Owner;
using stamp_collections::RecordsOf;
using stamp_collections::Stamp;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_program::LinesStartingWith;
using testing_program::OtherProgramHolding;
using testing_program::ProgramRun;
using testing_program::RunProgram;
using testing_program::ScratchDirectory;

// Builds the output line of a message box that was closed with OK. The parts go in as they stand,
// so a caller writes a line break inside the text the way the output shows it, as a backslash and
// an n.
std::string Box(const std::string& kind, const std::string& caption, const std::string& text) {
    return "box " + kind + " \"" + caption + "\" \"" + text + "\" -> ok";
}
// The two lines of a comparison's outcome, a count in the singular for 1.
std::string CountLines(size_t compared, size_t marked) {
    // Chooses the wording for each count on its own; 1 takes the singular, 0 the plural.
    // CountLines(1, 0) gives "1 Satz verglichen", the escaped line break and "0 Sätze
    // gekennzeichnet".
    const auto line = [](size_t count, const char* one, const char* other) {
        return std::to_string(count) + (count == 1 ? one : other);
    };
    return line(compared, " Satz verglichen", " Sätze verglichen") + "\\n" +
           line(marked, " Satz gekennzeichnet", " Sätze gekennzeichnet");
}
// The outcome box of a comparison that was not broken off. A refused foreign stock list also ends
// in it, with 0 and 0, while a run that fails part-way puts the same two lines into an error box.
std::string Counted(size_t compared, size_t marked) {
    return Box("information", "Hinweis", CountLines(compared, marked));
}

// Answers the two file boxes in turn: a name goes into control 101 and button 1 confirms it. The
// own list has to come first, because the command asks for it before the foreign one.
std::string CompareScript(const std::string& own, const std::string& foreign) {
    return "menu 140\ntype 101 \"" + own + "\"\nclick 1\ntype 101 \"" + foreign + "\"\nclick 1\n";
}

// Binary mode keeps the bytes as they are stored. A file that cannot be opened yields an empty
// string instead of an error; WithoutCloseTime then throws std::out_of_range, because its offset
// 16 lies beyond the end.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file's bytes without the header's time of the last close, which a
// close stamps whenever the file changed.
std::string WithoutCloseTime(const fs::path& path) {
    // Overwrites bytes 16 to 19 with four zero bytes, so the length and the other offsets stay as
    // they were. Two snapshots compared this way still differ if a byte outside the stamp changed.
    constexpr size_t kClosedOffset = 16, kClosedSize = 4;
    return FileBytes(path).replace(kClosedOffset, kClosedSize, kClosedSize, '\0');
}

// The values are given by position and have to follow the order of Stamp's members. The four
// parameters are what the tests vary; the rest is the same in each own record.
Stamp Own(uint32_t number, const std::string& kennung, const std::string& erhaltung,
          const std::string& kennzeichen) {
    return Stamp{number, kennung, erhaltung, "2", kennzeichen, "5.00", "2.00", "6.00", "\xF8"};
}
// A foreign record as a filter file holds it, with its mark.
Stamp Foreign(uint32_t number, const std::string& kennung, const std::string& erhaltung,
              const std::string& kennzeichen = " ") {
    // The fourth and seventh values stay blank where Own has "2" and "2.00". Even for the same
    // stamp the two records therefore differ, and an own record copied over the foreign one would
    // show when FREMD is read back.
    return Stamp{number, kennung, erhaltung, " ", kennzeichen, "5.00", "", "6.00", "\xF8"};
}

// googletest builds a new fixture for each test, so each one gets its own scratch directory and
// can use plain names such as EIGEN and FREMD without meeting the files of another test.
class ListComparisonTest : public testing::Test {
protected:
    void SetUp() override {
        // Registers the dictionary when the lookup finds none. SetUp runs before each test, so a
        // registration left by an earlier test in the same process is used again instead of being
        // made twice.
        if (DbFindDictionary(kStampDictionaryId) == nullptr) {
            ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        }
    }
    // An ASSERT can leave a test before it disarms its fault itself. Disarming here as well keeps
    // a fault that has not struck yet from hitting the file calls of the next test.
    void TearDown() override { SysDisarmFault(); }

    // Compares FREMD (a filter file of `kind`) with EIGEN; both made afresh.
    ProgramRun Compare(const std::vector<Stamp>& own, char kind, const std::vector<Stamp>& foreign) {
        // Removes both halves of each pair, so that nothing of an earlier call is left when a test
        // compares several times. fs::remove returns false for a file that does not exist, so the
        // first call passes too.
        for (const char* name : {"EIGEN.ZBK", "EIGEN.IDX", "FREMD.ZBK", "FREMD.IDX"}) fs::remove(name);
        MakeList("EIGEN", Owner("Europa", "Meier", '0'), own);
        MakeList("FREMD", Owner("Asien", "Schulz", kind), foreign);
        return RunProgram(CompareScript("EIGEN", "FREMD"));
    }

    ScratchDirectory scratch_{"velmaro-compare"};
};

// --- matches --------------------------------------------------------------------------

TEST_F(ListComparisonTest, OnlyTheSameStampWithTheAnsweringMarkIsMarked) {
    // Each row changes one thing against the first. The foreign list is of kind '1', which the own
    // mark 'A' answers. "TxA" shows that the letter may stand among others, and the last row that
    // a record already carrying "*" is counted as marked again.
    const struct {
        const char* what;
        Stamp own;
        Stamp foreign;
        bool marked;
    } cases[] = {
        {"same stamp, wish to buy against an offer for sale", Own(5, "a", "1", "A"), Foreign(5, "a", "1"),
         true},
        {"another Erhaltung", Own(5, "a", "1", "A"), Foreign(5, "a", "2"), false},
        {"another Kennung", Own(5, "a", "1", "A"), Foreign(5, "b", "1"), false},
        {"Kennung in another letter case", Own(5, "a", "1", "A"), Foreign(5, "A", "1"), false},
        {"another catalogue number", Own(5, "a", "1", "A"), Foreign(6, "a", "1"), false},
        {"an own offer does not answer an offer", Own(5, "a", "1", "V"), Foreign(5, "a", "1"), false},
        {"the letter among others", Own(5, "a", "1", "TxA"), Foreign(5, "a", "1"), true},
        {"marked in an earlier run", Own(5, "a", "1", "A"), Foreign(5, "a", "1", "*"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = Compare({c.own}, '1', {c.foreign});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(Counted(1, c.marked ? 1 : 0)));
        // Starts from the foreign record as it was made and changes the mark alone, so a run that
        // touched another field of the record fails the comparison.
        Stamp expected = c.foreign;
        if (c.marked) expected.kennzeichen = "*";
        EXPECT_THAT(RecordsOf("FREMD"), ElementsAre(expected));
        EXPECT_THAT(RecordsOf("EIGEN"), ElementsAre(c.own));
    }
}

// Crosses the four foreign kinds with the four own marks, 16 runs in all. Number, Kennung and
// Erhaltung agree in each run, so the letter alone decides whether the record is marked.
TEST_F(ListComparisonTest, EachForeignKindIsAnsweredByItsOwnLetter) {
    const char letters[] = {'A', 'G', 'T', 'V'};
    const struct {
        char kind;
        char answer;
    } kinds[] = {{'1', 'A'}, {'2', 'G'}, {'3', 'T'}, {'4', 'V'}};
    for (const auto& k : kinds) {
        for (char letter : letters) {
            SCOPED_TRACE(std::string(1, k.kind) + " against " + letter);
            const ProgramRun run =
                Compare({Own(7, "x", "0", std::string(1, letter))}, k.kind, {Foreign(7, "x", "0")});
            // One letter in four fits: against kind '2' the mark 'G' expects "1 Satz
            // gekennzeichnet", while 'A', 'T' and 'V' expect 0 and a mark left blank.
            const bool marked = letter == k.answer;
            EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(Counted(1, marked ? 1 : 0)));
            EXPECT_EQ(RecordsOf("FREMD").at(0).kennzeichen, marked ? "*" : " ");
        }
    }
}

TEST_F(ListComparisonTest, TheSearchStepsThroughOwnRecordsOfOneNumberAndToTheEnd) {
    // Numbers 7 and 9 occur more than once, so finding the number is not enough: for the foreign
    // 7/c/3 the search has to pass the records a and b of number 7 before it meets the one that
    // fits.
    const std::vector<Stamp> own = {Own(7, "a", "1", "V"), Own(7, "b", "2", "G"), Own(7, "c", "3", "A"),
                                    Own(8, "c", "3", "A"), Own(9, "x", "1", "A"), Own(9, "x", "2", "A")};
    const std::vector<Stamp> foreign = {
        Foreign(7, "c", "3"),                         // the third own record of 7
        Foreign(7, "b", "9"),                         // 7 holds no such Erhaltung: the search meets 8
        Foreign(8, "c", "3"),  Foreign(9, "y", "1"),  // the last own records carry 9, neither matches
        Foreign(10, "a", "1"),                        // beyond the last own record
        Foreign(1, "a", "1"),                         // before the first
    };
    MakeList("EIGEN", Owner("Europa", "Meier", '0'), own);
    // The snapshots have to be taken between making the own list and running the program, which is
    // why this test makes its lists itself instead of calling Compare.
    const std::string own_data = WithoutCloseTime("EIGEN.ZBK"), own_index = WithoutCloseTime("EIGEN.IDX");
    MakeList("FREMD", Owner("Asien", "Schulz", '1'), foreign);

    const ProgramRun run = RunProgram(CompareScript("EIGEN", "FREMD"));
    // All six foreign records count as compared, also those whose number the own list lacks. Two
    // find their stamp, 7/c/3 and 8/c/3.
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(Counted(6, 2)));
    // The records come back ordered by number, so 1, entered last, stands first. The two records
    // of number 7 keep the order in which they were entered.
    EXPECT_THAT(RecordsOf("FREMD"),
                ElementsAre(Foreign(1, "a", "1"), Foreign(7, "c", "3", "*"), Foreign(7, "b", "9"),
                            Foreign(8, "c", "3", "*"), Foreign(9, "y", "1"), Foreign(10, "a", "1")));
    // The own collection is only read: nothing but the time of its last close changes.
    EXPECT_EQ(WithoutCloseTime("EIGEN.ZBK"), own_data);
    EXPECT_EQ(WithoutCloseTime("EIGEN.IDX"), own_index);
    EXPECT_EQ(CheckExitStatus("FREMD"), 0);
    EXPECT_EQ(CheckExitStatus("EIGEN"), 0);
}

TEST_F(ListComparisonTest, TheCaptionNamesTheForeignListDuringTheRunAndNoneAfterwards) {
    const ProgramRun run = Compare({Own(5, "a", "1", "A")}, '1', {Foreign(5, "a", "1")});
    EXPECT_THAT(LinesStartingWith(run, "dialog "),
                ElementsAre("dialog DlgOpenBox \"Eigene Datei wählen...\"",
                            "dialog DlgOpenBox \"Fremde Datei wählen...\""));
    // ElementsAre fixes the number and the order of the captions: the plain title, each list while
    // it is in use, and the plain title again. The list kinds named in them follow from the '0'
    // and '1' passed to Owner by Compare.
    EXPECT_THAT(
        LinesStartingWith(run, "caption "),
        ElementsAre("caption \"VELMARO\"", "caption \"EIGEN.ZBK, Europa, eigene Bestandsliste, Meier\"",
                    "caption \"FREMD.ZBK, Asien, Angebotsliste-Verkauf, Schulz\"", "caption \"VELMARO\""));
}

// --- refusals ------------------------------------------------------------------------

TEST_F(ListComparisonTest, AnOwnStockListAsForeignFileIsRefusedWithZeroCounts) {
    // The stamps and marks would match, so it is the kind '0' of the foreign list that keeps the
    // record unmarked. The outcome box still follows the refusal.
    const ProgramRun run = Compare({Own(5, "a", "1", "A")}, '0', {Foreign(5, "a", "1")});
    EXPECT_THAT(LinesStartingWith(run, "box "),
                ElementsAre(Box("error", "Fehler (Datei)", "Die geöffnete Datei ist keine Filterdatei."),
                            Counted(0, 0)));
    EXPECT_THAT(RecordsOf("FREMD"), ElementsAre(Foreign(5, "a", "1")));
}

TEST_F(ListComparisonTest, AFilterFileOrAnEmptyListIsNoOwnFile) {
    // Each file has a single reason to be refused: ANGEBOT holds a record but is of kind '1', and
    // LEER is of kind '0' but has no records.
    MakeList("ANGEBOT", Owner("Europa", "Meier", '1'), {Own(5, "a", "1", "A")});
    MakeList("LEER", Owner("Europa", "Meier", '0'), {});
    const struct {
        const char* own;
        std::string refusal;
    } cases[] = {
        {"ANGEBOT", Box("error", "Hinweis", "Filterdateien können nicht noch einmal gefiltert werden.")},
        {"LEER", Box("error", "Hinweis", "Die Datei ist noch leer.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own);
        // The script answers the first file box alone. That no second dialog line appears shows
        // that the refusal comes before the foreign file is asked for.
        const ProgramRun run = RunProgram(std::string("menu 140\ntype 101 \"") + c.own + "\"\nclick 1\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(c.refusal));
        EXPECT_THAT(LinesStartingWith(run, "dialog "),
                    ElementsAre("dialog DlgOpenBox \"Eigene Datei wählen...\""));
        EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"VELMARO\"");
    }
}

TEST_F(ListComparisonTest, AForeignFileThatCannotBeOpenedIsReportedTwice) {
    MakeList("EIGEN", Owner("Europa", "Meier", '0'), {Own(5, "a", "1", "A")});
    MakeList("FREMD", Owner("Asien", "Schulz", '1'), {Foreign(5, "a", "1")});
    // Holds the foreign list under its full path while the program runs. Without the check below,
    // a hold that failed would let the comparison succeed and hide the cause.
    OtherProgramHolding other((fs::canonical(".") / "FREMD").string());
    ASSERT_TRUE(other.Holding());
    const ProgramRun run = RunProgram(CompareScript("EIGEN", "FREMD"));
    EXPECT_THAT(
        LinesStartingWith(run, "box "),
        ElementsAre(Box("error", "Dateifehler", "Die Datei wird von einem anderen Programm benutzt."),
                    Box("error", "Fehler (Dateiname)", "Die Filterdatei konnte nicht geöffnet werden.")));
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"VELMARO\"");
}

// The foreign list was received and must be whole: a missing index is never
// made empty, only rebuilt from the records when the user agrees.
TEST_F(ListComparisonTest, AForeignListWithoutItsIndexIsOfferedForRepairAndNeverCreated) {
    for (const char* answer : {"no", "yes"}) {
        SCOPED_TRACE(answer);
        for (const char* name : {"EIGEN.ZBK", "EIGEN.IDX", "FREMD.ZBK", "FREMD.IDX"}) fs::remove(name);
        MakeList("EIGEN", Owner("Europa", "Meier", '0'), {Own(5, "a", "1", "A")});
        MakeList("FREMD", Owner("Asien", "Schulz", '1'), {Foreign(5, "a", "1")});
        fs::remove("FREMD.IDX");
        const std::string data = (fs::canonical(".") / "FREMD.ZBK").string();
        // The answer has to stand before the click that confirms FREMD, because the question about
        // the index comes up while that click is being handled.
        const ProgramRun run =
            RunProgram("menu 140\ntype 101 \"EIGEN\"\nclick 1\ntype 101 \"FREMD\"\nanswer " +
                       std::string(answer) + "\nclick 1\n");
        const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
        ASSERT_FALSE(boxes.empty());
        // rfind with position 0 can match at the very start or not at all, so this tests a prefix.
        // The rest of the question's wording is left open.
        EXPECT_EQ(
            boxes.front().rfind("box question \"Warnung\" \"Zur Datei " + data + " fehlt die Indexdatei ", 0),
            0u)
            << boxes.front();
        if (std::string(answer) == "no") {
            EXPECT_THAT(
                boxes,
                ElementsAre(
                    boxes.front(), Box("error", "Hinweis", "Die Datei " + data + " wurde nicht geöffnet."),
                    Box("error", "Fehler (Dateiname)", "Die Filterdatei konnte nicht geöffnet werden.")));
            EXPECT_FALSE(fs::exists("FREMD.IDX"));
        } else {
            // The rebuilt index has to lead to the one record, which fits the own stamp and is
            // marked. Looking at the last box leaves open what the repair itself reports before
            // it.
            EXPECT_EQ(boxes.back(), Counted(1, 1));
            EXPECT_TRUE(fs::exists("FREMD.IDX"));
        }
    }
}

TEST_F(ListComparisonTest, CancellingEitherBoxEndsWithoutAMessage) {
    MakeList("EIGEN", Owner("Europa", "Meier", '0'), {Own(5, "a", "1", "A")});
    // The first script cancels the box for the own file, the second confirms EIGEN and cancels the
    // box for the foreign one, when the own list has already been chosen.
    for (const std::string actions : {"click 2\n", "type 101 \"EIGEN\"\nclick 1\nclick 2\n"}) {
        SCOPED_TRACE(actions);
        const ProgramRun run = RunProgram("menu 140\n" + actions + "menu 171\n");
        EXPECT_EQ(run.exit_code, 0);
        // Only the refusal of Listendaten lesen: no collection stays open.
        EXPECT_THAT(LinesStartingWith(run, "box "),
                    ElementsAre(testing::HasSubstr("Es wurde noch keine ZBK-Datei")));
        EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"VELMARO\"");
    }
}

// --- a run that fails part-way ---------------------------------------------------------

TEST_F(ListComparisonTest, ARunThatFailsPartWaySaysHowFarItGotAndKeepsTheMarksConsistent) {
    std::vector<Stamp> own, foreign;
    // Every foreign record has its answering own record, so a complete run would mark all 300.
    // Fewer marks can then come from the fault alone.
    for (uint32_t i = 1; i <= 300; ++i) {
        own.push_back(Own(i, "k", "1", "A"));
        foreign.push_back(Foreign(i, "k", "1"));
    }
    const struct {
        const char* what;
        SysCall call;
        uint64_t nth;
    } cases[] = {
        {"a record cannot be read", SysCall::Read, 30},
        {"a mark cannot be written", SysCall::Write, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"EIGEN.ZBK", "EIGEN.IDX", "FREMD.ZBK", "FREMD.IDX"}) fs::remove(name);
        MakeList("EIGEN", Owner("Europa", "Meier", '0'), own);
        MakeList("FREMD", Owner("Asien", "Schulz", '1'), foreign);
        // Armed after both lists are made, so that their own reads and writes neither use up the
        // count nor meet the fault. It is disarmed again before the lists are read back.
        SysArmFault(c.call, c.nth, false);
        const ProgramRun run = RunProgram(CompareScript("EIGEN", "FREMD"));
        ASSERT_TRUE(SysFaultStruck());
        SysDisarmFault();

        size_t marked = 0;
        for (const Stamp& s : RecordsOf("FREMD")) marked += s.kennzeichen == "*";
        // The exact number of marks depends on how the engine spreads its file calls, so the test
        // asks for some but not all, and takes the number found in the file as the measure for the
        // message.
        EXPECT_GT(marked, 0u);
        EXPECT_LT(marked, foreign.size());
        const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_THAT(boxes[0], testing::StartsWith("box error \"Dateifehler\""));
        // Since every compared record is also marked, both counts have to equal the marks in the
        // file. If 40 marks are stored, the box has to say 40 compared and 40 marked; a record
        // whose mark failed counts in neither.
        EXPECT_EQ(boxes[1], Box("error", "Fehler (Datei)",
                                "Der Vergleich wurde abgebrochen:\\n" + CountLines(marked, marked)));
        EXPECT_EQ(CheckExitStatus("FREMD"), 0);
        EXPECT_EQ(RecordsOf("EIGEN"), own);
    }
}

}  // namespace
