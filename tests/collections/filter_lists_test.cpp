// Filter lists through the menu Listen: the real program runs on the
// scripted backend in a scratch directory; stock lists are made and filter
// files read back with the engine behind its back.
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
using stamp_collections::OwnerOf;
using stamp_collections::RecordsOf;
using stamp_collections::Stamp;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;
using testing_program::RunProgram;
using testing_program::ScratchDirectory;

// Compared as a whole line, so the dialog's name and its caption must both match.
const std::string kFilterDialog = "dialog FILTER_LISTEN \"Filterdatei bestimmen...\"";

// Builds the transcript line of a message box answered with OK, such as: box error "Hinweis"
// "Text" -> ok. The text is inserted unchanged, so a line break has to be passed as a backslash
// followed by n, the way the transcript writes it.
std::string Box(const std::string& kind, const std::string& caption, const std::string& text) {
    return "box " + kind + " \"" + caption + "\" \"" + text + "\" -> ok";
}
// Only a count of exactly 1 takes the singular; 0 gives "0 Sätze übertragen."
std::string Transferred(int count) {
    return Box("information", "Hinweis",
               std::to_string(count) + (count == 1 ? " Satz übertragen." : " Sätze übertragen."));
}

// Chooses `source` for menu command `menu` and types `target` into FILTER_LISTEN.
std::string FilterScript(int menu, const std::string& source, const std::string& target) {
    // The first half answers the file box, where 101 takes the source and button 1 accepts it. The
    // second half fills the target into 1301 and confirms with 1306. If the target is refused the
    // dialog stays open, so such tests append a click on 1307 to close it.
    return "menu " + std::to_string(menu) + "\ntype 101 \"" + source + "\"\nclick 1\ntype 1301 \"" + target +
           "\"\nclick 1306\n";
}

// Binary mode keeps every byte as it is, so equal strings mean an untouched file. A file that
// cannot be opened gives an empty string.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a record whose text and picture path depend on its number, so a mixed-up record is
// noticed: number 2 has "k2" and "/bilder/marke2.bmp". The quantity and prices are filled in, so
// that what a filter blanks is seen to change.
Stamp Marked(uint32_t number, const std::string& kennzeichen) {
    return Stamp{number,
                 "k" + std::to_string(number),
                 "1",
                 "3",
                 kennzeichen,
                 "10.00",
                 "4.00",
                 "12.50",
                 "/bilder/marke" + std::to_string(number) + ".bmp"};
}

// What a record of `source` becomes in a filter file of `kind`.
Stamp Filtered(Stamp s, char kind) {
    // `s` is a copy, so the stock list of the test stays as it was. Quantity and mark become one
    // space, while a hidden price becomes an empty string; the comparison distinguishes the two.
    s.menge = " ";
    s.kennzeichen = " ";
    // Kind '4' keeps the purchase price and loses the selling price, kind '1' does the reverse,
    // and kinds '2' and '3' lose both.
    if (kind != '4') s.einkaufspreis.clear();
    if (kind != '1') s.verkaufspreis.clear();
    s.bild = "\xF8";  // the mark alone: the owner's path stays with the owner
    return s;
}

class FilterListTest : public testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, and the dictionary may still be registered from an earlier
        // one in the same process. Looking it up first avoids a second registration.
        if (DbFindDictionary(kStampDictionaryId) == nullptr) {
            ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        }
    }
    // Also runs when an assertion ends a test early, so a fault that is still armed cannot strike
    // in the next test.
    void TearDown() override { SysDisarmFault(); }

    // The program's messages show full paths. Resolving symbolic links here gives the spelling
    // those messages are compared with.
    fs::path Here() const { return fs::canonical(scratch_.Path()); }

    // Each test gets its own fixture object and with it a fresh directory. The bare file names in
    // the tests are relative to it.
    ScratchDirectory scratch_{"velmaro-filter"};
};

// --- the copy --------------------------------------------------------------------

TEST_F(FilterListTest, ASaleOfferTakesTheVRecordsWithoutPurchasePriceQuantityMarkOrPicture) {
    // Two of the three carry a V. "VT" shows that the letter need not stand alone, and "A" must be
    // left out.
    const std::vector<Stamp> stock = {Marked(1, "V"), Marked(2, "VT"), Marked(3, "A")};
    MakeList("SAMMLUNG", Owner("Europa", "Meier", '0'), stock);

    const ProgramRun run = RunProgram(FilterScript(150, "SAMMLUNG", "ANGEBOT"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(run, "dialog "),
                ElementsAre("dialog EXPORT_DIALOG \"Filterdatei erstellen...\"", kFilterDialog));
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(Transferred(2)));
    // The last caption is the bare program name again, without a file name or owner, so the source
    // no longer counts as open.
    EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"VELMARO\"");

    const std::vector<Stamp> filtered = RecordsOf("ANGEBOT");
    EXPECT_THAT(filtered, ElementsAre(Filtered(stock[0], '1'), Filtered(stock[1], '1')));
    // Spells out the expected values once more as literals, so that this test does not rest on
    // Filtered alone.
    for (const Stamp& s : filtered) {
        EXPECT_EQ(s.einkaufspreis, "");
        EXPECT_EQ(s.menge, " ");
        EXPECT_EQ(s.kennzeichen, " ");
        EXPECT_EQ(s.bild[0], '\xF8');
    }
    // The owner's data travels along unchanged; only the kind differs, '0' in the source and '1'
    // in the filter file.
    const OwnerDataBlock owner = OwnerOf("ANGEBOT");
    EXPECT_STREQ(owner.sammelgebiet, "Europa");
    EXPECT_STREQ(owner.nachname, "Meier");
    EXPECT_EQ(owner.list_kind, '1');
    // The source is only read.
    EXPECT_EQ(RecordsOf("SAMMLUNG"), stock);
    EXPECT_EQ(OwnerOf("SAMMLUNG").list_kind, '0');
    EXPECT_EQ(CheckExitStatus("ANGEBOT"), 0);
    EXPECT_EQ(CheckExitStatus("SAMMLUNG"), 0);
}

TEST_F(FilterListTest, EachKindSelectsItsLetterOncePerOccurrenceAndHidesItsPrices) {
    // "VvV" holds two capital letters V, so record 5 is copied twice under menu 150; the small v
    // does not count. Together with record 1 that makes three records. Record 6 has no mark and is
    // taken by no kind.
    const std::vector<Stamp> stock = {Marked(1, "V"), Marked(2, "T"),   Marked(3, "G"),
                                      Marked(4, "A"), Marked(5, "VvV"), Marked(6, "")};
    MakeList("SAMMLUNG", Owner("Europa", "Meier", '0'), stock);
    const struct {
        int menu;
        char kind;
        std::vector<uint32_t> numbers;  // of the records copied, in order
    } cases[] = {
        {150, '1', {1, 5, 5}},
        {151, '2', {2}},
        {152, '3', {3}},
        {153, '4', {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        // A separate target for each kind, LISTE1 to LISTE4, so no run meets an existing file and
        // the transfer message is the only box.
        const std::string target = "LISTE" + std::string(1, c.kind);
        const ProgramRun run = RunProgram(FilterScript(c.menu, "SAMMLUNG", target));
        EXPECT_THAT(LinesStartingWith(run, "box "),
                    ElementsAre(Transferred(static_cast<int>(c.numbers.size()))));
        std::vector<Stamp> expected;
        // Stamp numbers begin at 1 and positions in the vector at 0. A number that is listed twice
        // yields two equal records.
        for (uint32_t number : c.numbers) expected.push_back(Filtered(stock[number - 1], c.kind));
        EXPECT_EQ(RecordsOf(target), expected);
        EXPECT_EQ(OwnerOf(target).list_kind, c.kind);
    }
}

TEST_F(FilterListTest, WithoutASelectedRecordTheFilterFileHoldsOnlyTheOwnerData) {
    MakeList("SAMMLUNG", Owner("Europa", "Meier", '0'), {Marked(1, "V")});
    // Menu 153 looks for the letter A and the only record has V. The transfer is still reported,
    // with a count of 0, and the file is created with the owner's data and kind '4'.
    const ProgramRun run = RunProgram(FilterScript(153, "SAMMLUNG", "SUCHE"));
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(Transferred(0)));
    EXPECT_THAT(RecordsOf("SUCHE"), IsEmpty());
    EXPECT_EQ(OwnerOf("SUCHE").list_kind, '4');
    EXPECT_STREQ(OwnerOf("SUCHE").nachname, "Meier");
}

// --- an existing target ------------------------------------------------------------

TEST_F(FilterListTest, AnOwnCollectionOrAListOfAnotherKindIsRefusedByNameAndLeftAsItIs) {
    MakeList("SAMMLUNG", Owner("Europa", "Meier", '0'), {Marked(1, "V")});
    // Menu 150 makes lists of kind '1', so each of these kinds differs from it. The last one is
    // the number 0, not the character '0' that stands for an own collection.
    const struct {
        const char* what;
        char kind;  // of the existing file; 0 names no kind at all
    } cases[] = {{"an own collection", '0'}, {"a wish list", '4'}, {"a file without a kind", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeList("ALT", Owner("Asien", "Krause", c.kind), {Marked(9, "A")});
        // Both files are read after MakeList and before the run. Comparing bytes catches even a
        // write that would leave the records looking the same.
        const std::string data = FileBytes("ALT.ZBK"), index = FileBytes("ALT.IDX");

        // The refusal leaves the dialog open, and the added click on 1307 closes it. The
        // transcript line "end FILTER_LISTEN 1307" then shows that the dialog did not end through
        // 1306.
        const ProgramRun run = RunProgram(FilterScript(150, "SAMMLUNG", "ALT") + "click 1307\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_THAT(
            LinesStartingWith(run, "box "),
            ElementsAre(Box("error", "Fehler (Dateiname)",
                            "Die Datei " + (Here() / "ALT.ZBK").string() +
                                " gibt es schon und ist keine Angebotsliste-Verkauf.\\nSie wird nicht "
                                "überschrieben.")));
        EXPECT_THAT(LinesStartingWith(run, "end FILTER_LISTEN"), ElementsAre("end FILTER_LISTEN 1307"));
        EXPECT_EQ(FileBytes("ALT.ZBK"), data);
        EXPECT_EQ(FileBytes("ALT.IDX"), index);
    }
}

TEST_F(FilterListTest, AFilterListOfTheSameKindIsReplacedOnlyOnYes) {
    const std::vector<Stamp> stock = {Marked(1, "V"), Marked(2, "VT"), Marked(3, "A")};
    MakeList("SAMMLUNG", Owner("Europa", "Meier", '0'), stock);
    // The list of an earlier run, from an older stock and another owner.
    const std::vector<Stamp> earlier = {Filtered(Marked(2, "V"), '1'), Filtered(Marked(8, "V"), '1')};
    const std::string question = "box question \"Warnung\" \"Die Filterliste " +
                                 (Here() / "ANGEBOT.ZBK").string() +
                                 " gibt es schon.\\nSoll sie ersetzt werden?\" -> ";
    // Ends before the click on 1306, because the answer has to be given in the script ahead of the
    // click that raises the question.
    const std::string script = "menu 150\ntype 101 \"SAMMLUNG\"\nclick 1\ntype 1301 \"ANGEBOT\"\n";

    MakeList("ANGEBOT", Owner("Asien", "Krause", '1'), earlier);
    const std::string data = FileBytes("ANGEBOT.ZBK"), index = FileBytes("ANGEBOT.IDX");
    const ProgramRun kept = RunProgram(script + "answer no\nclick 1306\nclick 1307\n");
    EXPECT_THAT(LinesStartingWith(kept, "box "), ElementsAre(question + "no"));
    // Enter answers No.
    ASSERT_EQ(kept.boxes.size(), 1u);
    EXPECT_EQ(kept.boxes[0].style.default_button, BoxDefault::kSecond);
    EXPECT_THAT(LinesStartingWith(kept, "end FILTER_LISTEN"), ElementsAre("end FILTER_LISTEN 1307"));
    EXPECT_EQ(FileBytes("ANGEBOT.ZBK"), data);
    EXPECT_EQ(FileBytes("ANGEBOT.IDX"), index);

    // Filtering into it again and again gives the same list, never a doubled one.
    for (int run_number = 1; run_number <= 2; ++run_number) {
        SCOPED_TRACE(run_number);
        const ProgramRun replaced = RunProgram(script + "answer yes\nclick 1306\n");
        EXPECT_THAT(LinesStartingWith(replaced, "box "), ElementsAre(question + "yes", Transferred(2)));
        EXPECT_THAT(RecordsOf("ANGEBOT"), ElementsAre(Filtered(stock[0], '1'), Filtered(stock[1], '1')));
        EXPECT_STREQ(OwnerOf("ANGEBOT").nachname, "Meier");
        EXPECT_EQ(OwnerOf("ANGEBOT").list_kind, '1');
        EXPECT_EQ(CheckExitStatus("ANGEBOT"), 0);
    }
}

// --- the names --------------------------------------------------------------------

TEST_F(FilterListTest, TheSourceItselfOrAnEmptyNameIsRefusedAndTheDialogStaysOpen) {
    // Must exist so that "SUB/../SAMMLUNG" is a path that can be resolved.
    fs::create_directory("SUB");
    MakeList("SAMMLUNG", Owner("Europa", "Meier", '0'), {Marked(1, "V")});
    const std::string same = Box("error", "Fehler (Dateiname)",
                                 "Namen der Quelldatei und der Zieldatei dürfen nicht übereinstimmen.");
    const std::string empty =
        Box("error", "Fehler (Dateiname)", "Bitte geben Sie einen gültigen Dateinamen ein.");
    // Apart from the empty name, each entry leads to the source file: letter case is ignored, and
    // a typed extension such as .dat does not make it a different file.
    const struct {
        std::string typed;
        std::string refusal;
    } cases[] = {
        {"", empty},
        {"SAMMLUNG", same},
        {"sammlung", same},
        {"Sammlung.dat", same},
        // Another spelling of the same file's path.
        {"./SAMMLUNG", same},
        {(Here() / "SAMMLUNG").string(), same},
        {"SUB/../SAMMLUNG", same},
    };
    // Sorted because directory iteration has no fixed order, which would make two equal trees
    // compare as different. Files ending in .ini are not counted.
    const auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(Here()))
            if (entry.is_regular_file() && entry.path().extension() != ".ini")
                names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken once before the loop, so a file left behind by any of the runs shows up in every later
    // comparison too.
    const std::vector<std::string> before = files();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // After the refusal the script presses 1308 and then 1307. The one help line proves that
        // the dialog still reacts, and the end line that it was closed by 1307.
        const ProgramRun run = RunProgram("menu 150\ntype 101 \"SAMMLUNG\"\nclick 1\ntype 1301 \"" + c.typed +
                                          "\"\nclick 1306\nclick 1308\nclick 1307\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(c.refusal));
        EXPECT_THAT(LinesStartingWith(run, "help "), testing::SizeIs(1));
        EXPECT_THAT(LinesStartingWith(run, "end FILTER_LISTEN"), ElementsAre("end FILTER_LISTEN 1307"));
        EXPECT_EQ(files(), before);
        EXPECT_EQ(OwnerOf("SAMMLUNG").list_kind, '0');
    }
}

TEST_F(FilterListTest, TheSameNameInAnotherDirectoryIsAccepted) {
    fs::create_directory("SUB");
    MakeList("SAMMLUNG", Owner("Europa", "Meier", '0'), {Marked(1, "V")});
    // The counterpart to the refusals above: the file name is equal but the full path is not, so
    // the copy goes ahead and both lists exist afterwards.
    const ProgramRun run = RunProgram(FilterScript(150, "SAMMLUNG", "SUB/SAMMLUNG"));
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(Transferred(1)));
    EXPECT_EQ(RecordsOf("SUB/SAMMLUNG").size(), 1u);
    EXPECT_EQ(RecordsOf("SAMMLUNG"), std::vector<Stamp>{Marked(1, "V")});
}

// --- refusals of the source ---------------------------------------------------------

TEST_F(FilterListTest, AFilterFileOrAnEmptyListIsNotFilteredAndNothingStaysOpen) {
    // Kind '2' is the very kind that menu 151 produces, and the file does hold a record. It is
    // refused for being a filter file at all.
    MakeList("ANGEBOT", Owner("Europa", "Meier", '2'), {Marked(1, "V")});
    MakeList("LEER", Owner("Europa", "Meier", '0'), {});
    const struct {
        const char* source;
        std::string refusal;
        std::string caption;  // shown before the refusal
    } cases[] = {
        {"ANGEBOT", Box("error", "Hinweis", "Filterdateien können nicht noch einmal gefiltert werden."),
         "caption \"VELMARO\""},
        {"LEER", Box("error", "Hinweis", "Die Datei ist noch leer."),
         "caption \"LEER.ZBK, Europa, eigene Bestandsliste, Meier\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The script goes on after the refusal: "caption" writes the current window caption into
        // the transcript, and menu 171 needs an open collection, so its complaint is the second
        // box.
        const ProgramRun run =
            RunProgram(std::string("menu 151\ntype 101 \"") + c.source + "\"\nclick 1\ncaption\nmenu 171\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_THAT(LinesStartingWith(run, "dialog FILTER_LISTEN"), IsEmpty());
        const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0], c.refusal);
        // Afterwards no collection is open: Listendaten lesen refuses.
        EXPECT_THAT(boxes[1], testing::HasSubstr("Es wurde noch keine ZBK-Datei"));
        const std::vector<std::string> captions = LinesStartingWith(run, "caption ");
        // The empty list is opened before it is found to be empty, so its caption with file name
        // and owner appears for a while. The last caption must be the bare program name again.
        EXPECT_THAT(captions, testing::Contains(c.caption));
        EXPECT_EQ(captions.back(), "caption \"VELMARO\"");
    }
    EXPECT_EQ(OwnerOf("ANGEBOT").list_kind, '2');
}

TEST_F(FilterListTest, CancellingTheBoxOrTheDialogMakesNoFile) {
    MakeList("SAMMLUNG", Owner("Europa", "Meier", '0'), {Marked(1, "V")});
    // Three ways out: cancelling the file box with button 2, leaving the filter dialog with
    // Escape, and leaving it with button 1307. Only in the last two has a source been chosen.
    for (const std::string actions : {"click 2\n", "type 101 \"SAMMLUNG\"\nclick 1\nkey ESCAPE\n",
                                      "type 101 \"SAMMLUNG\"\nclick 1\nclick 1307\n"}) {
        SCOPED_TRACE(actions);
        const ProgramRun run = RunProgram("menu 152\n" + actions);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_THAT(LinesStartingWith(run, "box "), IsEmpty());
        EXPECT_EQ(LinesStartingWith(run, "caption ").back(), "caption \"VELMARO\"");
    }
    EXPECT_FALSE(fs::exists("SAMMLUNG.IDX.bak"));
    std::vector<std::string> names;
    // After all three runs the directory holds just the two files of the source list, so neither a
    // target nor a temporary file was left.
    for (const auto& entry : fs::directory_iterator(Here()))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    EXPECT_THAT(names, testing::UnorderedElementsAre("SAMMLUNG.ZBK", "SAMMLUNG.IDX"));
}

// --- a run that fails part-way -------------------------------------------------------

TEST_F(FilterListTest, ARunThatFailsPartWaySaysHowFarItGotAndLeavesAConsistentFile) {
    std::vector<Stamp> stock;
    // 300 records make the copy long enough to need several file extensions and many reads, so a
    // fault at the nth call falls into the middle of it.
    for (uint32_t i = 1; i <= 300; ++i) stock.push_back(Marked(i, "V"));
    MakeList("SAMMLUNG", Owner("Europa", "Meier", '0'), stock);
    const struct {
        const char* what;
        SysCall call;
        uint64_t nth;  // well into the copy: the file has to grow, records are read
    } cases[] = {
        {"the disk refuses to grow the filter file", SysCall::SetSize, 4},
        {"a source record cannot be read", SysCall::Read, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the target of the previous pass. Otherwise the program would ask whether to
        // replace it, and that question would change the boxes counted below.
        fs::remove("ZIEL.ZBK");
        fs::remove("ZIEL.IDX");
        SysArmFault(c.call, c.nth, false);
        const ProgramRun run = RunProgram(FilterScript(150, "SAMMLUNG", "ZIEL"));
        // Without this check a fault that was never reached would leave a complete copy. Disarming
        // comes before RecordsOf, because the checks use the same engine calls and must not be hit
        // themselves.
        ASSERT_TRUE(SysFaultStruck());
        SysDisarmFault();

        const std::vector<Stamp> copied = RecordsOf("ZIEL");
        // Both bounds matter: at least one record was copied before the fault, and fewer than the
        // 300 of the source.
        EXPECT_GT(copied.size(), 0u);
        EXPECT_LT(copied.size(), stock.size());
        const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
        // First the file error itself, then the message with the number of records that arrived.
        // The usual transfer message must not appear as well.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_THAT(boxes[0], testing::StartsWith("box error \"Dateifehler\""));
        // The count is that of the records in the file, and it is no success.
        EXPECT_EQ(boxes[1], Box("error", "Fehler (Datei)",
                                "Die Filterdatei ist unvollständig:\\nnur " + std::to_string(copied.size()) +
                                    " Sätze wurden übertragen."));
        // What was copied is the beginning of the source, in order and with whole records; no
        // half-written one is among them.
        for (size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(copied[i], Filtered(stock[i], '1'));
        EXPECT_EQ(OwnerOf("ZIEL").list_kind, '1');
        // The check must pass for the interrupted file as well, so an incomplete list can still be
        // opened and read. The source has to come through with its records and structure
        // unchanged.
        EXPECT_EQ(CheckExitStatus("ZIEL"), 0);
        EXPECT_EQ(RecordsOf("SAMMLUNG"), stock);
        EXPECT_EQ(CheckExitStatus("SAMMLUNG"), 0);
    }
}

}  // namespace
