// File names at the platform's edge, in a scratch directory: CP1252 names
// over UTF-8 disk names, resolved without regard to letter case; disk names
// the program cannot hold are never found and never touched.
#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/scripted/session.h"
#include "platform/windows.h"

namespace fs = std::filesystem;

namespace {

// Disk names (UTF-8 bytes) the program has no CP1252 name for.
const std::string kInvalidUtf8 = "kaputt\xFF.zbk";
const std::string kGreek = "Ωmega.zbk";

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() /
                ("velmaro-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "Sammlung" / "alt");
        for (const std::string name : {"MEINE.ZBK", "andere.zbk", "Sammlung/Liste.ZBK", "Münze.zbk",
                                       "Doppelt.zbk", "DOPPELT.zbk", kInvalidUtf8.c_str(), kGreek.c_str()}) {
            std::ofstream(root_ / name) << name;
        }
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    std::string Content(const std::string& disk_name) {
        std::ifstream in(root_ / disk_name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path previous_, root_;
};

struct Resolution {
    const char* typed;  // CP1252
    const char* disk;   // UTF-8
};

TEST_F(FilesTest, NamesResolveToTheLetterCaseOnDisk) {
    const Resolution cases[] = {
        {"meine.zbk", "MEINE.ZBK"},
        {"ANDERE.ZBK", "andere.zbk"},
        {"SAMMLUNG/liste.zbk", "Sammlung/Liste.ZBK"},
        {"./sammlung/ALT", "./Sammlung/alt"},
        {"M\xDCNZE.ZBK", "Münze.zbk"},                 // the umlaut folds too
        {"neu.zbk", "neu.zbk"},                        // to be created: as typed
        {"sammlung/NEU/x.zbk", "Sammlung/NEU/x.zbk"},  // resolved as far as it exists
        {"doppelt.zbk", "doppelt.zbk"},                // two candidates: none is taken
        {"DOPPELT.zbk", "DOPPELT.zbk"},                // an exact name wins
        {"\xE9t\xE9.zbk", "été.zbk"},                  // converted where it does not exist
    };
    for (const Resolution& c : cases) EXPECT_EQ(DiskName(c.typed), c.disk) << c.typed;
}

TEST_F(FilesTest, FilesOpenByAnyLetterCase) {
    EXPECT_TRUE(CanOpenForReading("meine.zbk"));
    EXPECT_TRUE(CanOpenForReading("ANDERE.ZBK"));
    EXPECT_TRUE(CanOpenForReading("m\xFCnze.zbk"));
    EXPECT_FALSE(CanOpenForReading("fehlt.zbk"));
    EXPECT_FALSE(CanOpenForReading("sammlung"));  // a directory is no file
    EXPECT_FALSE(CanOpenForReading(nullptr));
}

TEST_F(FilesTest, ExistingFileGivesItsAbsolutePathAsOnDisk) {
    const std::string base = fs::canonical(root_).string();
    std::string path;
    ASSERT_TRUE(FindExistingFile("meine.zbk", path));
    EXPECT_EQ(path, base + "/MEINE.ZBK");
    ASSERT_TRUE(FindExistingFile("sammlung/alt/../LISTE.zbk", path));
    EXPECT_EQ(path, base + "/Sammlung/Liste.ZBK");
    ASSERT_TRUE(FindExistingFile("M\xFCNZE.ZBK", path));
    EXPECT_EQ(path, base + "/M\xFCnze.zbk");

    EXPECT_FALSE(FindExistingFile("meine", path));
    EXPECT_FALSE(FindExistingFile("Sammlung", path));
}

TEST_F(FilesTest, NamesWithoutACp1252FormAreNeverFoundAndStayUntouched) {
    std::string name;
    EXPECT_FALSE(ProgramNameOf(kInvalidUtf8, name));
    EXPECT_FALSE(ProgramNameOf(kGreek, name));
    ASSERT_TRUE(ProgramNameOf("Münze", name));
    EXPECT_EQ(name, "M\xFCnze");

    // What the program could type for them: the byte 0xFF is "y with
    // diaeresis" in CP1252, the Omega has no form but '?'.
    std::string path;
    for (const char* typed : {"kaputt\xFF.zbk", "KAPUTT\xFF.ZBK", "?mega.zbk", "*mega.zbk"}) {
        EXPECT_FALSE(CanOpenForReading(typed)) << typed;
        EXPECT_FALSE(FindExistingFile(typed, path)) << typed;
    }
    EXPECT_EQ(Content(kInvalidUtf8), kInvalidUtf8);
    EXPECT_EQ(Content(kGreek), kGreek);
}

TEST_F(FilesTest, ChangingDirectoryResolvesCaseAndAMissingOneChangesNothing) {
    ASSERT_TRUE(ChangeDirectory("sammlung"));
    EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "Sammlung"));
    EXPECT_EQ(fs::path(CurrentDirectoryName()), fs::current_path());

    EXPECT_FALSE(ChangeDirectory("fehlt"));
    EXPECT_FALSE(ChangeDirectory("Liste.ZBK"));
    EXPECT_FALSE(ChangeDirectory(""));
    EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "Sammlung"));
}

TEST_F(FilesTest, ADirectoryWithoutACp1252NameIsNotEntered) {
    const fs::path greek = root_ / "Ω" / "unten";
    fs::create_directories(greek);
    fs::current_path(greek);
    EXPECT_EQ(CurrentDirectoryName(), "");
    EXPECT_FALSE(ChangeDirectory(".."));  // the parent cannot be named either
    EXPECT_EQ(fs::current_path(), fs::canonical(greek));
}

TEST_F(FilesTest, ScriptedChangeDirectoryResolvesLetterCase) {
    platform::ScriptedSession session("cd \"sammlung/ALT\"\n");
    EXPECT_EQ(session.Run([] { return RunMessageLoop(); }), 0);
    EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "Sammlung" / "alt"));
}

}  // namespace
