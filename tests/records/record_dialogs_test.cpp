// The record dialogs as a collector uses them: entering entries, stepping
// through and changing them, the code reference windows and the table.
// Each scenario runs the real program on the scripted backend against a
// collection made behind its back, and reads the records back afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/db.h"
#include "stamps/stamp_dictionary.h"
#include "tests/records/record_program_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/record_damage.h"
#include "tests/support/snapshot.h"
#include "tests/support/stamp_collections.h"

namespace {

namespace fs = std::filesystem;
using stamp_collections::Stamp;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;

// The expected boxes are whole transcript lines, answer included, so a comparison also fails when
// the box was of another kind or was answered differently.
const std::string kStartWarning =
    "box error \"Warnung (Datei)\" \"Sie befinden sich am Anfang der Datei.\" -> ok";
const std::string kEndWarning =
    "box error \"Warnung (Datei)\" \"Sie befinden sich am Ende der Datei.\" -> ok";
const std::string kStored = "box information \"Information (Datei)\" \"Datensatz wurde gespeichert.\" -> ok";
const std::string kChanged = "box information \"Information (Datei)\" \"Datensatz wurde geändert.\" -> ok";
const std::string kDeleted = "box information \"Information (Datei)\" \"Datensatz wurde gelöscht.\" -> ok";
// Ends in the answer yes, so it matches only where the script put "answer yes" before the click
// that deletes.
const std::string kAskDelete =
    "box question \"Warnung\" \"Soll dieser Datensatz wirklich gelöscht werden?\" -> yes";

// An entry with nothing but its number. The single byte in bild is what the program stores for an
// entry without a chosen picture, so these entries compare equal to typed ones in that field.
Stamp Numbered(uint32_t katalognummer) {
    Stamp stamp;
    stamp.katalognummer = katalognummer;
    stamp.bild = "\xF8";
    return stamp;
}

// Both ends count: 1 and 40 give forty entries in ascending order, and a first above last gives
// none.
std::vector<Stamp> NumberedRange(uint32_t first, uint32_t last) {
    std::vector<Stamp> stamps;
    for (uint32_t n = first; n <= last; ++n) stamps.push_back(Numbered(n));
    return stamps;
}

std::vector<uint32_t> Numbers(const std::vector<Stamp>& stamps) {
    std::vector<uint32_t> numbers;
    for (const Stamp& s : stamps) numbers.push_back(s.katalognummer);
    return numbers;
}

std::vector<uint32_t> Range(uint32_t first, uint32_t last) { return Numbers(NumberedRange(first, last)); }

// The lines after the first that starts with `from`.
std::vector<std::string> LinesAfter(const ProgramRun& run, const std::string& from) {
    // Searching backwards from position 0 can only match at the start of the line, which makes
    // this a prefix test. Only the first matching line counts, even if a dialog is opened twice in
    // a run.
    auto start = std::find_if(run.transcript.begin(), run.transcript.end(),
                              [&](const std::string& line) { return line.rfind(from, 0) == 0; });
    // A dialog that never opened gives an empty list, so the caller's comparison fails with a
    // readable message.
    if (start == run.transcript.end()) return {};
    return std::vector<std::string>(start + 1, run.transcript.end());
}

using RecordDialogTest = record_program_testing::RecordProgramTest;
using record_program_testing::TablePages;

// --- Bearbeiten, Eingeben -------------------------------------------------------

TEST_F(RecordDialogTest, EntriesAreStoredOneAfterTheOtherAndTheFormEmptiesForTheNext) {
    MakeCollection({});
    // The first entry fills every field but leaves the last price empty; the dumps after the store
    // show the emptied form. The second entry types only its number, so anything left over from
    // the first would show up in it.
    const ProgramRun run =
        Run("menu 121\ntype 301 \"0040\"\ntype 302 \"Posthorn\"\ntype 305 \"3\"\ntype 307 \"2\"\ntype 310 "
            "\"VT\"\n"
            "type 312 \"12,5\"\ntype 314 \"7\"\ntype 317 \"\"\nclick 321\n"
            "dump 301\ndump 302\ndump 305\ndump 307\ndump 310\ndump 312\ndump 314\ndump 317\n"
            "type 301 \"5\"\nclick 321\nclick 324\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesAfter(run, "dialog EINGEBEN"),
                ElementsAre(kStored, "text 301 \"\"", "text 302 \"\"", "text 305 \"\"", "text 307 \"\"",
                            "text 310 \"\"", "text 312 \"\"", "text 314 \"\"", "text 317 \"\"", kStored,
                            "end EINGEBEN 0"));
    // The Kennung field takes 7 characters.
    Stamp expected{40, "Posthor", "3", "2", "VT", "12.5", "7.00", ".00", "\xF8"};
    Stamp second = Numbered(5);
    // An empty price field is stored as .00 and not as empty text, so the plain Numbered entry has
    // to be adjusted before it can be compared.
    second.katalogpreis = second.einkaufspreis = second.verkaufspreis = ".00";
    // The number 5 was entered last but is read back first, since the records come back in
    // catalogue order. The typed 0040 has become 40, and 12,5 is stored as 12.5 while a whole 7
    // becomes 7.00.
    EXPECT_THAT(Stored(), ElementsAre(second, expected));
}

TEST_F(RecordDialogTest, EnterStoresFromAnyFieldTheKeyboardStaysInTheFormAndEscapeCloses) {
    MakeCollection({});
    // The first ENTER is pressed in the price field 312 and the second in 301, so the store is
    // tried from two different fields. Each "focused" then reports where the keyboard went after
    // the box.
    const ProgramRun run =
        Run("menu 121\ntype 301 \"9\"\nfocus 312\ntype 312 \"2,5\"\nkey ENTER\nfocused\ntype 301 \"10\"\n"
            "key ENTER\nfocused\nkey ESCAPE\n");
    EXPECT_EQ(run.exit_code, 0);
    // After each box the keyboard is back in the emptied form, in its first field.
    EXPECT_THAT(LinesAfter(run, "dialog EINGEBEN"),
                ElementsAre(kStored, "focus EINGEBEN 301", kStored, "focus EINGEBEN 301", "end EINGEBEN 0"));
    EXPECT_THAT(Stored(), ElementsAre(Stamp{9, "", "", "", "", "2.5", ".00", ".00", "\xF8"},
                                      Stamp{10, "", "", "", "", ".00", ".00", ".00", "\xF8"}));
}

TEST_F(RecordDialogTest, AfterAWarningTheKeyboardIsBackOnTheControlThatHadIt) {
    MakeCollection({Numbered(1)});
    // With a single entry both moves run into an end at once: 604 in the table has no next line
    // and 330 in the editing dialog has no previous entry. Each raises a warning box without
    // further preparation.
    const ProgramRun run =
        Run("menu 123\nclick 604\nfocused\nclick 612\nmenu 122\nclick 330\nfocused\nkey ESCAPE\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(run, "focus "), ElementsAre("focus TABELLE 604", "focus BEARBEITEN 301"));
    EXPECT_THAT(LinesStartingWith(run, "end "),
                ElementsAre("end DlgOpenBox 1", "end TABELLE 1", "end BEARBEITEN 0"));
}

TEST_F(RecordDialogTest, TheEditingDialogsTabOrderFollowsItsButtonsFromLeftToRight) {
    MakeCollection({Numbered(1)});
    // Starts in 317, the last field before the buttons. Eight steps pass the seven buttons and the
    // eighth wraps round to the first field, 301.
    std::string script = "menu 122\nfocus 317\n";
    for (int step = 0; step < 8; ++step) script += "key TAB\nfocused\n";
    const ProgramRun run = Run(script + "key ESCAPE\n");
    std::vector<std::string> order;
    for (const std::string& line : LinesStartingWith(run, "focus "))
        order.push_back(line.substr(std::string("focus BEARBEITEN ").size()));
    EXPECT_THAT(order, ElementsAre("329", "330", "331", "321", "324", "326", "328", "301"));
}

TEST_F(RecordDialogTest, AWrongFieldIsReportedAndTheOtherFieldsKeepWhatWasTyped) {
    MakeCollection({});
    const ProgramRun run =
        Run("menu 121\ntype 301 \"7\"\ntype 302 \"Eule\"\ntype 305 \"9\"\nclick 321\ndump 301\ndump 302\n"
            "dump 305\nclick 324\n");
    // Quotes and line breaks inside a box text are escaped in the transcript, hence the doubled
    // backslashes: the line holds a backslash and an n, not a real line break. The 9 is outside
    // the digits 0 to 8, and only its field 305 is emptied.
    EXPECT_THAT(
        LinesAfter(run, "dialog EINGEBEN"),
        ElementsAre("box error \"Fehler (Eingabe)\" \"Eingabefehler im Feld \\\"Erhaltung\\\".\\nVerwenden "
                    "Sie nur die Ziffern 0 bis 8 (die Kennziffern der Erhaltung).\" -> ok",
                    "text 301 \"7\"", "text 302 \"Eule\"", "text 305 \"\"", "end EINGEBEN 0"));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(RecordDialogTest, APictureChosenForOneEntryIsNotGivenToTheNext) {
    MakeCollection({});
    fs::copy_file(fs::path(VELMARO_RESOURCES_DIR) / "demo.rle", "posthorn.rle");
    // 328 opens the choice of picture, 401 takes the name and 408 accepts it. The second entry is
    // stored from the same open dialog without a new choice, which is where a remembered picture
    // would slip in.
    const ProgramRun run =
        Run("menu 121\nclick 328\ntype 401 \"posthorn.rle\"\nclick 408\ntype 301 \"1\"\n"
            "click 321\ntype 301 \"2\"\nclick 321\nclick 324\n");
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<Stamp> stored = Stored();
    // Stops the test here when an entry is missing, since the lines below index both.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].bild, "posthorn.rle") << "named from the collection's folder, where it lies";
    EXPECT_EQ(stored[1].bild, "\xF8");
}

// --- the code reference windows ---------------------------------------------------

using snapshot_testing::Pixel;
using snapshot_testing::ReadSnapshot;
using snapshot_testing::Snapshot;

TEST_F(RecordDialogTest, ReferenceWindowsStandOutAgainstTheirDialog) {
    MakeCollection({Numbered(5)});
    constexpr Pixel kYellow{255, 255, 0}, kCyan{0, 255, 255};
    // The colour depends on the dialog, yellow for entering and cyan for editing, while the size
    // depends on the field: 305 brings up a window of 409 by 220 and 310 one of 411 by 180.
    const struct {
        const char* command;
        const char* field;
        Pixel colour;
        int width, client_height;
    } cases[] = {
        {"menu 121", "305", kYellow, 409, 220},
        {"menu 121", "310", kYellow, 411, 180},
        {"menu 122", "305", kCyan, 409, 220},
        {"menu 122", "310", kCyan, 411, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.field);
        // Moving the focus into the field is enough to open its reference window, which the script
        // addresses as window 1.
        const ProgramRun run = Run(std::string(c.command) + "\nfocus " + c.field +
                                   "\nsnapshot 1 \"reference.ppm\"\nclick 324\n");
        ASSERT_EQ(run.exit_code, 0);
        const Snapshot shot = ReadSnapshot("reference.ppm");
        EXPECT_EQ(shot.width, c.width);
        EXPECT_EQ(shot.height, c.client_height);
        // Two opposite corners are compared, so the colour has to reach the edges of the client
        // area and not just lie behind the text.
        EXPECT_EQ(shot.At(0, 0), c.colour);
        EXPECT_EQ(shot.At(shot.width - 1, shot.height - 1), c.colour);
        // Each case writes the same file name. Removing it keeps a later case that took no
        // snapshot from passing on the picture of an earlier one.
        fs::remove("reference.ppm");
    }
}

// The screen rectangles that "place" actions recorded, by id.
std::map<int, Rect> Places(const ProgramRun& run) {
    std::map<int, Rect> places;
    for (const std::string& line : LinesStartingWith(run, "place ")) {
        // Skips the six characters of "place ", leaving the id and the four edges to be read in
        // the order left, top, right, bottom.
        std::istringstream in(line.substr(6));
        int id = 0;
        Rect area;
        in >> id >> area.left >> area.top >> area.right >> area.bottom;
        // An id placed twice in one run keeps its last rectangle.
        places[id] = area;
    }
    return places;
}

TEST_F(RecordDialogTest, AReferenceWindowStandsBesideItsDialogAndCoversNoField) {
    MakeCollection({Numbered(5)});
    // Large enough to leave room beside the dialog. The smaller default screen, where there is
    // none, has its own test below.
    constexpr Rect kScreen{0, 0, 1280, 1024};
    for (const char* command : {"menu 121", "menu 122"}) {
        for (const char* field : {"305", "310"}) {
            SCOPED_TRACE(std::string(command) + " " + field);
            std::string script = std::string(command) + "\nfocus " + field + "\nplace 0\nplace 1\n";
            // The fields and two buttons of the form. Ids 0 and 1 stand for the dialog and the
            // reference window and are placed before them.
            for (int id : {301, 302, 305, 307, 310, 312, 314, 317, 321, 324})
                script += "place " + std::to_string(id) + "\n";
            // Called directly because the screen has to be passed in, so the steps that open the
            // collection are spelled out: menu 112, the name, then button 1.
            const ProgramRun run = testing_program::RunProgram(
                "menu 112\ntype 101 \"BESTAND\"\nclick 1\n" + script + "key ESCAPE\n", {}, kScreen);
            ASSERT_EQ(run.exit_code, 0);
            const std::map<int, Rect> places = Places(run);
            // Checked before at() is used, which would throw if the reference window had not
            // opened.
            ASSERT_TRUE(places.contains(1));
            const Rect reference = places.at(1);
            EXPECT_TRUE(Intersection(reference, places.at(0)).Empty()) << "it lies on the dialog";
            // A part beyond the screen would be cut off by the intersection, so equal widths here
            // and equal heights below mean that the whole window is visible.
            EXPECT_EQ(Intersection(reference, kScreen).Width(), reference.Width()) << "it leaves the screen";
            EXPECT_EQ(Intersection(reference, kScreen).Height(), reference.Height())
                << "it leaves the screen";
            for (const auto& [id, area] : places) {
                if (id <= 1) continue;
                EXPECT_TRUE(Intersection(reference, area).Empty()) << "it covers control " << id;
            }
            // It stands beside the form, level with the dialog's upper half.
            EXPECT_GE(reference.left, places.at(0).right);
            EXPECT_LT(reference.top, places.at(0).bottom);
        }
    }
}

TEST_F(RecordDialogTest, OnAScreenWithoutRoomBesideTheDialogTheReferenceWindowStaysOnTheScreen) {
    MakeCollection({});
    const ProgramRun run = Run("menu 121\nfocus 305\nplace 1\nkey ESCAPE\n");
    ASSERT_EQ(run.exit_code, 0);
    const Rect reference = Places(run).at(1);
    // The window is pushed flush against the right edge of the 640 by 480 screen. Nothing is asked
    // here about overlap with the dialog, which cannot be avoided without room.
    EXPECT_EQ(reference.right, 640);
    EXPECT_GE(reference.top, 0);
    EXPECT_LE(reference.bottom, 480);
}

TEST_F(RecordDialogTest, TheReferenceWindowGoesWhenTheFieldLosesTheFocus) {
    MakeCollection({});
    // The script needs no closing click: taking a snapshot of a window that has gone ends the run
    // with exit code 2.
    const ProgramRun run = Run("menu 121\nfocus 305\nfocus 307\nsnapshot 1 \"reference.ppm\"\n");
    EXPECT_EQ(run.exit_code, 2) << "no window 1 is left to take a snapshot of";
    EXPECT_FALSE(fs::exists("reference.ppm"));
}

// --- Bearbeiten, Satzweise -----------------------------------------------------------

TEST_F(RecordDialogTest, EditingStepsInCatalogueOrderAndWarnsAtBothEnds) {
    // Made in the order 40, 5, 12, so an editing dialog that went by the order of storing would
    // start with 40 instead of 5.
    MakeCollection({Numbered(40), Numbered(5), Numbered(12)});
    // The first step back from 5 warns and stays. Two steps forward reach 12 and 40, and the third
    // warns and stays on 40.
    const ProgramRun run =
        Run("menu 122\ndump 301\nclick 330\ndump 301\nclick 329\ndump 301\nclick 329\n"
            "dump 301\nclick 329\ndump 301\nclick 324\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesAfter(run, "dialog BEARBEITEN"),
                ElementsAre("text 301 \"5\"", kStartWarning, "text 301 \"5\"", "text 301 \"12\"",
                            "text 301 \"40\"", kEndWarning, "text 301 \"40\"", "end BEARBEITEN 0"));
}

TEST_F(RecordDialogTest, AChangedEntryIsConfirmedAndShownAsStored) {
    Stamp stamp = Numbered(12);
    stamp.bild = "/bilder/alt.bmp";
    MakeCollection({stamp});
    // The form is dumped after the store, so it shows values read in their stored form: the typed
    // 7 comes back as 7,00 and 12,5 as 12,50. The untouched empty price 317 is stored as .00 and
    // shown as 0,00.
    const ProgramRun run =
        Run("menu 122\ntype 307 \"3\"\ntype 312 \"7\"\ntype 314 \"12,5\"\nclick 321\ndump 307\ndump 312\n"
            "dump 314\ndump 317\nclick 324\n");
    EXPECT_THAT(LinesAfter(run, "dialog BEARBEITEN"),
                ElementsAre(kChanged, "text 307 \"3\"", "text 312 \"7,00\"", "text 314 \"12,50\"",
                            "text 317 \"0,00\"", "end BEARBEITEN 0"));
    // Without a picture chosen in this dialog the entry keeps its own.
    EXPECT_THAT(Stored(), ElementsAre(Stamp{12, "", "", "3", "", "7.00", "12.5", ".00", "/bilder/alt.bmp"}));
}

TEST_F(RecordDialogTest, DeletingShowsTheNextEntryAndTheLastEntryClosesTheDialog) {
    MakeCollection({Numbered(5), Numbered(12), Numbered(40)});
    // One step leads to 12, which is deleted; the form then shows 40, the entry that followed it,
    // and not 5. The answer has to be given before the click, because the question comes up during
    // it.
    ProgramRun run = Run("menu 122\nclick 329\nanswer yes\nclick 331\ndump 301\nclick 324\n");
    EXPECT_THAT(LinesAfter(run, "dialog BEARBEITEN"),
                ElementsAre(kAskDelete, kDeleted, "text 301 \"40\"", "end BEARBEITEN 0"));
    EXPECT_THAT(Numbers(Stored()), ElementsAre(5, 40));

    // Works on the 5 and 40 that the first run left. The second deletion empties the file and the
    // dialog ends by itself, so the script has no closing click.
    run = Run("menu 122\nanswer yes\nclick 331\nanswer yes\nclick 331\n");
    EXPECT_THAT(
        LinesAfter(run, "dialog BEARBEITEN"),
        ElementsAre(kAskDelete, kDeleted, kAskDelete, kDeleted,
                    "box error \"Warnung (Datei)\" \"Die Datei ist jetzt leer.\" -> ok", "end BEARBEITEN 0"));
    EXPECT_TRUE(Stored().empty());
}

// --- Bearbeiten, Tabelle ----------------------------------------------------------------

TEST_F(RecordDialogTest, PagesMoveByNineteenEntriesAndStopAtTheEnds) {
    MakeCollection(NumberedRange(1, 40));
    const ProgramRun run =
        Run("menu 123\ndump 600\nclick 607\ndump 600\nclick 607\ndump 600\nclick 607\ndump 600\n"
            "click 606\ndump 600\nclick 606\ndump 600\nclick 606\ndump 600\nclick 612\n");
    EXPECT_EQ(run.exit_code, 0);
    // Forty entries make pages of 19, 19 and 2. The third click forward changes nothing on the
    // short page 39 to 40, two clicks back lead to 20 and 1, and the third again changes nothing.
    EXPECT_THAT(TablePages(run), ElementsAre(Range(1, 19), Range(20, 38), Range(39, 40), Range(39, 40),
                                             Range(20, 38), Range(1, 19), Range(1, 19)));
    EXPECT_THAT(LinesStartingWith(run, "box "), testing::IsEmpty()) << "pages move silently";
}

TEST_F(RecordDialogTest, LinesMoveByOneEntryAndWarnAtTheEnds) {
    MakeCollection(NumberedRange(1, 40));
    // One line forward gives 2 to 20 and one back gives 1 to 19; the next one back warns. Two
    // pages on, the list shows 39 and 40, and a further line is refused with a warning because the
    // last entry is already in view.
    const ProgramRun run =
        Run("menu 123\nclick 604\ndump 600\nclick 601\ndump 600\nclick 601\ndump 600\n"
            "click 607\nclick 607\nclick 604\ndump 600\nclick 612\n");
    EXPECT_THAT(TablePages(run), ElementsAre(Range(2, 20), Range(1, 19), Range(1, 19), Range(39, 40)));
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(kStartWarning, kEndWarning));
}

TEST_F(RecordDialogTest, TheTableGoesByTheKeyboardAndEnterOpensTheHighlightedEntry) {
    MakeCollection(NumberedRange(1, 40));
    const struct {
        std::vector<const char*> keys;
        std::vector<uint32_t> page;
        const char* opened;
        bool beeps;
    } cases[] = {
        {{}, Range(1, 19), "1", false},
        {{"DOWN", "DOWN"}, Range(1, 19), "3", false},
        {{"DOWN", "UP"}, Range(1, 19), "1", false},
        {{"END"}, Range(22, 40), "40", false},
        {{"END", "HOME"}, Range(1, 19), "1", false},
        {{"PAGEDOWN"}, Range(20, 38), "20", false},
        {{"PAGEDOWN", "PAGEDOWN", "PAGEUP"}, Range(20, 38), "20", false},
        // Past the list's last line it moves on by one entry ...
        {std::vector<const char*>(19, "DOWN"), Range(2, 20), "20", false},
        // ... and back past its first line.
        {{"PAGEDOWN", "UP"}, Range(19, 37), "19", false},
        // At either end of the collection there is nothing to move to.
        {{"END", "DOWN"}, Range(22, 40), "40", true},
        {{"UP"}, Range(1, 19), "1", true},
    };
    for (const auto& c : cases) {
        std::string script = "menu 123\n";
        for (const char* key : c.keys) script += std::string("key ") + key + "\n";
        // The page is dumped before ENTER opens the editing dialog. The first ESCAPE closes that
        // dialog and the second the table beneath it.
        const ProgramRun run = Run(script + "dump 600\nkey ENTER\ndump 301\nkey ESCAPE\nkey ESCAPE\n");
        const std::string keys = testing::PrintToString(c.keys);
        EXPECT_EQ(run.exit_code, 0) << keys;
        ASSERT_FALSE(TablePages(run).empty()) << keys;
        EXPECT_EQ(TablePages(run).front(), c.page) << keys;
        EXPECT_THAT(LinesStartingWith(run, "text 301 "),
                    ElementsAre(std::string("text 301 \"") + c.opened + "\""))
            << keys;
        // At an end the keyboard only beeps, whereas the line buttons 601 and 604 show a warning
        // box; the next check holds the keys to that.
        EXPECT_EQ(!LinesStartingWith(run, "beep").empty(), c.beeps) << keys;
        EXPECT_THAT(LinesStartingWith(run, "box "), testing::IsEmpty()) << keys;
        EXPECT_THAT(LinesStartingWith(run, "end "),
                    ElementsAre("end DlgOpenBox 1", "end BEARBEITEN 0", "end TABELLE 1"))
            << keys;
    }
}

TEST_F(RecordDialogTest, ASmallCollectionIsListedWholeAndStaysWhateverTheButtons) {
    MakeCollection(NumberedRange(1, 5));
    const ProgramRun run = Run(
        "menu 123\ndump 600\nclick 607\nclick 606\nclick 604\ndump 600\nclick 601\ndump 600\nclick 612\n");
    EXPECT_THAT(TablePages(run), ElementsAre(Range(1, 5), Range(1, 5), Range(1, 5)));
    // The two page clicks before them bring no box. Only the line buttons warn, 604 at the end and
    // 601 at the start, though all five entries are in view the whole time.
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(kEndWarning, kStartWarning));
}

TEST_F(RecordDialogTest, EditingFromTheTableOpensTheChosenLine) {
    MakeCollection(NumberedRange(1, 40));
    const struct {
        const char* moves;  // in the table, before the choice
        const char* choice;
        const char* shown;
        std::vector<uint32_t> after;  // the list once the editing dialog ended
    } cases[] = {
        {"", "dblclick 600 0", "1", Range(1, 19)},
        {"", "dblclick 600 4", "5", Range(5, 23)},
        {"click 604\n", "dblclick 600 0", "2", Range(2, 20)},
        {"click 607\n", "select 600 18\nclick 608", "38", Range(38, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.moves) + c.choice);
        // Dumps the table after the editing dialog has been closed with 324, so the page is the
        // one the table built on its return.
        const ProgramRun run = Run(std::string("menu 123\n") + c.moves + c.choice +
                                   "\ndump 301\nclick 324\ndump 600\nclick 612\n");
        const std::vector<std::string> editing = LinesAfter(run, "dialog BEARBEITEN");
        ASSERT_GE(editing.size(), 2u);
        EXPECT_EQ(editing[0], std::string("text 301 \"") + c.shown + "\"");
        EXPECT_EQ(editing[1], "end BEARBEITEN 0");
        ASSERT_FALSE(TablePages(run).empty());
        EXPECT_EQ(TablePages(run).back(), c.after);
    }
}

TEST_F(RecordDialogTest, DeletingTheLastEntryFromTheTableClosesTheTable) {
    MakeCollection({Numbered(7)});
    // The script never clicks 612. The table has to end by itself once its only entry is gone.
    const ProgramRun run = Run("menu 123\ndblclick 600 0\nanswer yes\nclick 331\ncaption\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(run, "end "), testing::Contains("end TABELLE 1"));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(RecordDialogTest, TheTableShowsTheStoredTextsInTheirColumns) {
    // The condition 3 is listed as the letter o, prices get a decimal comma, and the mark moves
    // from before the prices to the last column. Shorter numbers are filled with two blanks for
    // each missing digit: 3,00 has five digits fewer than 123456,00 and gets ten blanks.
    MakeCollection({Stamp{123, "Posthorn", "3", "12", "VT", "3.00", ".00", "123456.00", "\xF8"}});
    const ProgramRun run = Run("menu 123\ndump 600\nclick 612\n");
    EXPECT_THAT(
        LinesAfter(run, "dialog TABELLE"),
        ElementsAre(
            "list 600 1",
            "  \"123\\tPosthorn\\to\\t          12\\t          3,00\\t          0,00\\t123456,00\\tVT\"",
            "end TABELLE 1"));
}

// --- entries that cannot be read ----------------------------------------------------

const std::string kLocked = "box error \"Dateifehler\" \"Datensatz ist gesperrt\" -> ok";

// `numbers` with 0 for the line of an entry that cannot be read.
std::vector<uint32_t> WithUnreadable(std::vector<uint32_t> numbers,
                                     std::initializer_list<uint32_t> unreadable) {
    // Works on the copy taken by value, so the caller's list stays as it was. For 1 to 19 with 10
    // and 20 unreadable only the tenth number becomes 0, because 20 is not on the page.
    for (uint32_t& n : numbers)
        if (std::find(unreadable.begin(), unreadable.end(), n) != unreadable.end()) n = 0;
    return numbers;
}

TEST_F(RecordDialogTest, EditingShowsTheErrorOfALockedEntryAndStepsOnPastIt) {
    MakeCollection({Numbered(5), Numbered(12), Numbered(40)});
    // Slots count from 0 in the order of making, so slot 1 is entry 12. The bit is set in the file
    // after the collection is made and before the program opens it.
    testing_program::DamageRecord("BESTAND", 1, testing_program::RecordDamage::kLockBit);
    const ProgramRun run =
        Run("menu 122\ndump 301\nclick 329\ndump 301\nclick 329\ndump 301\nclick 330\ndump 301\nclick 330\n"
            "dump 301\nclick 324\n");
    // The locked entry is met from both sides, and each time its error is shown and the form is
    // left empty. Stepping on from the empty form asks nothing about storing, and the position
    // still leads to 40 and back to 5.
    EXPECT_THAT(LinesAfter(run, "dialog BEARBEITEN"),
                ElementsAre("text 301 \"5\"", kLocked, "text 301 \"\"", "text 301 \"40\"", kLocked,
                            "text 301 \"\"", "text 301 \"5\"", "end BEARBEITEN 0"));
}

TEST_F(RecordDialogTest, TheTableListsALockedEntryByItsErrorAndGoesOnPastIt) {
    MakeCollection(NumberedRange(1, 40));
    // The entries were made in ascending order from 1, so slots 9 and 19 hold the numbers 10 and
    // 20.
    for (int slot : {9, 19})
        testing_program::DamageRecord("BESTAND", slot, testing_program::RecordDamage::kLockBit);
    const ProgramRun run =
        Run("menu 123\ndump 600\nclick 604\ndump 600\nclick 604\ndump 600\nclick 601\ndump 600\nclick 601\n"
            "dump 600\nclick 612\n");
    EXPECT_THAT(TablePages(run),
                ElementsAre(WithUnreadable(Range(1, 19), {10}), WithUnreadable(Range(2, 20), {10, 20}),
                            WithUnreadable(Range(3, 21), {10, 20}), WithUnreadable(Range(2, 20), {10, 20}),
                            WithUnreadable(Range(1, 19), {10})));
    EXPECT_THAT(LinesStartingWith(run, "  "), testing::Contains("  \"Datensatz ist gesperrt\""));
    // Filling the list names the error in its line; a single step shows it too.
    EXPECT_THAT(LinesStartingWith(run, "box "), ElementsAre(kLocked));
}

}  // namespace
