// The program's own backups of a collection, through the real program on
// the scripted backend: made when a collection is opened to be changed,
// kept to the number the profile names, told only when they fail.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/sysfile.h"
#include "stamps/stamp_dictionary.h"
#include "tests/collections/velmaro_check_status.h"
#include "tests/engine/host_conditions.h"
#include "tests/support/other_program.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace {

namespace fs = std::filesystem;
using stamp_collections::Stamp;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_program::LinesStartingWith;
using testing_program::RunProgram;

// Opens the collection through the menu and the file box. Tests append further actions, which then
// run with the collection open.
const std::string kOpen = "menu 112\ntype 101 \"SAMMLUNG\"\nclick 1\n";

// Stamps made here differ in their number alone, so comparing the records read back with
// Numbered(1, 3) checks both which entries are there and their contents.
Stamp Numbered(uint32_t number) { return Stamp{number, "K", "1", "1", "T", "1.00", "", "2.00", "\xF8"}; }

// Both ends are included: Numbered(1, 3) gives the stamps 1, 2 and 3.
std::vector<Stamp> Numbered(uint32_t from, uint32_t to) {
    std::vector<Stamp> stamps;
    for (uint32_t n = from; n <= to; ++n) stamps.push_back(Numbered(n));
    return stamps;
}

// A file that cannot be opened gives an empty string instead of an error.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a scratch directory holding the collection SAMMLUNG with the entries 1 to 3, and
// helpers that change it, write the profile and look into the backup folder.
class BackupsTest : public testing::Test {
protected:
    // A dictionary registered by an earlier test of the same process is found again, so
    // registering happens once. It has to come before the collection is made.
    void SetUp() override {
        if (DbFindDictionary(kStampDictionaryId) == nullptr) {
            ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        }
        MakeCollection(Numbered(1, 3));
    }

    static void MakeCollection(const std::vector<Stamp>& stamps) {
        stamp_collections::MakeList("SAMMLUNG", stamp_collections::Owner("Europa", "Meier", '0'), stamps);
    }
    // A change behind the program's back.
    static void AddEntry(uint32_t number) { stamp_collections::Pair("SAMMLUNG").Insert(Numbered(number)); }
    // Replaces the whole profile. The folder is made first because an ofstream creates a file but
    // no directories.
    void WriteProfile(const std::string& text) {
        fs::create_directories(scratch_.Profile().parent_path());
        std::ofstream(scratch_.Profile()) << text;
    }

    // The backups' bases in `folder` (without extension), oldest first:
    // their names say when they were made.
    std::vector<std::string> Backups(const std::string& folder = "Sicherungen") const {
        std::vector<std::string> bases;
        std::error_code error;
        // With the error code, a folder that does not exist yet gives an empty list instead of an
        // exception, as before the first backup.
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch_.Path() / folder, error)) {
            const fs::path name = entry.path().filename();
            // Looking at the data files alone counts a pair once; callers append .ZBK or .IDX to
            // the base they get.
            if (name.extension() == ".ZBK")
                bases.push_back((scratch_.Path() / folder / name.stem()).string());
        }
        std::sort(bases.begin(), bases.end());
        return bases;
    }
    // Every file in `folder`.
    size_t FilesIn(const std::string& folder) const {
        // Unlike Backups, this throws when the folder is missing, so it is for tests that expect
        // backups to be there.
        return static_cast<size_t>(std::distance(fs::directory_iterator(scratch_.Path() / folder), {}));
    }

    // The tests name SAMMLUNG without a path but expect this directory in front of it in the
    // messages, so it has to be the working directory while they run.
    testing_program::ScratchDirectory scratch_{"velmaro-backups"};
};

// Four opens are played: the first backs up entries 1 to 3, the second finds no change, the third
// enters stamp 4 after its opening check, and so only the fourth makes the second backup.
TEST_F(BackupsTest, TheFirstOpenAfterAChangeIsBackedUpAndAnOpenWithoutOneIsNot) {
    // Read before the program runs, so that the backup is compared with the state before the open
    // could write anything.
    const std::string data = FileBytes("SAMMLUNG.ZBK"), index = FileBytes("SAMMLUNG.IDX");
    const testing_program::ProgramRun first = RunProgram(kOpen);
    EXPECT_THAT(first.boxes, IsEmpty()) << "a backup that works says nothing";
    ASSERT_EQ(Backups().size(), 1u);
    EXPECT_EQ(FileBytes(Backups()[0] + ".ZBK"), data) << "the collection as the open found it";
    EXPECT_EQ(FileBytes(Backups()[0] + ".IDX"), index);

    RunProgram(kOpen);
    EXPECT_EQ(Backups().size(), 1u) << "nothing changed since the backup";

    // An entry made in the program: the open before it finds nothing new.
    const testing_program::ProgramRun entered = RunProgram(
        kOpen + "menu 121\ntype 301 \"4\"\ntype 302 \"K\"\ntype 305 \"1\"\nclick 321\nclick 324\n");
    EXPECT_THAT(
        LinesStartingWith(entered, "box "),
        ElementsAre("box information \"Information (Datei)\" \"Datensatz wurde gespeichert.\" -> ok"));
    EXPECT_EQ(Backups().size(), 1u);

    RunProgram(kOpen);
    const std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(stamp_collections::RecordsOf(backups[0]).size(), 3u);
    EXPECT_EQ(stamp_collections::RecordsOf(backups[1]).size(), 4u);
}

// The newest backups stay, as many as the profile names; every one of
// them is a sound collection of its own.
TEST_F(BackupsTest, OnlyTheNewestAreKeptAndEachIsASoundCollection) {
    // The empty profile tries the built-in folder and number; the other one names both itself.
    const struct {
        const char* profile;
        const char* folder;
        size_t kept;
    } cases[] = {{"", "Sicherungen", 5}, {"[Sicherung]\nAnzahl=2\nOrdner=Kopien\n", "Kopien", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        WriteProfile(c.profile);
        // The second case goes on with the collection the first one left, so this is 3 and then
        // 10. The numbers 101 to 107 are inserted again there and have to count as further
        // entries.
        const size_t before = stamp_collections::RecordsOf("SAMMLUNG").size();
        std::vector<std::string> made;
        // Seven rounds are more than either limit: with 5 kept the two oldest backups have to go,
        // with 2 kept the five oldest.
        for (uint32_t round = 1; round <= 7; ++round) {
            AddEntry(100 + round);
            EXPECT_THAT(RunProgram(kOpen).boxes, IsEmpty());
            // Noted while it exists, since a later round may remove it. Backups sorts oldest
            // first, so the last one is this round's.
            made.push_back(Backups(c.folder).back());
        }
        const std::vector<std::string> kept = Backups(c.folder);
        EXPECT_EQ(kept, std::vector<std::string>(made.end() - static_cast<long>(c.kept), made.end()));
        EXPECT_EQ(FilesIn(c.folder), 2 * c.kept) << "both files of each, nothing else";
        // With before 3 and 5 kept, i = 0 is the backup of round 3 with 3 + 8 - 5 + 0 = 6 entries,
        // and i = 4 that of round 7 with 10.
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(stamp_collections::CheckExitStatus(kept[i]), 0) << kept[i];
            // Made in round 8 - kept + i, after that round's entry.
            EXPECT_EQ(stamp_collections::RecordsOf(kept[i]).size(), before + 8 - c.kept + i) << kept[i];
        }
    }
}

// The backup folder is a medium of its own that cannot take this backup:
// the box says so once, the open goes on, and nothing else changes.
TEST_F(BackupsTest, ABackupThatCannotBeWrittenIsToldOnceAndTheOpenGoesOn) {
    MakeCollection(Numbered(4, 300));
    // The size of the medium is worked out from this, so the pair has to have its full size by
    // now.
    const uintmax_t pair = fs::file_size("SAMMLUNG.ZBK") + fs::file_size("SAMMLUNG.IDX");
    const struct {
        const char* name;
        bool read_only;
        const char* reason;
    } cases[] = {{"full", false, "Der Datentr\xC3\xA4ger ist voll."},
                 {"read-only", true, "Der Datentr\xC3\xA4ger ist schreibgesch\xC3\xBCtzt."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Room for one and a half pairs: were the pair 200 KB, the medium would hold 300 KB, so
        // the first backup fits and the second finds 100 KB. A new medium is mounted for each
        // case, which makes its first backup the only one there.
        enginetest::ScratchMount medium(scratch_.Path() / "Sicherungen", std::to_string(pair * 3 / 2));
        if (!medium.mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
        // This open puts a good backup on the medium; the failed one after it must leave that one
        // as it is.
        ASSERT_THAT(RunProgram(kOpen).boxes, IsEmpty());
        ASSERT_EQ(Backups().size(), 1u);
        const std::string backup = FileBytes(Backups()[0] + ".ZBK");
        // Protected only now, as the first backup had to be written to the same medium.
        if (c.read_only) {
            ASSERT_TRUE(medium.MakeReadOnly());
        }
        // Without a change the next open would have nothing to back up and so nothing to report.
        AddEntry(1000);
        const std::string data = FileBytes("SAMMLUNG.ZBK"), index = FileBytes("SAMMLUNG.IDX");

        // The actions after the open show that the collection can be worked with in spite of the
        // warning: the caption names it and the dialog BEARBEITEN comes up.
        const testing_program::ProgramRun run = RunProgram(kOpen + "caption\nmenu 122\nclick 324\n");
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].caption, "Warnung");
        // The literal is broken after \xB6 because the f that follows would be read as one more
        // hex digit of the escape.
        EXPECT_EQ(run.boxes[0].text, "Die Sammlung " + (scratch_.Path() / "SAMMLUNG.ZBK").string() +
                                         " konnte nicht gesichert werden:\n" + c.reason +
                                         "\n\nSie wird trotzdem ge\xC3\xB6"
                                         "ffnet. Die bisherigen Sicherungen im Ordner " +
                                         (scratch_.Path() / "Sicherungen").string() +
                                         " bleiben unver\xC3\xA4ndert.");
        EXPECT_THAT(LinesStartingWith(run, "caption \"SAMMLUNG.ZBK, Europa"), testing::Not(IsEmpty()));
        EXPECT_THAT(LinesStartingWith(run, "dialog BEARBEITEN"), testing::Not(IsEmpty()));
        // These are the two files of the first backup; a partly written second one would raise the
        // number.
        EXPECT_EQ(FilesIn("Sicherungen"), 2u);
        EXPECT_EQ(FileBytes(Backups()[0] + ".ZBK"), backup);
        EXPECT_EQ(FileBytes("SAMMLUNG.ZBK"), data);
        EXPECT_EQ(FileBytes("SAMMLUNG.IDX"), index);
    }
}

// Marks a file immutable for the life of the object, so that not even the
// superuser removes it.
class ImmutableFile {
public:
    // A failure does not throw: set() tells whether the flag took hold, and the test is skipped if
    // it did not.
    explicit ImmutableFile(const std::string& path) : path_(path) { set_ = Flag(true); }
    // The flag has to go before the scratch directory is cleaned up, or the file could not be
    // deleted. A local object in a test ends before the fixture's members do, which gives that
    // order.
    ~ImmutableFile() {
        if (set_) Flag(false);
    }
    // A copy would clear the flag in its destructor while the first object still counts on it.
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool set() const { return set_; }

private:
    // Reads the file's flags, changes the one bit and writes them back, so the others keep their
    // values. If opening or reading fails, nothing is written, as the zero in flags would wipe out
    // what the file had. Setting the flag takes a privilege and a file system that knows it.
    bool Flag(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) ::close(fd);
        return done;
    }

    std::string path_;
    bool set_ = false;
};

// With Anzahl=1 the second backup pushes out the first, whose data file cannot be deleted. Both
// being there afterwards, the newer one with four entries, shows that a failed removal does not
// cost the new backup.
TEST_F(BackupsTest, AnOlderBackupThatCannotBeRemovedIsToldAndTheNewOneStands) {
    WriteProfile("[Sicherung]\nAnzahl=1\n");
    RunProgram(kOpen);
    const std::string oldest = Backups()[0];
    const ImmutableFile held(oldest + ".ZBK");
    if (!held.set()) GTEST_SKIP() << "files cannot be made immutable here";
    AddEntry(4);
    const testing_program::ProgramRun run = RunProgram(kOpen + "caption\n");
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text,
              "\xC3\x84ltere Sicherungen im Ordner " + (scratch_.Path() / "Sicherungen").string() +
                  " konnten nicht entfernt werden:\nDie Datei ist schreibgesch\xC3\xBCtzt oder "
                  "der Zugriff wurde verweigert.");
    const std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[0], oldest);
    EXPECT_EQ(stamp_collections::RecordsOf(backups[1]).size(), 4u);
    EXPECT_THAT(LinesStartingWith(run, "caption \"SAMMLUNG.ZBK, Europa"), testing::Not(IsEmpty()));
}

// --- getting a backup back ---------------------------------------------------

// In the dialog, whose list shows the newest first: selecting line `line`
// and answering the question with Ja puts that backup in place.
std::string Restore(int line) {
    // Lines count from 0, so Restore(0) takes the newest backup and Restore(2) the oldest of
    // three. The answer stands before the click because the question comes up while the click is
    // being handled.
    return "select 1303 " + std::to_string(line) + "\nanswer yes\nclick 1\ncaption\n";
}

// The name the box after a restore gives the backup of the state before it.
std::string KeptBackupIn(const std::string& text) {
    // Returns the name between the marker and the closing full stop, less the four characters of
    // .ZBK: "gesichert als A.ZBK." gives "A". The result is a base, as RecordsOf takes it.
    const std::string marker = "gesichert als ";
    const size_t at = text.find(marker);
    // Empty means that the text names no kept backup. An empty text has no marker either, so
    // back() is not reached for it.
    if (at == std::string::npos || text.back() != '.') return {};
    const std::string data = text.substr(at + marker.size(), text.size() - at - marker.size() - 1);
    return data.substr(0, data.size() - 4);
}

TEST_F(BackupsTest, ARestoreBringsBackTheChosenEntriesAndKeepsTheStateBeforeItAsABackup) {
    RunProgram(kOpen);  // 1 to 3
    AddEntry(4);
    AddEntry(5);
    RunProgram(kOpen);  // 1 to 5
    AddEntry(6);
    // This open backs up 1 to 6; the oldest backup is the third line.
    const testing_program::ProgramRun run = RunProgram(kOpen + "menu 118\ndump 1303\n" + Restore(2));
    // The dump puts out the lines of the list indented and in quotes, with a tab written as a
    // backslash and a t, hence the doubled backslash below.
    const std::vector<std::string> lines = LinesStartingWith(run, "  \"");
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& [line, entries] : {std::pair{0, "6"}, {1, "5"}, {2, "3"}})
        EXPECT_TRUE(lines[line].ends_with(std::string("\\t") + entries + " Eintr\xC3\xA4ge\""))
            << lines[line];

    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].kind, "question");
    EXPECT_EQ(run.boxes[0].text.rfind("Soll die Sammlung " + (scratch_.Path() / "SAMMLUNG.ZBK").string() +
                                          " durch die Sicherung vom ",
                                      0),
              0u)
        << run.boxes[0].text;
    EXPECT_EQ(run.boxes[1].caption, "Information (Datei)");
    EXPECT_EQ(stamp_collections::RecordsOf("SAMMLUNG"), Numbered(1, 3));
    // The backup named in the box has to hold the six entries from just before the restore, not
    // the chosen three.
    const std::string kept = KeptBackupIn(run.boxes[1].text);
    ASSERT_FALSE(kept.empty()) << run.boxes[1].text;
    EXPECT_EQ(stamp_collections::RecordsOf(kept), Numbered(1, 6));
    EXPECT_THAT(LinesStartingWith(run, "caption \"SAMMLUNG.ZBK, Europa"), testing::Not(IsEmpty()))
        << "the collection is open again";
    // The three, the state before the restore, and the restored state that
    // the opening after it backed up.
    std::vector<size_t> entries;
    for (const std::string& backup : Backups())
        entries.push_back(stamp_collections::RecordsOf(backup).size());
    // The 6 stands twice: once from this run's open and once from the restore, which keeps the
    // state again on its own. Five backups are just what the default number allows, so none has
    // been removed.
    EXPECT_EQ(entries, (std::vector<size_t>{3, 5, 6, 6, 3}));
}

// The data file could not take its place after the index had: the box
// says what is left, and the repair the next opening offers brings the
// state before back.
TEST_F(BackupsTest, ARestoreThatStopsHalfWayNamesTheKeptBackupAndTheRepairMendsIt) {
    // Leaves a backup of 1 to 3; the entry added next makes the collection differ from it.
    RunProgram(kOpen);
    AddEntry(4);
    // Two kept copies and the index are renamed; the data file is not.
    SysArmFault(SysCall::Rename, 4, false);
    // The restore is started without opening the collection first, so no backup of an open comes
    // before it and the renames counted are its own.
    const testing_program::ProgramRun run =
        RunProgram("menu 118\ntype 101 \"SAMMLUNG\"\nclick 1\n" + Restore(0));
    // Disarmed ahead of the first assertion, since a failing ASSERT leaves the test at once, and
    // ahead of the repair, which has to be able to rename.
    SysDisarmFault();
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[1].text.rfind("Die Sicherung konnte nicht vollst\xC3\xA4ndig zur\xC3\xBC"
                                      "ckgeholt werden:\nEin-/Ausgabefehler des Datentr\xC3\xA4gers.\n",
                                      0),
              0u)
        << run.boxes[1].text;
    const std::string kept = KeptBackupIn(run.boxes[1].text);
    EXPECT_EQ(stamp_collections::RecordsOf(kept), Numbered(1, 4));

    // The answer goes first because the repair question appears during the click inside kOpen. The
    // data file was never replaced, so the mended pair has the entries 1 to 4 again.
    const testing_program::ProgramRun repaired = RunProgram("answer yes\n" + kOpen);
    EXPECT_THAT(LinesStartingWith(repaired, "box question \"Warnung\""), testing::SizeIs(1));
    EXPECT_EQ(stamp_collections::RecordsOf("SAMMLUNG"), Numbered(1, 4));
}

TEST_F(BackupsTest, ACollectionAnotherProgramHoldsIsNotRestoredOver) {
    RunProgram(kOpen);
    AddEntry(4);
    testing_program::OtherProgramHolding other((scratch_.Path() / "SAMMLUNG").string());
    ASSERT_TRUE(other.Holding());
    // Read while the other program already holds the pair, so that only a change made by the
    // restore would show.
    const std::string data = FileBytes("SAMMLUNG.ZBK"), index = FileBytes("SAMMLUNG.IDX");
    const testing_program::ProgramRun run =
        RunProgram("menu 118\ntype 101 \"SAMMLUNG\"\nclick 1\n" + Restore(0));
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[1].kind, "error");
    EXPECT_EQ(run.boxes[1].text,
              "Die Sicherung konnte nicht zur\xC3\xBC"
              "ckgeholt werden; die Sammlung " +
                  (scratch_.Path() / "SAMMLUNG.ZBK").string() +
                  " bleibt unver\xC3\xA4ndert.\nDie Datei wird von einem anderen Programm benutzt.");
    EXPECT_EQ(FileBytes("SAMMLUNG.ZBK"), data);
    EXPECT_EQ(FileBytes("SAMMLUNG.IDX"), index);
    // The one pair comes from the open at the start; a copy kept for the restore would make it
    // four files.
    EXPECT_EQ(FilesIn("Sicherungen"), 2u) << "nothing kept, nothing left";
    EXPECT_THAT(LinesStartingWith(run, "caption "), testing::Each(testing::Eq("caption \"VELMARO\"")));
}

// A collection deleted by mistake: one of its backups, chosen in the box,
// stands for it.
TEST_F(BackupsTest, ADeletedCollectionComesBackFromABackupChosenInTheBox) {
    RunProgram(kOpen);
    // Deletes through the program itself, leaving the backup folder as the only source.
    RunProgram("menu 114\ntype 101 \"SAMMLUNG\"\nanswer yes\nclick 1\n");
    ASSERT_FALSE(fs::exists("SAMMLUNG.ZBK"));
    // Just the file name is needed, as the box is given the folder as a relative path.
    const std::string backup = fs::path(Backups()[0]).filename().string() + ".ZBK";
    const testing_program::ProgramRun run =
        RunProgram("menu 118\ntype 101 \"Sicherungen/" + backup + "\"\nclick 1\n" + Restore(0));
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[1].text.find("Der Stand davor"), std::string::npos) << "there was none to keep";
    EXPECT_EQ(stamp_collections::RecordsOf("SAMMLUNG"), Numbered(1, 3));
    EXPECT_THAT(LinesStartingWith(run, "caption \"SAMMLUNG.ZBK, Europa"), testing::Not(IsEmpty()));
}

// Whatever ends the dialog without a Ja leaves the collection and its
// backups as they were.
TEST_F(BackupsTest, NothingIsRestoredWithoutAChoiceAndAYes) {
    // The cases are Ja without a chosen line, a chosen line with the question answered No, and a
    // dialog left with Escape.
    const struct {
        const char* actions;
        const char* box;  // the one box shown, if any
    } cases[] = {
        {"click 1\nclick 2\n", "Bitte w\xC3\xA4hlen Sie eine Sicherung aus."},
        {"select 1303 0\nanswer no\nclick 1\nclick 2\n", nullptr},
        {"select 1303 0\nclick 1309\nkey ESCAPE\n", nullptr},
    };
    // Makes the single backup. The opens in the loop find nothing changed, so the count has to
    // stay at 1.
    RunProgram(kOpen);
    const std::string data = FileBytes("SAMMLUNG.ZBK");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        const testing_program::ProgramRun run = RunProgram(kOpen + "menu 118\n" + c.actions);
        EXPECT_THAT(LinesStartingWith(run, "dialog SICHERUNG"), testing::SizeIs(1));
        if (c.box != nullptr) {
            ASSERT_EQ(run.boxes.size(), 1u);
            EXPECT_EQ(run.boxes[0].text, c.box);
        } else {
            // The case answered No does show a question, so only error boxes are ruled out here.
            EXPECT_THAT(LinesStartingWith(run, "box error"), IsEmpty());
        }
        EXPECT_EQ(FileBytes("SAMMLUNG.ZBK"), data);
        EXPECT_EQ(Backups().size(), 1u);
    }
}

TEST_F(BackupsTest, ABackupThatDoesNotOpenIsListedAsUnreadable) {
    RunProgram(kOpen);
    AddEntry(4);
    RunProgram(kOpen);
    // Spoils the older backup by replacing the whole data file. The list starts with the newest,
    // so it is expected on the second line.
    std::ofstream(Backups()[0] + ".ZBK", std::ios::trunc) << "keine Sammlung";
    const testing_program::ProgramRun run = RunProgram(kOpen + "menu 118\ndump 1303\nclick 2\n");
    const std::vector<std::string> lines = LinesStartingWith(run, "  \"");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with("\\t4 Eintr\xC3\xA4ge\"")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("\\tnicht lesbar\"")) << lines[1];
}

TEST_F(BackupsTest, ACollectionWithoutBackupsSaysSoAndShowsNoList) {
    // With a number of 0 the open makes no backup, so the menu item finds nothing to list. The
    // single box expected below also means that the open itself reported nothing.
    WriteProfile("[Sicherung]\nAnzahl=0\n");
    const testing_program::ProgramRun run = RunProgram(kOpen + "menu 118\n");
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "Zur Sammlung " + (scratch_.Path() / "SAMMLUNG.ZBK").string() +
                                     " gibt es keine Sicherungen im Ordner " +
                                     (scratch_.Path() / "Sicherungen").string() + ".");
    EXPECT_THAT(LinesStartingWith(run, "dialog SICHERUNG"), IsEmpty());
}

}  // namespace
