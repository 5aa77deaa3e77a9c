// The profile: an INI file under XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile.h"
#include "platform/profile/ini_file.h"

namespace fs = std::filesystem;

namespace {

// Checks reading and writing of the profile, an INI file in the user's configuration directory.
// The fixture points XDG_CONFIG_HOME at a scratch directory, so the user's own profile is not
// touched, and puts the variable back afterwards. Tests write through the profile functions and
// compare the file's whole text, which also shows what happened to the other lines. The last test
// parses a text directly, without a file.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("XDG_CONFIG_HOME");
        // Kept apart from the value, since a variable that was unset must be unset again and not
        // left empty.
        had_before_ = before != nullptr;
        // Copied because setenv may invalidate the pointer getenv returned.
        if (before) before_ = before;
        home_ = fs::temp_directory_path() /
                ("velmaro-profile-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removed and not created again, so a test starts without a profile or its directory.
        fs::remove_all(home_);
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        if (had_before_) {
            setenv("XDG_CONFIG_HOME", before_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(home_);
    }
    std::string FileText() {
        std::ifstream in(ProfilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path home_;
    bool had_before_ = false;
    std::string before_;
};

TEST_F(ProfileTest, LivesUnderTheConfigurationHome) {
    EXPECT_EQ(ProfilePath(), (home_ / "velmaro" / "win.ini").string());
    // The path follows the change at once, so the environment is read on each call; TearDown
    // restores the variable.
    unsetenv("XDG_CONFIG_HOME");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
    EXPECT_EQ(ProfilePath(), (fs::path(home) / ".config" / "velmaro" / "win.ini").string());
}

TEST_F(ProfileTest, MissingFileGivesTheFallbackAndAWriteCreatesIt) {
    EXPECT_EQ(ProfileString("extensions", "bmp", ""), "");
    ASSERT_TRUE(WriteProfileString("extensions", "bmp", "showdib.exe ^.bmp"));
    // Section and entry are found in any letter case, while the file keeps them as they were
    // written.
    EXPECT_EQ(ProfileString("Extensions", "BMP", ""), "showdib.exe ^.bmp");
    EXPECT_EQ(FileText(), "[extensions]\nbmp=showdib.exe ^.bmp\n");
}

TEST_F(ProfileTest, WritingOneEntryKeepsEveryOtherLine) {
    fs::create_directories(home_ / "velmaro");
    std::ofstream(ProfilePath()) << "; Kommentar\n[windows]\nload=\nDevice = HP LaserJet,HPPCL,LPT1:\n\n"
                                    "[extensions]\nbmp=paint.exe ^.bmp\n";
    // The new entry goes to the end of its section; "load" below is replaced in its place.
    ASSERT_TRUE(WriteProfileString("extensions", "dib", "showdib.exe ^.dib"));
    ASSERT_TRUE(WriteProfileString("windows", "load", "x"));
    EXPECT_EQ(FileText(),
              "; Kommentar\n[windows]\nload=x\nDevice = HP LaserJet,HPPCL,LPT1:\n\n"
              "[extensions]\nbmp=paint.exe ^.bmp\ndib=showdib.exe ^.dib\n");
    // The blanks around the equals sign stay in the file but are not part of the value.
    EXPECT_EQ(ProfileString("windows", "device", ""), "HP LaserJet,HPPCL,LPT1:");
}

// A port names a file: cut, it would name another one.
TEST_F(ProfileTest, LongValuesAreKeptWhole) {
    const std::string device = "Datei,PDF,/tmp/" + std::string(400, 'a') + "/liste.pdf";
    ASSERT_TRUE(WriteProfileString("windows", "Device", device.c_str()));
    EXPECT_EQ(ProfileString("windows", "Device", ""), device);
}

TEST_F(ProfileTest, AnUnwritableProfileReportsFailure) {
    fs::create_directories(home_);
    // A plain file in the directory's place makes the write fail even for root, whom permission
    // bits would not stop.
    std::ofstream(home_ / "velmaro") << "a file where the directory belongs";
    EXPECT_FALSE(WriteProfileString("extensions", "bmp", "x"));
}

TEST(IniFileTest, AnEntryOutsideItsSectionIsNotFound) {
    const platform::IniFile file = platform::IniFile::Parse("[a]\nx=1\n[b]\ny=2\n");
    EXPECT_EQ(file.Value("a", "x").value_or("-"), "1");
    // "y" exists, but only in section b, and there is no section c.
    EXPECT_FALSE(file.Value("a", "y").has_value());
    EXPECT_FALSE(file.Value("c", "x").has_value());
}

}  // namespace
