// The program as a collector starts it: start-up, the main window's title
// picture, context help, help requests, the menu's refusals, the about box
// and leaving the program. Driven through the scripted backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/dib_file.h"
#include "platform/core/window_system.h"
#include "platform/dib/dib_decode.h"
#include "platform/profile.h"
#include "platform/scripted/session.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "stamps/stamp_dictionary.h"
#include "tests/engine/host_conditions.h"
#include "tests/support/program_run.h"
#include "ui/program_state.h"

namespace {

using testing::ElementsAre;
using testing_program::LinesStartingWith;
using testing_program::RunProgram;
using testing_program::ScratchDirectory;

// The refusal is compared as a whole, line break included, so a change of wording in the program
// has to be repeated here; the commands of RefusedWithoutCollectionTest share this one text.
const std::string kNoCollection =
    "Es wurde noch keine ZBK-Datei geöffnet.\nÖffnen Sie zunächst eine mit Velmaro angelegte Datei.";

// Binary mode keeps the bytes as they lie on disk, which the comparison with an earlier content
// needs. A file that cannot be opened gives an empty string and no failure of its own, so a
// missing profile shows up in the caller's check.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture for each test, and for each parameter of the derived suites.
// Members are built in the order declared and destroyed in reverse, so the scratch folder goes
// before the program scope does; swapping the two lines would change that.
class ProgramTest : public testing::Test {
protected:
    const ProgramScope program_;
    ScratchDirectory scratch_{"velmaro-program"};
};

// --- start-up --------------------------------------------------------------

TEST_F(ProgramTest, StartsWithTheCaptionVelmaroAndEndsWhenTheWindowCloses) {
    // The transcript is compared whole, so start-up may add no line of its own. Closing the window
    // produces "help quit", which is why the help lists further down end with it too.
    const auto run = RunProgram("caption\nquit\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.transcript, ElementsAre("caption \"VELMARO\"", "help quit"));
}

TEST_F(ProgramTest, AddsTheMissingPictureViewerEntriesToTheProfile) {
    RunProgram("quit\n");
    // The profile is read from disk after the run, not through ProfileString, so the check covers
    // what was really written to the file.
    const std::string profile = ReadFile(scratch_.Profile());
    EXPECT_NE(profile.find("bmp=showdib.exe ^.bmp"), std::string::npos) << profile;
    EXPECT_NE(profile.find("dib=showdib.exe ^.dib"), std::string::npos) << profile;
}

TEST_F(ProgramTest, KeepsAPictureViewerEntryThatIsThere) {
    // One entry is there and the other is missing: bmp must keep its own command while dib still
    // gets the default. This shows that the entries are looked at one by one and not as a pair.
    ASSERT_TRUE(WriteProfileString("extensions", "bmp", "gimp ^.bmp"));
    RunProgram("quit\n");
    EXPECT_EQ(ProfileString("extensions", "bmp", ""), "gimp ^.bmp");
    EXPECT_EQ(ProfileString("extensions", "dib", ""), "showdib.exe ^.dib");
}

TEST_F(ProgramTest, AProfileThatCannotBeWrittenIsReportedOnceAndKeptAsItWas) {
    const std::filesystem::path folder = scratch_.Profile().parent_path();
    // The small file system has to be in place before the profile and the filler are written, so
    // that both lie on it and compete for the same room.
    enginetest::ScratchMount full(folder, "16k");
    // Mounting can be impossible on the machine that runs the tests; that says nothing about the
    // program, so the test is skipped and does not fail.
    if (!full.mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    // With dib present and bmp missing, start-up still has something to add and must try to write.
    const std::string before = "[extensions]\ndib=xv ^.dib\n";
    std::ofstream(scratch_.Profile(), std::ios::binary) << before;
    {
        // The filler takes what room is left in blocks of 4096 bytes; of the 16k asked for, four
        // blocks at most can fit. The surrounding braces close the file before the program starts.
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The flush sends each block to the file system at once, so a full one sets the stream's
        // error state and ends the loop. Without it a block could wait in the stream's buffer and
        // the failure would come later.
        while (filler << block << std::flush) {
        }
    }
    const auto run = RunProgram("quit\n");
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<std::string> boxes = LinesStartingWith(run, "box ");
    ASSERT_EQ(boxes.size(), 1u);
    // A transcript entry stays on one line: a line break inside the box text is written there as a
    // backslash and an n, hence the doubled backslashes.
    EXPECT_EQ(boxes[0], "box error \"Warnung\" \"Die Einstellungen konnten nicht in die Datei\\n" +
                            scratch_.Profile().string() +
                            "\\ngeschrieben werden.\\nDie bisherige Datei bleibt unverändert.\" -> ok");
    // Comparing the whole content also catches a profile that was cut short or emptied by the
    // failed write.
    EXPECT_EQ(ReadFile(scratch_.Profile()), before);
}

TEST_F(ProgramTest, RegistersTheStampDictionary) {
    // With an empty script the run ends without a quit, so the test can still ask the engine for
    // its dictionary and has to call DbShutdown itself.
    platform::ScriptedSession session("");
    session.Run([] { return VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, {}}); });
    EXPECT_EQ(DbFindDictionary(kStampDictionaryId), StampDictionary());
    DbShutdown();
}

// What the main window shows at start: the title picture from the top left.
TEST_F(ProgramTest, ShowsTheTitlePictureInTheMainWindow) {
    const DibBlock whole = ReadWholeDib(VELMARO_RESOURCES_DIR "/titel.rle");
    dib::Image title;
    ASSERT_EQ(dib::DecodePackedDib(whole, title), dib::DecodeResult::kOk);

    platform::ScriptedSession session("");
    session.Run([] { return VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, {}}); });
    platform::WindowObject* main = platform::Find(MainWindow());
    // A main window that is gone must end the test here, because the snapshot below dereferences
    // the pointer.
    ASSERT_NE(main, nullptr);
    // The window may be larger than the picture, so the sizes are checked as lower bounds before
    // single pixels are read.
    const dib::Image shown = session.Host().Snapshot(*main);
    ASSERT_GE(shown.width, title.width);
    ASSERT_GE(shown.height, title.height);
    // The points are the top left corner, two places inside and (639, 479), which needs a picture
    // of at least 640 by 480.
    for (const auto& [x, y] : {std::pair{0, 0}, {320, 240}, {639, 479}, {17, 400}}) {
        // Each index uses the width of its own image, since rows of a wider window are longer:
        // (320, 240) is pixel 153920 at a width of 640, but 192320 at 800. The mask drops the top
        // byte, so just the colour is compared.
        EXPECT_EQ(shown.pixels[y * shown.width + x] & 0xFFFFFF, title.pixels[y * title.width + x] & 0xFFFFFF)
            << x << "," << y;
    }
    DbShutdown();
}

TEST_F(ProgramTest, WithoutItsProgramFilesItStartsWithoutTitlePictureOrHelp) {
    // F1 is pressed although the program's folder does not exist. A complaint at start or at the
    // key would leave a box, and the list of boxes has to stay empty.
    platform::ScriptedSession session("key F1\nquit\n");
    const int code = session.Run([] { return VelmaroMain(ProgramStart{"/no/such/folder", {}}); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(session.Host().Boxes().empty());
    DbShutdown();
}

// --- context help and help requests --------------------------------------------

struct HelpCase {
    // The name becomes part of the test's name, so it may hold letters, digits and underscores,
    // and has to be unique within the suite.
    const char* name;
    // "quit" is appended directly, so a script has to end with a line break; otherwise its last
    // command would run into it.
    const char* script;
    // The expected help lines in order, complete with the "help quit" that closing the window
    // adds.
    std::vector<std::string> help;
};

class ContextHelpTest : public ProgramTest, public testing::WithParamInterface<HelpCase> {};

TEST_P(ContextHelpTest, AsksForTheRightHelp) {
    const auto run = RunProgram(std::string(GetParam().script) + "quit\n");
    EXPECT_EQ(run.exit_code, 0);
    auto help = LinesStartingWith(run, "help ");
    EXPECT_EQ(help, GetParam().help);
}

// Help mode lasts for one click: after SHIFT+F1 the first click gives topic 9000 and a second
// gives nothing more. ESCAPE ends the mode earlier, so the click after it asks for no help at all.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ContextHelpTest,
    testing::Values(
        HelpCase{"F1AloneShowsTheContents", "key F1\n", {"help contents", "help quit"}},
        HelpCase{"ShiftF1ThenAClickShowsTopic9000", "key SHIFT+F1\nlclick\n", {"help 9000", "help quit"}},
        HelpCase{"TheClickAfterwardsIsAnOrdinaryClick",
                 "key SHIFT+F1\nlclick\nlclick\n",
                 {"help 9000", "help quit"}},
        HelpCase{"EscapeLeavesHelpModeWithoutHelp", "key SHIFT+F1\nkey ESCAPE\nlclick\n", {"help quit"}},
        HelpCase{"MenuInformationShowsTopic9701", "menu 200\n", {"help 9701", "help quit"}},
        HelpCase{"MenuOverviewShowsTheContents", "menu 201\n", {"help contents", "help quit"}}),
    [](const testing::TestParamInfo<HelpCase>& info) { return info.param.name; });

TEST_F(ProgramTest, HelpModeShowsTheHelpCursorUntilTheClick) {
    // The script stops in the middle of help mode, with no click and no quit, so the state can be
    // looked at after the run.
    platform::ScriptedSession session("key SHIFT+F1\n");
    session.Run([] { return VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, {}}); });
    EXPECT_TRUE(Program().help_mode);
    EXPECT_EQ(CurrentCursorShape(), CursorShape::kHelp);
    // The window system asks the main window for its cursor on every move.
    SendToWindow(MainWindow(), kMsgSetCursor, MainWindow(), 0);
    // The second look matters because the window has just answered the cursor message; an answer
    // that set the ordinary arrow would undo the help cursor at the first move of the mouse.
    EXPECT_EQ(CurrentCursorShape(), CursorShape::kHelp);
    DbShutdown();
}

// Every help code a dialog may send opens its context; others nothing.
TEST_F(ProgramTest, AnswersEveryHelpCodeWithItsContext) {
    platform::ScriptedSession session("");
    session.Run([] {
        // The window procedure is registered under a class of its own and driven without
        // VelmaroMain, so the transcript holds nothing from start-up or closing.
        RegisterWindowClass(WindowClass{"HelpMain", MAINWNDPROC});
        const WindowHandle main = CreateAppWindow(WindowSpec{"HelpMain", "VELMARO", kWindowMain});
        // Codes 0 to 22 are 23 messages, yet 20 help lines are expected: three codes must stay
        // silent. The order of the list follows the order of the codes, so two swapped topics
        // would also fail.
        for (uintptr_t code = 0; code <= 22; ++code) SendToWindow(main, WM_SHOWHELP, code, 0);
        return 0;
    });
    EXPECT_THAT(
        session.Host().Transcript(),
        ElementsAre("help 9101", "help 9102", "help 9104", "help 9201", "help 9202", "help 9203", "help 9204",
                    "help 9400", "help 9500", "help 9103", "help 9560", "help 9570", "help 9300", "help 9105",
                    "help 9510", "help 9205", "help 9206", "help 9610", "help 9310", "help 9620"));
}

// --- menu ---------------------------------------------------------------------------

class RefusedWithoutCollectionTest : public ProgramTest, public testing::WithParamInterface<int> {};

TEST_P(RefusedWithoutCollectionTest, ShowsRefusalR1AndNothingElse) {
    const auto run = RunProgram("menu " + std::to_string(GetParam()) + "\nquit\n");
    // Fatal on purpose: the lines below read the first box, which must exist.
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].kind, "error");
    EXPECT_EQ(run.boxes[0].caption, "Hinweis");
    EXPECT_EQ(run.boxes[0].text, kNoCollection);
    EXPECT_EQ(run.boxes[0].owner, 1u);
    // No dialog line means the command was refused before its dialog opened, not after.
    EXPECT_TRUE(LinesStartingWith(run, "dialog ").empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedWithoutCollectionTest,
                         testing::Values(117, 121, 122, 123, 127, 128, 129, 130, 170, 171));

TEST_F(ProgramTest, TheAboutBoxShowsNameAndVersionAndEndsWithWeiter) {
    // The about box stays open until the script's next line; "click 1" presses the button with
    // that number, and the same 1 comes back as the dialog's result in the "end" line.
    const auto run = RunProgram("menu 116\nclick 1\nquit\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(LinesStartingWith(run, "dialog "), ElementsAre("dialog AboutBox \"Über Velmaro\""));
    EXPECT_THAT(LinesStartingWith(run, "end "), ElementsAre("end AboutBox 1"));
}

TEST_F(ProgramTest, EnterAndEscapeEndTheAboutBox) {
    for (const char* key : {"ENTER", "ESCAPE"}) {
        const auto run = RunProgram(std::string("menu 116\nkey ") + key + "\nquit\n");
        EXPECT_EQ(run.exit_code, 0) << key;
        // Just the number of endings is compared, so the two keys are free to end the box with
        // different results.
        EXPECT_EQ(LinesStartingWith(run, "end ").size(), 1u) << key;
    }
}

TEST_F(ProgramTest, EndShutsTheEngineDownAndClosesTheWindow) {
    // The second command is the probe: if 115 did not end the program, 116 would open the about
    // box and leave a dialog line.
    const auto run = RunProgram("menu 115\nmenu 116\n");
    EXPECT_EQ(run.exit_code, 0);
    // The program ended at Ende: the about box was never reached.
    EXPECT_TRUE(LinesStartingWith(run, "dialog ").empty());
    EXPECT_THAT(LinesStartingWith(run, "help "), ElementsAre("help quit"));
}

TEST_F(ProgramTest, CommandsOutsideTheMenuAreIgnored) {
    platform::ScriptedSession session("");
    session.Run([] {
        RegisterWindowClass(WindowClass{"CommandMain", MAINWNDPROC});
        const WindowHandle main = CreateAppWindow(WindowSpec{"CommandMain", "VELMARO", kWindowMain});
        // The numbers include zero, gaps between commands, 202 just past the help entries 200 and
        // 201, and one far outside. An empty transcript rules out a box, a dialog and a help
        // request alike.
        for (uintptr_t command : {0u, 110u, 113u, 202u, 999u}) SendToWindow(main, kMsgCommand, command, 0);
        return 0;
    });
    EXPECT_TRUE(session.Host().Transcript().empty());
}

}  // namespace
