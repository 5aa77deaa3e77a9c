// Collection files: naming, the create dialog, opening, deleting and the
// caption, driven through the scripted backend in a scratch directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "engine/db_check.h"
#include "tests/collections/collection_fixture.h"
#include "tests/engine/host_conditions.h"
#include "tests/support/other_program.h"
#include "ui/program_state.h"

namespace {

using namespace collection_testing;

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder's entries but the test's own profile.
std::set<std::string> EntriesOf(const fs::path& directory) {
    std::set<std::string> names;
    // Directories count by their own name and are not entered, so Sicherungen stands for any
    // number of backups. XDG_CONFIG_HOME has to be set, as a path cannot be made from the null
    // that getenv would return.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        if (entry.path() != fs::path(std::getenv("XDG_CONFIG_HOME")))
            names.insert(entry.path().filename().string());
    return names;
}

// --- naming -----------------------------------------------------------------

TEST(ReplaceExtensionTest, ReplacesFromTheFirstDotOfTheLastComponentOnly) {
    // Dots in directory names do not count, as in "alt.2024/LISTE.ZBK", nor do those of "..". In
    // the file name the first dot decides, so "archiv.tar.gz" becomes "archiv.ZBK". A name without
    // a dot gets the extension appended, even an empty one.
    const struct {
        const char* name;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"NEU", ".ZBK", "NEU.ZBK"},
        {"LISTE.DAT", ".ZBK", "LISTE.ZBK"},
        {"/home/sammler/DEUTSCH.ZBK", ".IDX", "/home/sammler/DEUTSCH.IDX"},
        {"/a.b/c", ".ZBK", "/a.b/c.ZBK"},
        {"alt.2024/LISTE.ZBK", ".txt", "alt.2024/LISTE.txt"},
        {"../NEU", ".ZBK", "../NEU.ZBK"},
        {"x.", ".IDX", "x.IDX"},
        {"archiv.tar.gz", ".ZBK", "archiv.ZBK"},
        {"", ".ZBK", ".ZBK"},
    };
    for (const auto& c : cases) {
        // ReplaceExtension changes the string it is given, hence the copy.
        std::string name = c.name;
        ReplaceExtension(name, c.extension);
        EXPECT_EQ(name, c.expected) << c.name;
    }
}

// Data and index names of a long path stay apart: cut to one length, both
// would name the same file.
TEST(ReplaceExtensionTest, KeepsTheWholeExtensionOfALongName) {
    // With four characters of extension, 124 comes to 128, so the lengths lie closely on both
    // sides of that size and 300 lies far beyond it.
    for (const size_t length : {123u, 124u, 125u, 126u, 300u}) {
        const std::string base(length, 'A');
        const PairNames names = PairNamesOf(base);
        EXPECT_EQ(names.data, base + ".ZBK") << length;
        EXPECT_EQ(names.index, base + ".IDX") << length;
    }
}

// --- create -----------------------------------------------------------------

class CreateTest : public CollectionFilesTest {
protected:
    // Types `name` into ANLEGEN, creates, and fills DATEIDATEN.
    CommandRun CreateNamed(const std::string& name) {
        // The first click accepts ANLEGEN and brings up DATEIDATEN, whose two typed texts are
        // later found in sammelgebiet and nachname. Click 1211 accepts that dialog.
        return Run("type 401 \"" + name +
                       "\"\nclick 1\n"
                       "type 1200 \"Deutschland\"\ntype 1203 \"Meier\"\nclick 1211\n",
                   CreateCommand);
    }
    // Gives the last directory a "dump 403" put out, searching from the end so that earlier dumps
    // do not count, or an empty string if there was none. The rfind at position 0 is a test for
    // the beginning of the line.
    std::string DirectoryShown(const CommandRun& run) {
        for (auto it = run.transcript.rbegin(); it != run.transcript.rend(); ++it)
            if (it->rfind("text 403 ", 0) == 0) return *it;
        return "";
    }
};

// The name LISTE.DAT shows that a typed extension gives way to those of the pair.
TEST_F(CreateTest, ATypedNameCreatesBothFilesWithOwnerDataAndLeavesNothingOpen) {
    const struct {
        const char* typed;
        const char* base;
    } cases[] = {{"NEU", "NEU"}, {"LISTE.DAT", "LISTE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const CommandRun run = CreateNamed(c.typed);
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(run.Saw("dialog ANLEGEN \"Datei anlegen\""));
        EXPECT_TRUE(run.Saw("dialog DATEIDATEN \"Dateidaten eingeben...\""));
        EXPECT_TRUE(run.boxes.empty());
        EXPECT_TRUE(fs::is_regular_file(Path(std::string(c.base) + ".ZBK")));
        EXPECT_TRUE(fs::is_regular_file(Path(std::string(c.base) + ".IDX")));
        EXPECT_FALSE(Program().collection.IsOpen());
        EXPECT_EQ(run.caption, "VELMARO");
        EXPECT_EQ(Program().edit_brush, 0u);

        // Read back from the files, so this checks what was stored and not what the program still
        // has in memory. The length has to be that of the whole block.
        const StoredArea area = ReadStoredArea(Path(c.base));
        EXPECT_EQ(area.length, sizeof(OwnerDataBlock));
        EXPECT_STREQ(area.block.sammelgebiet, "Deutschland");
        EXPECT_STREQ(area.block.nachname, "Meier");
        EXPECT_EQ(area.block.list_kind, '0');
    }
    // Both cases ran in the same folder, so four files in all means that neither left anything
    // else, a backup folder included.
    EXPECT_EQ(EntriesOf(root_), (std::set<std::string>{"NEU.ZBK", "NEU.IDX", "LISTE.ZBK", "LISTE.IDX"}));
}

TEST_F(CreateTest, CreatingClosesTheOpenCollectionFirst) {
    MakeCollection(Path("ALT"), '0');
    // Opening and creating happen within one run. The open takes no actions from the script, which
    // is used up by the two dialogs of CreateCommand.
    const CommandRun run = Run("type 401 \"NEU\"\nclick 1\nclick 1211\n", [] {
        OpenNamedCollection("ALT");
        ASSERT_TRUE(Program().collection.IsOpen());
        CreateCommand();
    });
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(Program().collection.IsOpen());
    EXPECT_EQ(run.caption, "VELMARO");
    // Closed properly: the engine opens it again without a warning.
    EXPECT_EQ(DbClose(OpenPairDirectly(Path("ALT"))), kDbOk);
}

TEST_F(CreateTest, ANewCollectionInADirectoryReachedThroughTheListIsCreatedThere) {
    fs::create_directory(root_ / "SUB");
    // The list shows "[..]" and then "[SUB]".
    const CommandRun run =
        Run("dblclick 406 1\ndump 403\ntype 401 \"NEU\"\nclick 1\ntype 1200 \"Deutschland\"\nclick 1211\n",
            CreateCommand);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(DirectoryShown(run), "text 403 \"" + Path("SUB") + "\"");
    EXPECT_TRUE(fs::is_regular_file(root_ / "SUB" / "NEU.ZBK"));
    EXPECT_TRUE(fs::is_regular_file(root_ / "SUB" / "NEU.IDX"));
    EXPECT_FALSE(fs::exists(root_ / "NEU.ZBK"));
    EXPECT_FALSE(Program().collection.IsOpen());
    EXPECT_EQ(run.caption, "VELMARO");
    EXPECT_STREQ(ReadStoredArea((root_ / "SUB" / "NEU").string()).block.sammelgebiet, "Deutschland");
    // The directory is remembered as a whole path: wherever the program
    // stands, the dialog opens there again.
    EXPECT_EQ(Program().remembered_directory, Path("SUB").c_str());
    // Stands in the root again, so that the SUB shown by the second dialog can come only from the
    // remembered directory.
    fs::current_path(root_);
    const CommandRun again = Run("dump 403\nclick 2\n", CreateCommand);
    EXPECT_EQ(DirectoryShown(again), "text 403 \"" + Path("SUB") + "\"");
}

TEST_F(CreateTest, APatternNavigatesAndKeepsTheDialogOpen) {
    fs::create_directory(root_ / "SUB");
    // What is remembered differs from what is shown: a way down such as SUB is kept, while "*.*",
    // a missing directory and a way up leave nothing. The third row also finds SUB by a name in
    // the other letter case.
    const struct {
        const char* typed;
        std::string shown;       // the current directory afterwards
        std::string remembered;  // the remembered directory afterwards
    } cases[] = {
        {"*.*", root_.string(), ""},
        {"SUB/*.ZBK", Path("SUB"), Path("SUB")},
        {"sub/*.ZBK", Path("SUB"), Path("SUB")},
        // A directory that is not there leaves the dialog where it is.
        {"FEHLT/*.ZBK", root_.string(), ""},
        // A way up is forgotten once it has been taken.
        {"../*.ZBK", root_.parent_path().string(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A pattern changes both the working directory and the remembered one, so both are set
        // back or the next case would start where this one ended.
        fs::current_path(root_);
        Program().remembered_directory.clear();
        const CommandRun run =
            Run(std::string("type 401 \"") + c.typed + "\"\nclick 1\ndump 403\nclick 2\n", CreateCommand);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(DirectoryShown(run), "text 403 \"" + c.shown + "\"");
        EXPECT_FALSE(run.Saw("dialog DATEIDATEN \"Dateidaten eingeben...\""));
        EXPECT_TRUE(run.boxes.empty());
        // The dialog ended exactly once, through the closing click 2; the pattern itself did not
        // end it.
        EXPECT_EQ(run.Count("end ANLEGEN 2"), 1);
        EXPECT_EQ(Program().remembered_directory, c.remembered.c_str());
        EXPECT_EQ(fs::current_path(), fs::path(c.shown));
    }
    // After five patterns there is still nothing but the directory made at the start: a pattern is
    // not taken as the name of a new collection.
    EXPECT_EQ(EntriesOf(root_), (std::set<std::string>{"SUB"}));
}

TEST_F(CreateTest, NoNameAndNoChosenDirectoryIsRefusedAndTheDialogStaysOpen) {
    // Reading field 401 after the box works only while the dialog is still there; click 2 then
    // closes it.
    const CommandRun run = Run("click 1\ndump 401\nclick 2\n", CreateCommand);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "error");
    EXPECT_EQ(run.boxes[0].caption, "");
    EXPECT_EQ(run.boxes[0].text, "Es wurde kein Dateiname eingegeben.");
    EXPECT_TRUE(run.Saw("text 401 \"\""));
    EXPECT_EQ(EntriesOf(root_), std::set<std::string>{});
}

TEST_F(CreateTest, WithAnEmptyNameAClickedDirectoryIsEntered) {
    fs::create_directory(root_ / "SUB");
    const CommandRun run = Run("select 406 1\nclick 1\ndump 403\nclick 1\nclick 2\n", CreateCommand);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(DirectoryShown(run), "text 403 \"" + Path("SUB") + "\"");
    // Once entered, the click is used up: an empty name is refused again.
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "Es wurde kein Dateiname eingegeben.");
}

TEST_F(CreateTest, HelpAsksForTheCreateTopicAndCancelCreatesNothing) {
    // A name is typed first, so that leaving by Escape has something it could have created.
    const CommandRun run = Run("type 401 \"NEU\"\nclick 520\nkey ESCAPE\n", CreateCommand);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(HelpCodes(), std::vector<int>{1});
    EXPECT_EQ(EntriesOf(root_), std::set<std::string>{});
}

TEST_F(CreateTest, AFailedCreateShowsTheEngineErrorAndLeavesNothingOpen) {
    // Without a pattern the missing directory is not navigated to but goes to the engine as part
    // of the name. The script has no closing click: the command has to come to its end by itself
    // after the error box.
    const CommandRun run = Run("type 401 \"FEHLT/NEU\"\nclick 1\n", CreateCommand);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
    EXPECT_FALSE(run.Saw("dialog DATEIDATEN \"Dateidaten eingeben...\""));
    EXPECT_FALSE(Program().collection.IsOpen());
    EXPECT_EQ(run.caption, "VELMARO");
}

// Inserts a record with only its catalogue number into the pair `base`;
// the engine's answer.
EngineStatus InsertNumber(uint16_t handle, uint32_t katalognummer) {
    // EXPECT is used because ASSERT cannot leave a function that returns a value.
    RecordBuffer record{};
    EXPECT_EQ(DbAllocBuffer(handle, field::kDataFile, &record), kDbOk);
    // Points at the parameter itself, so it is good only within this call. The bytes are copied
    // into the record by DbPutField before the insert.
    RecordBuffer number{0, &katalognummer, sizeof katalognummer, 0, 0};
    EXPECT_EQ(DbPutField(handle, field::kKatalognummer, &record, &number), kDbOk);
    // The answer is held until the buffer is freed, so that the buffer is released for a refused
    // insert as well.
    const EngineStatus status = DbInsert(handle, &record);
    DbFreeBuffer(&record);
    return status;
}

// Each case starts from a newly made pair. For No, the files have to stay the same to the byte;
// for both answers, the owner data of the other collector has to survive.
TEST_F(CreateTest, TheNameOfACollectionOpensItOnYesAndNeverTouchesItsOwnerData) {
    const struct {
        const char* typed;
        const char* actions;  // after the name
        bool opened;
    } cases[] = {
        {"ALT", "answer yes\nclick 1\n", true},
        {"alt.dat", "answer yes\nclick 1\n", true},
        // No keeps the dialog open for another name.
        {"ALT", "answer no\nclick 1\nclick 2\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.actions);
        // The check at the end takes this folder as the sign of an open, so one left by the case
        // before must not be there.
        fs::remove_all(root_ / "Sicherungen");
        // A filter list received from another collector.
        MakeCollection(Path("ALT"), '3', "Europa", "Schulz");
        const uint16_t handle = OpenPairDirectly(Path("ALT"));
        ASSERT_EQ(InsertNumber(handle, 7), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        const std::string data = FileBytes(root_ / "ALT.ZBK"), index = FileBytes(root_ / "ALT.IDX");

        // "alt.dat" reaches ALT.ZBK in two steps: its extension is replaced, and the name is then
        // found without regard to letter case.
        const CommandRun run = Run(std::string("type 401 \"") + c.typed + "\"\n" + c.actions, CreateCommand);
        ASSERT_TRUE(run.finished);
        EXPECT_FALSE(run.Saw("dialog DATEIDATEN \"Dateidaten eingeben...\""));
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].kind, "question");
        EXPECT_EQ(run.boxes[0].caption, "Hinweis");
        EXPECT_EQ(run.boxes[0].text, "Die Sammlung " + Path("ALT.ZBK") +
                                         " gibt es schon. \xC3\x96"
                                         "ffnen?");
        EXPECT_EQ(Program().collection.IsOpen(), c.opened);
        if (c.opened) {
            EXPECT_EQ(run.caption, "ALT.ZBK, Europa, Suchliste-Tausch, Schulz");
            EXPECT_EQ(run.Count("end ANLEGEN 1"), 1);
            // Closed here so that the stored area is read from a closed pair and the next case
            // starts with nothing open.
            CloseLeftOpen();
        } else {
            EXPECT_EQ(run.caption, "VELMARO");
            EXPECT_EQ(run.Count("end ANLEGEN 2"), 1);
            EXPECT_EQ(FileBytes(root_ / "ALT.ZBK"), data);
            EXPECT_EQ(FileBytes(root_ / "ALT.IDX"), index);
        }
        const StoredArea area = ReadStoredArea(Path("ALT"));
        EXPECT_EQ(area.block.list_kind, '3');
        EXPECT_STREQ(area.block.nachname, "Schulz");
        // Opened to work on, it is backed up first.
        std::set<std::string> expected{"ALT.ZBK", "ALT.IDX"};
        if (c.opened) expected.insert("Sicherungen");
        EXPECT_EQ(EntriesOf(root_), expected);
    }
}

TEST_F(CreateTest, ALeftoverIndexIsReplacedOnlyOnYesAndTheNewCollectionTakesEntries) {
    const struct {
        const char* actions;
        bool created;
    } cases[] = {
        {"answer no\nclick 1\nclick 2\n", false},
        {"answer yes\nclick 1\ntype 1200 \"Europa\"\nclick 1211\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        // The index of a pair whose data file went.
        const uint16_t old_pair = OpenPairDirectly(Path("REST"));
        // The entry gives the index something to lose, and number 1 is the one inserted again into
        // the new pair at the end.
        ASSERT_EQ(InsertNumber(old_pair, 1), kDbOk);
        ASSERT_EQ(DbClose(old_pair), kDbOk);
        fs::remove(root_ / "REST.ZBK");
        // Kept to show after a No that the index was not touched.
        const std::string leftover = FileBytes(root_ / "REST.IDX");

        const CommandRun run = Run("type 401 \"REST\"\n" + std::string(c.actions), CreateCommand);
        ASSERT_TRUE(run.finished);
        ASSERT_GE(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].kind, "question");
        EXPECT_EQ(run.boxes[0].caption, "Warnung");
        EXPECT_EQ(run.boxes[0].text, "Zur Indexdatei " + Path("REST.IDX") +
                                         " gibt es keine Datendatei.\nSoll die Indexdatei ersetzt werden?");
        // The second button is No, so pressing Enter without reading does not replace the index.
        EXPECT_EQ(run.boxes[0].style.default_button, BoxDefault::kSecond);
        EXPECT_EQ(run.boxes.size(), 1u);
        EXPECT_FALSE(Program().collection.IsOpen());
        EXPECT_EQ(run.Saw("dialog DATEIDATEN \"Dateidaten eingeben...\""), c.created);
        if (!c.created) {
            EXPECT_EQ(EntriesOf(root_), std::set<std::string>{"REST.IDX"});
            EXPECT_EQ(FileBytes(root_ / "REST.IDX"), leftover);
            // Removed so that the next case can build its pair from nothing again.
            fs::remove(root_ / "REST.IDX");
            continue;
        }
        EXPECT_STREQ(ReadStoredArea(Path("REST")).block.sammelgebiet, "Europa");
        const uint16_t handle = OpenPairDirectly(Path("REST"));
        // Uses the number the leftover index already had: the new pair has to take it like any
        // other.
        EXPECT_EQ(InsertNumber(handle, 1), kDbOk);
        EXPECT_EQ(DbClose(handle), kDbOk);
    }
}

// --- open -------------------------------------------------------------------

class OpenTest : public CollectionFilesTest {};

TEST_F(OpenTest, AFilterFileShowsItsKindInTheCaption) {
    MakeCollection(Path("SUCHE"), '3', "Europa", "Schulz");
    const CommandRun run = Run("type 101 \"SUCHE\"\nclick 1\n", OpenCommand);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(
        run.Saw("dialog DlgOpenBox \"Datei \xC3\xB6"
                "ffnen\""));
    // After the command the collection stays open, with its owner data loaded and both record
    // buffers allocated.
    EXPECT_TRUE(Program().collection.IsOpen());
    EXPECT_EQ(run.caption, "SUCHE.ZBK, Europa, Suchliste-Tausch, Schulz");
    EXPECT_EQ(Program().collection.Owner().list_kind, '3');
    EXPECT_NE(Program().collection.Main().data, nullptr);
    EXPECT_NE(Program().collection.Second().data, nullptr);
    // The flag tells a chosen file from a cancelled box; accepting a name has to leave it false.
    EXPECT_FALSE(FileBoxCancelled);
}

TEST_F(OpenTest, ACollectionWithoutOwnerDataShowsEmptyParts) {
    // OpenPairDirectly makes the pair here, and no owner data is written to it. The caption keeps
    // its commas with nothing between them.
    const uint16_t handle = OpenPairDirectly(Path("LEER"));
    ASSERT_EQ(DbClose(handle), kDbOk);
    const CommandRun run = Run("", [] { OpenNamedCollection("LEER"); });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.caption, "LEER.ZBK, , , ");
}

// The name on disk always wins over the one given: in the chosen path, in the caption and in the
// names of the backups.
TEST_F(OpenTest, NamesResolveOnDiskWithoutRegardToLetterCase) {
    const struct {
        const char* on_disk;  // base name of the pair as created
        const char* given;    // as typed on the command line
    } cases[] = {
        {"NEU", "neu"},
        {"NEU", "neu.zbk"},
        {"neu", "NEU"},
        {"Tausch", "TAUSCH.ZBK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // The names differ in letter case alone, so a pair left by an earlier case could be found
        // in place of this one. The working directory was deleted with the root and has to be
        // entered anew once that exists again.
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);
        MakeCollection(Path(c.on_disk), '0');
        const std::string data = std::string(c.on_disk) + ".ZBK";
        const CommandRun run = Run("", [&] { OpenNamedCollection(c.given); });
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(Program().collection.IsOpen());
        EXPECT_TRUE(run.boxes.empty());
        EXPECT_EQ(Program().chosen_path, Path(data).c_str());
        EXPECT_EQ(run.caption, data + ", , eigene Bestandsliste, ");
        // No second pair in another letter case, and the backup is named as the pair on disk.
        EXPECT_EQ(EntriesOf(root_),
                  (std::set<std::string>{data, std::string(c.on_disk) + ".IDX", "Sicherungen"}));
        // A backup is named by the base, an underscore and more, so for NEU it has to begin with
        // "NEU_" even when "neu" was typed.
        for (const std::string& backup : EntriesOf(root_ / "Sicherungen"))
            EXPECT_EQ(backup.rfind(std::string(c.on_disk) + "_", 0), 0u) << backup;
        // The next case deletes the folder, so the collection must not be open any longer.
        CloseLeftOpen();
    }
}

TEST_F(OpenTest, ALowerCaseNameTypedInTheBoxOpensTheUpperCasePair) {
    // The region in the caption below proves that this pair was opened, and not an empty one made
    // under the typed name.
    MakeCollection(Path("NEU"), '0', "Schweiz");
    const CommandRun run = Run("type 101 \"neu\"\nclick 1\n", OpenCommand);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(Program().collection.IsOpen());
    EXPECT_EQ(run.caption, "NEU.ZBK, Schweiz, eigene Bestandsliste, ");
    EXPECT_EQ(EntriesOf(root_), (std::set<std::string>{"NEU.ZBK", "NEU.IDX", "Sicherungen"}));
}

TEST_F(OpenTest, AMissingNameOnTheCommandLineIsReportedAndNothingIsCreated) {
    // The engine's error has to come up here, since a new empty pair would hide a mistyped name.
    const CommandRun run = Run("", [] { OpenNamedCollection("FEHLT"); });
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
    EXPECT_EQ(run.boxes[0].text, "Datei nicht gefunden.");
    EXPECT_FALSE(Program().collection.IsOpen());
    EXPECT_EQ(EntriesOf(root_), std::set<std::string>{});
}

TEST_F(OpenTest, OpeningClosesTheOpenCollectionFirstEvenWhenTheBoxIsCancelled) {
    MakeCollection(Path("ERSTE"), '0', "Europa");
    MakeCollection(Path("ZWEITE"), '2', "Asien");
    const struct {
        const char* script;
        bool opened;
        const char* caption;
    } cases[] = {
        {"click 2\n", false, "VELMARO"},
        {"type 101 \"ZWEITE\"\nclick 1\n", true, "ZWEITE.ZBK, Asien, Angebotsliste-Tausch, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The script serves OpenCommand alone. Its box comes after the close, so even a cancelled
        // one leaves nothing open and the plain caption.
        const CommandRun run = Run(c.script, [] {
            OpenNamedCollection("ERSTE");
            ASSERT_TRUE(Program().collection.IsOpen());
            OpenCommand();
        });
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(Program().collection.IsOpen(), c.opened);
        EXPECT_EQ(run.caption, c.caption);
        EXPECT_TRUE(run.boxes.empty());
        // The first collection was closed properly before the box showed.
        EXPECT_EQ(DbClose(OpenPairDirectly(Path("ERSTE"))), kDbOk);
        CloseLeftOpen();
    }
}

TEST_F(OpenTest, ACollectionHeldByAnotherProgramIsRefusedAndLeftAsItIs) {
    MakeCollection(Path("BELEGT"), '0', "Europa");
    // The other program holds the pair until this object ends with the test.
    testing_program::OtherProgramHolding child(Path("BELEGT"));
    ASSERT_TRUE(child.Holding());
    // Taken after the other program has opened the pair, so its own opening does not count as a
    // change.
    const std::string data = FileBytes(root_ / "BELEGT.ZBK"), index = FileBytes(root_ / "BELEGT.IDX");

    const CommandRun run = Run("type 101 \"BELEGT\"\nclick 1\n", OpenCommand);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
    EXPECT_EQ(run.boxes[0].text, "Die Datei wird von einem anderen Programm benutzt.");
    EXPECT_EQ(run.boxes[0].kind, "error");
    EXPECT_FALSE(Program().collection.IsOpen());
    EXPECT_EQ(run.caption, "VELMARO");
    EXPECT_EQ(FileBytes(root_ / "BELEGT.ZBK"), data);
    EXPECT_EQ(FileBytes(root_ / "BELEGT.IDX"), index);
}

TEST_F(OpenTest, ADamagedCollectionIsReportedAndTheProgramGoesOn) {
    MakeCollection(Path("GUT"), '0', "Europa", "Meier");
    // One byte is spoilt at a time, each in a collection made anew, so every place has to be
    // noticed on its own.
    const size_t places[] = {0, 3, 56};  // the signature; the entry count
    for (const size_t place : places) {
        SCOPED_TRACE(place);
        MakeCollection(Path("KAPUTT"), '0');
        {
            // The block closes the file, and with that writes the byte out, before the damaged
            // state is read and the program opens it.
            std::fstream file(root_ / "KAPUTT.ZBK", std::ios::binary | std::ios::in | std::ios::out);
            file.seekg(static_cast<std::streamoff>(place));
            // Turning all eight bits makes the byte differ whatever it was: 0x00 becomes 0xFF and
            // 0x41 becomes 0xBE.
            const char flipped = static_cast<char>(file.get() ^ 0xFF);
            // Reading moved the position on by one, and a file stream needs a seek between reading
            // and writing.
            file.seekp(static_cast<std::streamoff>(place));
            file.put(flipped);
        }
        const std::string damaged = FileBytes(root_ / "KAPUTT.ZBK");
        std::string caption_after_failure;
        // The caption is read between the two opens because the run reports only the one at its
        // end, which belongs to GUT.
        const CommandRun run = Run("type 101 \"KAPUTT\"\nclick 1\ntype 101 \"GUT\"\nclick 1\n", [&] {
            OpenCommand();
            EXPECT_FALSE(Program().collection.IsOpen());
            char caption[256];
            WindowCaption(MainWindow(), caption, sizeof caption);
            caption_after_failure = caption;
            OpenCommand();
        });
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].caption, "Dateifehler");
        EXPECT_EQ(caption_after_failure, "VELMARO");
        // A refused open must not write to the damaged file, or a later attempt to save it would
        // start from less.
        EXPECT_EQ(FileBytes(root_ / "KAPUTT.ZBK"), damaged);
        EXPECT_TRUE(Program().collection.IsOpen());
        EXPECT_EQ(run.caption, "GUT.ZBK, Europa, eigene Bestandsliste, Meier");
        CloseLeftOpen();
        // Both files go so that the next case makes its pair from nothing and carries no damage
        // over.
        fs::remove(root_ / "KAPUTT.ZBK");
        fs::remove(root_ / "KAPUTT.IDX");
    }
}

// --- opening a pair that cannot be opened as it is ---------------------------

class SafeOpenTest : public CollectionFilesTest {
protected:
    // The collection BESTAND with `entries` stamps numbered from `first`.
    void MakeStock(uint32_t entries, uint32_t first = 1) {
        // The pair is made only on the first call; further calls add to it. MakeStock(3) and then
        // MakeStock(4, 100) leave seven entries, 1 to 3 and 100 to 103.
        if (!fs::exists(Path("BESTAND.ZBK"))) MakeCollection(Path("BESTAND"), '0', "Europa");
        const uint16_t handle = OpenPairDirectly(Path("BESTAND"));
        ASSERT_NE(handle, 0);
        for (uint32_t number = first; number < first + entries; ++number) {
            // The record is laid out by hand: the number in the first four bytes, K behind it and
            // the rest zero.
            uint8_t bytes[kStampRecordLength] = {};
            std::memcpy(bytes, &number, sizeof number);
            bytes[4] = 'K';
            RecordBuffer record{0, bytes, kStampRecordLength, 0, 0};
            // A failing ASSERT ends this helper only; the test that called it goes on and shows
            // the failure.
            ASSERT_EQ(DbInsert(handle, &record), kDbOk);
        }
        ASSERT_EQ(DbClose(handle), kDbOk);
    }
    // The entries the open collection holds.
    static uint32_t OpenEntries() {
        // No record is read: asked with kAllRecords and without a data buffer, the engine gives
        // the count back in position.
        RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
        EXPECT_EQ(DbReadAt(Program().collection.Handle(), &count), kDbOk);
        return count.position;
    }
    CommandRun OpenAnswering(const char* answer) {
        // The answer is set before the click, as the question comes up while the file box is being
        // accepted.
        return Run(std::string("type 101 \"BESTAND\"\nanswer ") + answer + "\nclick 1\n", OpenCommand);
    }
};

TEST_F(SafeOpenTest, AMissingIndexIsRebuiltOnYesAndNeverCreatedEmpty) {
    const struct {
        const char* answer;
        bool opened;
    } cases[] = {{"no", false}, {"yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Both answers start from an empty folder, since the repair leaves .bak files behind and
        // the No case checks the complete list of files.
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);
        MakeStock(6);
        fs::remove(root_ / "BESTAND.IDX");
        // Read after the index has gone and before the program runs: after a Yes the .bak has to
        // hold these bytes, after a No the data file itself.
        const std::string data = FileBytes(root_ / "BESTAND.ZBK");

        const CommandRun run = OpenAnswering(c.answer);
        ASSERT_TRUE(run.finished) << ::testing::PrintToString(run.transcript);
        // An ASSERT, because boxes[1] is looked at in both branches.
        ASSERT_GE(run.boxes.size(), 2u);
        EXPECT_EQ(run.boxes[0].kind, "question");
        EXPECT_EQ(run.boxes[0].text.rfind("Zur Datei " + Path("BESTAND.ZBK") + " fehlt die Indexdatei", 0),
                  0u)
            << run.boxes[0].text;
        EXPECT_EQ(Program().collection.IsOpen(), c.opened);
        if (c.opened) {
            // The message gives the number of entries after the bracket; the check ends behind "6
            // " and leaves the rest of the text open.
            EXPECT_EQ(run.boxes[1].text.rfind(
                          "Die Datei " + Path("BESTAND.ZBK") + " wurde wiederhergestellt (6 ", 0),
                      0u)
                << run.boxes[1].text;
            EXPECT_EQ(OpenEntries(), 6u);
            EXPECT_EQ(FileBytes(root_ / "BESTAND.ZBK.bak"), data);
            EXPECT_EQ(run.caption, "BESTAND.ZBK, Europa, eigene Bestandsliste, ");
        } else {
            EXPECT_EQ(run.boxes[1].text, "Die Datei " + Path("BESTAND.ZBK") +
                                             " wurde nicht ge\xC3\xB6"
                                             "ffnet.");
            EXPECT_EQ(EntriesOf(root_), std::set<std::string>{"BESTAND.ZBK"})
                << "no index is made behind the user's back";
            EXPECT_EQ(FileBytes(root_ / "BESTAND.ZBK"), data);
        }
        CloseLeftOpen();
    }
}

TEST_F(SafeOpenTest, AnOlderIndexIsRecognisedAndRebuiltWithEveryEntry) {
    MakeStock(3);
    // This index knows three entries. Four more are stored and the old file is then put back, so
    // the data file has seven and the index is sound in itself but out of date.
    const std::string older = FileBytes(root_ / "BESTAND.IDX");
    MakeStock(4, 100);
    std::ofstream(root_ / "BESTAND.IDX", std::ios::binary | std::ios::trunc) << older;

    const CommandRun run = OpenAnswering("yes");
    ASSERT_TRUE(run.finished);
    ASSERT_GE(run.boxes.size(), 2u);
    EXPECT_NE(run.boxes[0].text.find("passt nicht zur Datei"), std::string::npos) << run.boxes[0].text;
    ASSERT_TRUE(Program().collection.IsOpen());
    // All seven have to be back, which the three entries of the old index could not give; the
    // count must come from the data file.
    EXPECT_EQ(OpenEntries(), 7u);
    EXPECT_EQ(FileBytes(root_ / "BESTAND.IDX.bak"), older);
}

TEST_F(SafeOpenTest, APairLeftOpenByAKilledProgramIsRepairedWithEveryAcknowledgedEntry) {
    MakeStock(2);
    {
        // The other program stores five entries and ends with this block while the pair is still
        // open, so nothing closes it in order.
        testing_program::OtherProgramHolding killed(Path("BESTAND"), 5);
        ASSERT_TRUE(killed.Holding());
    }
    const CommandRun run = OpenAnswering("yes");
    ASSERT_TRUE(run.finished);
    ASSERT_GE(run.boxes.size(), 2u);
    EXPECT_NE(run.boxes[0].text.find("nicht ordnungsgem\xC3\xA4\xC3\x9F geschlossen"), std::string::npos)
        << run.boxes[0].text;
    ASSERT_TRUE(Program().collection.IsOpen());
    EXPECT_EQ(OpenEntries(), 7u) << "the two entries before and the five the killed program stored";
    // The right number alone does not show that data and index agree. The status says that the
    // check could run, Sound() what it found.
    PairCheck check;
    ASSERT_EQ(DbCheckPair(Program().collection.Handle(), &check), kDbOk);
    EXPECT_TRUE(check.Sound());
}

// A repair that cannot take its backups changes nothing and opens nothing.
TEST_F(SafeOpenTest, ARepairWithoutRoomForItsBackupsOpensNothing) {
    // Declared first and so destroyed last: the medium goes after the objects that use files on
    // it.
    enginetest::ScratchMount small(root_ / "klein", "64k");
    if (!small.mounted()) GTEST_SKIP() << "mounting a tmpfs needs privileges";
    // OpenAnswering types the bare name BESTAND, which therefore has to be found in the working
    // directory on the small medium.
    fs::current_path(root_ / "klein");
    MakeCollection((root_ / "klein" / "BESTAND").string(), '0', "Europa");
    {
        testing_program::OtherProgramHolding killed((root_ / "klein" / "BESTAND").string(), 60);
        ASSERT_TRUE(killed.Holding());
    }
    {
        // Fills the medium to its end in blocks of 1024 bytes. Flushing after each one lets the
        // loop notice at once that nothing more fits; otherwise the data would wait in the
        // stream's buffer.
        std::ofstream filler(root_ / "klein" / "FUELLUNG", std::ios::binary);
        const std::string block(1024, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    const std::string data = FileBytes(root_ / "klein" / "BESTAND.ZBK");
    const CommandRun run = OpenAnswering("yes");
    // Leaves the medium before the first ASSERT, because a working directory inside it would keep
    // it from being unmounted when the test returns early.
    fs::current_path(root_);
    ASSERT_TRUE(run.finished);
    // The question and the failure, and no third box: a repair that cannot save the files first
    // must not go on to report a result.
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_NE(run.boxes[1].text.find("Die Sicherung der Datei"), std::string::npos) << run.boxes[1].text;
    EXPECT_NE(run.boxes[1].text.find("Der Datentr\xC3\xA4ger ist voll."), std::string::npos)
        << run.boxes[1].text;
    EXPECT_FALSE(Program().collection.IsOpen());
    EXPECT_EQ(FileBytes(root_ / "klein" / "BESTAND.ZBK"), data);
    // Not even a part of the backup may stay, as it could be taken for a whole one.
    EXPECT_FALSE(fs::exists(root_ / "klein" / "BESTAND.ZBK.bak"));
    fs::remove(root_ / "klein" / "FUELLUNG");
}

// --- delete -----------------------------------------------------------------

class DeleteTest : public CollectionFilesTest {};

TEST_F(DeleteTest, OnlyYesDeletesAndThenBothFiles) {
    const struct {
        const char* answer;
        bool deleted;
    } cases[] = {{"no", false}, {"yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Made for each case: after the No the pair is still there, after the Yes both files have
        // to be gone.
        MakeCollection(Path("ALT"), '0');
        const CommandRun run =
            Run(std::string("type 101 \"ALT\"\nanswer ") + c.answer + "\nclick 1\n", DeleteCommand);
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(run.Saw("dialog DlgLoeschenBox \"Datei l\xC3\xB6schen\""));
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].kind, "question");
        EXPECT_EQ(run.boxes[0].caption, "Warnung");
        EXPECT_EQ(run.boxes[0].text, "Datei " + Path("ALT.ZBK") + " wirklich l\xC3\xB6schen?");
        // Enter answers No.
        EXPECT_EQ(run.boxes[0].style.default_button, BoxDefault::kSecond);
        EXPECT_EQ(fs::exists(root_ / "ALT.ZBK"), !c.deleted);
        EXPECT_EQ(fs::exists(root_ / "ALT.IDX"), !c.deleted);
        // Whatever the answer, the path chosen for deleting does not stay behind as the chosen
        // collection.
        EXPECT_EQ(Program().chosen_path, "");
    }
}

TEST_F(DeleteTest, AMissingIndexFileIsPassedOverInSilence) {
    MakeCollection(Path("ALT"), '0');
    fs::remove(root_ / "ALT.IDX");
    const CommandRun run = Run("type 101 \"alt\"\nanswer yes\nclick 1\n", DeleteCommand);
    ASSERT_TRUE(run.finished);
    // The single box is the question; the missing index brings no second one. The name typed in
    // small letters also has to find ALT.
    EXPECT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(EntriesOf(root_), std::set<std::string>{});
}

TEST_F(DeleteTest, DeletingClosesTheOpenCollectionAndCancellingDeletesNothing) {
    MakeCollection(Path("OFFEN"), '0', "Europa");
    const CommandRun run = Run("click 2\n", [] {
        OpenNamedCollection("OFFEN");
        ASSERT_TRUE(Program().collection.IsOpen());
        // Set to something, so that the empty path checked below shows that the command cleared
        // it.
        Program().chosen_path = "vorher";
        DeleteCommand();
    });
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(Program().collection.IsOpen());
    EXPECT_EQ(run.caption, "VELMARO");
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_TRUE(FileBoxCancelled);
    EXPECT_EQ(Program().chosen_path, "");
    // The pair has survived the cancelled box; Sicherungen comes from opening OFFEN before.
    EXPECT_EQ(EntriesOf(root_), (std::set<std::string>{"OFFEN.ZBK", "OFFEN.IDX", "Sicherungen"}));
}

}  // namespace
