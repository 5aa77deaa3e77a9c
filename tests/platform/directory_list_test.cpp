// Directory listings in list boxes, on a scratch directory tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/window_system.h"
#include "platform/scripted/session.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

// Checks how files and subdirectories are listed in list boxes and read back as paths. The fixture
// builds a small directory tree, makes it the current directory and opens a dialog under an empty
// script, which leaves the dialog open for the test. Each test then calls the listing functions on
// that dialog and compares the lines. The current directory belongs to the whole process and the
// functions may change it, so it is saved before a test and restored afterwards.
constexpr int kFiles = 102;
constexpr int kDirectories = 103;
constexpr int kPath = 104;

// Neither list box has the sorted style, so the order the tests expect comes from the listing
// functions and not from the box.
constexpr ControlTemplate kControls[] = {
    {kFiles, ControlKind::kListBox, nullptr, 5, 24, 60, 78, kStyleNotify},
    {kDirectories, ControlKind::kListBox, nullptr, 70, 32, 60, 69, kStyleNotify},
    {kPath, ControlKind::kLabel, nullptr, 70, 20, 100, 8},
};
// The caption is CP1252. It is split after \xF6 because a hex escape takes in every hex digit that
// follows, and the "ff" of the next part would become part of it.
constexpr DialogTemplate kBox{"BOX",
                              "Datei \xF6"
                              "ffnen",
                              0,
                              0,
                              247,
                              120,
                              0,
                              kControls};

class DirectoryListTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // Process id and test name keep tests that run at the same time out of each other's trees.
        root_ = fs::temp_directory_path() / ("velmaro-dirlist-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Sammlung" / "alt");
        fs::create_directories(root_ / "bilder");
        fs::create_directories(root_ / ".versteckt");
        // Mixed letter case, a name without extension and a dot file, each needed by a test below.
        for (const char* name : {"MEINE.ZBK", "andere.zbk", "MEINE.IDX", "notiz", ".hidden.zbk"}) {
            std::ofstream(root_ / name) << "x";
        }
        fs::current_path(root_);
        session_ = std::make_unique<platform::ScriptedSession>("");
        // The procedure handles nothing and the script is empty, so Run returns with the dialog
        // still open.
        session_->Run([] {
            return RunModalDialog(
                0, kBox, [](WindowHandle, MessageId, uintptr_t, intptr_t) -> intptr_t { return 0; }, 0);
        });
        dialog_ = platform::TopDialog()->handle;
    }
    // The process has to leave the tree before it is deleted; otherwise it would stand in a
    // removed directory and the next fs::current_path() would fail.
    void TearDown() override {
        session_.reset();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    std::vector<std::string> Lines(int id) {
        std::vector<std::string> lines;
        for (int i = 0; i < ListCount(dialog_, id); ++i) {
            char line[256];
            ListLine(dialog_, id, i, line, sizeof line);
            lines.push_back(line);
        }
        return lines;
    }

    fs::path previous_, root_;
    std::unique_ptr<platform::ScriptedSession> session_;
    WindowHandle dialog_ = 0;
};

TEST_F(DirectoryListTest, SubdirectoriesInBracketsWithTheParentFirst) {
    ASSERT_TRUE(ListSubdirectories(dialog_, kDirectories, ".", kPath));
    // The order ignores letter case, as "bilder" comes before "Sammlung", and the dot directory is
    // left out.
    EXPECT_THAT(Lines(kDirectories), ElementsAre("[..]", "[bilder]", "[Sammlung]"));
    char path[512];
    ControlText(dialog_, kPath, path, sizeof path);
    // Compared with the canonical path because the temporary directory may be reached through a
    // symbolic link.
    EXPECT_EQ(fs::path(path), fs::canonical(root_));
}

TEST_F(DirectoryListTest, EnteringADirectoryMakesItCurrent) {
    ASSERT_TRUE(ListSubdirectories(dialog_, kDirectories, "Sammlung", kPath));
    // Listing a directory also changes the process's current directory to it.
    EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "Sammlung"));
    EXPECT_THAT(Lines(kDirectories), ElementsAre("[..]", "[alt]"));
}

TEST_F(DirectoryListTest, AMissingDirectoryChangesNothing) {
    ListSubdirectories(dialog_, kDirectories, ".", kPath);
    EXPECT_FALSE(ListSubdirectories(dialog_, kDirectories, "fehlt", kPath));
    EXPECT_EQ(fs::current_path(), fs::canonical(root_));
    // The three entries of the first call are still there: the failed call did not clear the list.
    EXPECT_EQ(Lines(kDirectories).size(), 3u);
}

TEST_F(DirectoryListTest, TheRootHasNoParentEntry) {
    // The 0 stands for no label to show the path in.
    ASSERT_TRUE(ListSubdirectories(dialog_, kDirectories, "/", 0));
    EXPECT_NE(Lines(kDirectories).front(), "[..]");
}

TEST_F(DirectoryListTest, PatternsMatchWithoutRegardToCaseAndAdd) {
    ListAddMatchingFiles(dialog_, kFiles, "*.ZBK");
    EXPECT_THAT(Lines(kFiles), ElementsAre("andere.zbk", "MEINE.ZBK"));
    // A second call appends: "MEINE.IDX" lands after "MEINE.ZBK" although it sorts before it, so
    // only the names of one call are ordered among themselves.
    ListAddMatchingFiles(dialog_, kFiles, "meine.?dx");
    EXPECT_THAT(Lines(kFiles), ElementsAre("andere.zbk", "MEINE.ZBK", "MEINE.IDX"));
}

TEST_F(DirectoryListTest, StarDotStarNamesEveryFileAlsoWithoutExtension) {
    ListAddMatchingFiles(dialog_, kFiles, "*.*");
    EXPECT_THAT(Lines(kFiles), ElementsAre("andere.zbk", "MEINE.IDX", "MEINE.ZBK", "notiz"));
}

TEST_F(DirectoryListTest, APatternMayNameSeveralSeparatedBySemicolons) {
    // The names of all patterns come out as one list. The empty pattern between the two semicolons
    // and the one without a match add nothing.
    ListAddMatchingFiles(dialog_, kFiles, "*.idx;notiz;;*.nichts");
    EXPECT_THAT(Lines(kFiles), ElementsAre("MEINE.IDX", "notiz"));
    ListClear(dialog_, kFiles);
    ListAddMatchingFiles(dialog_, kFiles, ";");
    EXPECT_THAT(Lines(kFiles), ElementsAre());
}

TEST_F(DirectoryListTest, NamesAreCp1252AndNamesWithoutACp1252FormAreLeftOut) {
    // The first name is valid in both encodings, the second is not UTF-8, and the third has a
    // letter that CP1252 lacks. Only the first can be listed.
    for (const char* name : {"Ürzig.zbk", "kaputt\xFF.zbk", "Ωmega.zbk"}) {
        std::ofstream(root_ / name) << "x";
    }
    fs::create_directories(root_ / "Münzen");
    fs::create_directories(root_ / "Ω");
    ListAddMatchingFiles(dialog_, kFiles, "*.ZBK");
    EXPECT_THAT(Lines(kFiles), ElementsAre("andere.zbk", "MEINE.ZBK", "\xDCrzig.zbk"));
    ListClear(dialog_, kFiles);
    ListAddMatchingFiles(dialog_, kFiles, "\xFC*");  // the umlaut matches either case
    EXPECT_THAT(Lines(kFiles), ElementsAre("\xDCrzig.zbk"));

    ASSERT_TRUE(ListSubdirectories(dialog_, kDirectories, ".", kPath));
    EXPECT_THAT(Lines(kDirectories), ElementsAre("[..]", "[bilder]", "[M\xFCnzen]", "[Sammlung]"));
    // Typed in another letter case, umlaut included; the label then shows the name as it is on
    // disk.
    ASSERT_TRUE(ListSubdirectories(dialog_, kDirectories, "m\xDCNZEN", kPath));
    char path[512];
    ControlText(dialog_, kPath, path, sizeof path);
    EXPECT_EQ(std::string(path), fs::canonical(root_).string() + "/M\xFCnzen");
}

// The result is true for a directory, whose brackets give way to a trailing slash, and false for a
// file. No selection is false as well, so only the empty path tells it from a file.
TEST_F(DirectoryListTest, SelectedEntryReadsBackAsAPath) {
    ListSubdirectories(dialog_, kDirectories, ".", 0);
    ListAddMatchingFiles(dialog_, kFiles, "*.ZBK");
    std::string path;
    ListSelect(dialog_, kDirectories, 0);
    EXPECT_TRUE(ListSelectedPath(dialog_, kDirectories, path));
    EXPECT_EQ(path, "../");
    ListSelect(dialog_, kDirectories, 2);
    EXPECT_TRUE(ListSelectedPath(dialog_, kDirectories, path));
    EXPECT_EQ(path, "Sammlung/");
    ListSelect(dialog_, kFiles, 1);
    EXPECT_FALSE(ListSelectedPath(dialog_, kFiles, path));
    EXPECT_EQ(path, "MEINE.ZBK");
    ListSelect(dialog_, kFiles, kNoSelection);
    EXPECT_FALSE(ListSelectedPath(dialog_, kFiles, path));
    EXPECT_EQ(path, "");
}

}  // namespace
