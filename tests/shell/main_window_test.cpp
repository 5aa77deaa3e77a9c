// The main window as the user leaves and finds it: its place and size kept
// between runs, and collection files dropped on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile.h"
#include "platform/scripted/session.h"
#include "shell/window_placement.h"
#include "tests/support/program_run.h"
#include "tests/support/stamp_collections.h"

namespace {

using testing::ElementsAre;
using testing_program::LinesStartingWith;
using testing_program::ProgramRun;
using testing_program::RunProgram;
using testing_program::ScratchDirectory;

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (DbFindDictionary(kStampDictionaryId) == nullptr) {
            ASSERT_EQ(DbRegisterDictionary(StampDictionary(), kStampDictionaryId), 1);
        }
    }
    void KeepInProfile(const std::string& value) {
        std::filesystem::create_directories(scratch_.Profile().parent_path());
        std::ofstream(scratch_.Profile()) << "[Velmaro]\nFenster=" << value << "\n";
    }
    std::string Here() const { return std::filesystem::canonical(scratch_.Path()).string(); }

    ScratchDirectory scratch_{"velmaro-main-window"};
};

bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(MainWindowTest, ItStartsWhereItWasLeftWhileThatFitsTheScreen) {
    // A 1280 x 1024 screen; where nothing fits, maximised with a restore place
    // of three quarters of the screen in its middle.
    const WindowPlacement fallback{Rect{160, 128, 1120, 896}, true};
    const struct {
        const char* kept;
        WindowPlacement placement;
    } cases[] = {
        {"100,50,800,600,0", {Rect{100, 50, 900, 650}, false}},
        {"100,50,800,600,1", {Rect{100, 50, 900, 650}, true}},
        {"0,0,1280,1024,0", {Rect{0, 0, 1280, 1024}, false}},
        {"900,50,800,600,0", fallback},  // past the right edge (another screen)
        {"-10,50,800,600,0", fallback},
        {"0,0,100,100,0", fallback},  // too small to be of use
        {"100,50,800,600,2", fallback},
        {"100,50,800", fallback},
        {"100,50,800,600,0,7", fallback},
        {"", fallback},
    };
    for (const auto& c : cases) {
        KeepInProfile(c.kept);
        platform::ScriptedSession session("");
        session.Host().SetScreenArea(Rect{0, 0, 1280, 1024});
        WindowPlacement placement;
        session.Run([&] {
            placement = StartingPlacement();
            return 0;
        });
        EXPECT_TRUE(placement.normal == c.placement.normal) << c.kept;
        EXPECT_EQ(placement.maximised, c.placement.maximised) << c.kept;
    }
}

TEST_F(MainWindowTest, LeavingTheProgramKeepsThePlaceForTheNextStart) {
    ASSERT_EQ(RunProgram("quit\n").exit_code, 0);
    // The scripted screen is 640 x 480; the window was shown maximised.
    EXPECT_EQ(ProfileString("Velmaro", "Fenster", ""), "80,60,480,360,1");
    KeepInProfile("10,20,400,300,0");
    ASSERT_EQ(RunProgram("menu 115\n").exit_code, 0);
    EXPECT_EQ(ProfileString("Velmaro", "Fenster", ""), "10,20,400,300,0");
}

TEST_F(MainWindowTest, ADroppedCollectionFileOpensAndAnyOtherFileIsPassedOver) {
    stamp_collections::MakeList("GEZOGEN", stamp_collections::Owner("Europa", "Meier", '0'), {});
    std::ofstream("notiz.txt") << "x";
    const ProgramRun run =
        RunProgram("drop \"" + Here() + "/notiz.txt\"\ndrop \"" + Here() +
                   "/gezogen.zbk\"\nmenu 121\ndrop \"" + Here() + "/GEZOGEN.ZBK\"\nkey ESCAPE\n");
    EXPECT_EQ(run.exit_code, 0);
    // Only the collection file opened, and once: the entry dialog's window
    // took no drop.
    EXPECT_THAT(
        LinesStartingWith(run, "caption "),
        ElementsAre("caption \"VELMARO\"", "caption \"GEZOGEN.ZBK, Europa, eigene Bestandsliste, Meier\""));
    EXPECT_THAT(LinesStartingWith(run, "dialog "), ElementsAre("dialog EINGEBEN \"Daten eingeben...\""));
    EXPECT_THAT(run.boxes, testing::IsEmpty());
}

}  // namespace
