// The scenario runner: script actions, the transcript format, exit codes,
// snapshots, and the velmaro-script program itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/help.h"
#include "platform/scripted/quoting.h"
#include "platform/scripted/session.h"
#include "tests/platform/test_dialogs.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

// Plays short scripts against small window programs and compares the exit codes and transcripts
// that result. RunScenario passes ScenarioProgram to platform::RunScript; the script's menu and
// key actions reach this window procedure as messages, and its captions, beeps and help calls come
// back as transcript lines. MenuHelpProgram runs a second procedure that logs messages in the list
// behind MenuMessages, which outlives a run and so is cleared before use. RunProgram takes the
// longer way: it starts the velmaro-script executable as a child process and reads its output
// through a pipe.
intptr_t ScenarioWindow(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgCommand:
            if (first == 121)
                RunModalDialog(window, testing_dialogs::kForm, testing_dialogs::RecordingProcedure, 0);
            if (first == 200) SetWindowCaption(window, "VELMARO");
            if (first == 201) Beep();
            return 0;
        case kMsgKeyDown:
            // Shift+F1 also arrives as kF1, so the Shift state has to be tested before the plain
            // key. In the other order "key SHIFT+F1" would give "help contents" and not "help
            // 9000".
            if (first == static_cast<uintptr_t>(Key::kF1) && IsKeyDown(Key::kShift)) {
                ShowHelpTopic(window, "hilfe.hlp", 9000);
            } else if (first == static_cast<uintptr_t>(Key::kF1)) {
                ShowHelpContents(window, "hilfe.hlp");
            }
            return 0;
        case kMsgDestroy:
            // This call gives the "help quit" line that closes the transcript of a script with
            // "quit"; PostQuit(0) then ends the message loop with the exit code 0.
            QuitHelp(window, "hilfe.hlp");
            PostQuit(0);
            return 0;
        default:
            return DefaultWindowProcedure(window, message, first, second);
    }
}

// The letter after & is the one "menukeys" goes by. The Ü is the CP1252 byte DC, and its literal
// is split because a hex escape takes in the hex digits that follow: in one piece, the b and e of
// "bersicht" would become part of it.
constexpr MenuItem kItems[] = {{"&Eingeben", 121},
                               {"&Information", 200},
                               {"&\xDC"
                                "bersicht",
                                201}};
// Two items of one letter: the letter only moves a menu's highlight.
constexpr MenuItem kTwinItems[] = {{"&Info", 200}, {"&Inhalt", 201}};
// The second menu answers to a, not d, so that "d" names one menu only and "ai" leads to the twin
// items.
constexpr MenuItem kMenu[] = {{"&Datei", 0, kItems}, {"D&aten", 0, kTwinItems}};

int ScenarioProgram() {
    RegisterWindowClass(
        WindowClass{"Main", ScenarioWindow, CursorShape::kArrow, RgbColour(128, 128, 128), kMenu});
    const WindowHandle main = CreateAppWindow(WindowSpec{"Main", "VELMARO", kWindowMain});
    ShowMaximised(main);
    return RunMessageLoop();
}

struct Outcome {
    int code;
    std::string transcript;
};

Outcome RunScenario(const std::string& script) {
    std::ostringstream out;
    const int code = platform::RunScript(script, out, ScenarioProgram);
    return {code, out.str()};
}

TEST(ScriptTest, TranscriptOfASmallScenario) {
    // The click on 324 ends the form with the result 7. The first caption line comes from command
    // 200 setting the title, the second from the action "caption". Command 121 after "quit" must
    // leave no second "dialog FORM" line.
    const Outcome outcome = RunScenario(
        "# enter one field\n"
        "menu 121\n"
        "type 301 \"12\"   # a comment after the action\n"
        "dump 301\n"
        "click 324\n"
        "menu 200\n"
        "key F1\n"
        "key SHIFT+F1\n"
        "menu 201\n"
        "caption\n"
        "quit\n"
        "menu 121\n");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.transcript,
              "dialog FORM \"Daten eingeben...\"\n"
              "text 301 \"12\"\n"
              "end FORM 7\n"
              "caption \"VELMARO\"\n"
              "help contents\n"
              "help 9000\n"
              "beep\n"
              "caption \"VELMARO\"\n"
              "help quit\n");
}

TEST(ScriptTest, TextsAreUtf8InTheScriptAndCp1252InsideTheProgram) {
    testing_dialogs::Received().clear();
    // Once C++ has read the literal, the script types four characters: Ü, a quote, a tab and a
    // backslash. The dump must escape them again just as the script wrote them.
    const Outcome outcome = RunScenario("menu 121\ntype 301 \"Ü\\\"\\t\\\\\"\ndump 301\n");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_THAT(outcome.transcript, ::testing::HasSubstr("text 301 \"Ü\\\"\\t\\\\\"\n"));
}

TEST(ScriptTest, MenuCommandsMustBeInTheMenu) {
    const Outcome outcome = RunScenario("menu 200\nmenu 999\nmenu 200\n");
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.transcript, "caption \"VELMARO\"\nerror line 2: no menu command 999\n");
}

TEST(ScriptTest, MenuLettersChooseTheOneItemTheyNameOrStopTheScript) {
    // "di" opens Datei and chooses command 200, which sets the caption; "DÜ" chooses 201, which
    // beeps. The capital D shows that case does not matter for the menu letter.
    EXPECT_EQ(RunScenario("menukeys di\nmenukeys DÜ\n").transcript, "caption \"VELMARO\"\nbeep\n");
    // In turn: both items of the second menu answer to i; d opens a menu but chooses nothing; i
    // already chooses an item while e is still left; q belongs to neither menu.
    const struct {
        const char* letters;
        const char* problem;
    } refused[] = {
        {"ai", "the letter i names 2 items"},
        {"d", "the letters end in an open menu"},
        {"die", "the letter i chooses an item before the last letter"},
        {"q", "the letter q names no item"},
    };
    for (const auto& c : refused) {
        const Outcome outcome = RunScenario(std::string("menukeys ") + c.letters + "\n");
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.transcript,
                  std::string("error line 1: menu letters ") + c.letters + ": " + c.problem + "\n");
    }
}

TEST(ScriptTest, SnapshotWritesABinaryPpmOfTheClientArea) {
    const fs::path file = fs::temp_directory_path() / "velmaro-snapshot-test.ppm";
    // A file left by an earlier run would otherwise pass for a new snapshot.
    fs::remove(file);
    const Outcome outcome = RunScenario("snapshot 0 \"" + file.string() + "\"\n");
    EXPECT_EQ(outcome.code, 0);
    std::ifstream in(file, std::ios::binary);
    std::string magic, width, height, depth;
    in >> magic >> width >> height >> depth;
    // In a binary PPM one whitespace byte separates the header from the pixels. The >> operator
    // leaves it in the stream, and without this call it would be read as the first red value.
    in.get();
    char pixel[3] = {};
    in.read(pixel, 3);
    EXPECT_EQ(magic + " " + width + " " + height + " " + depth, "P6 640 480 255");
    // Where char is signed, the byte 128 reads as -128, hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(pixel[0]), 128);  // the class background
    fs::remove(file);
}

TEST(ScriptTest, ChangeDirectoryFailsOnAMissingDirectory) {
    const Outcome outcome = RunScenario("cd \"/no/such/velmaro/dir\"\n");
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.transcript, "error line 1: cannot change to /no/such/velmaro/dir\n");
}

std::vector<std::string>& MenuMessages() {
    // The static list is built on first use and keeps its lines from one run to the next.
    static std::vector<std::string> messages;
    return messages;
}

intptr_t MenuHelpWindow(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitMenu:
            MenuMessages().push_back("init-menu");
            return 1;
        case kMsgMenuHelp:
            // The F1 state is read while the message is being handled, so the suffix shows that
            // the key counts as down at that moment.
            MenuMessages().push_back("menu-help " + std::to_string(first) +
                                     (IsKeyDown(Key::kF1) ? " F1" : ""));
            return 0;
        case kMsgCommand:
            // Commands and keys are logged only so that a stray one shows: the test expects
            // exactly two lines, and neither is of these kinds.
            MenuMessages().push_back("command " + std::to_string(first));
            return 0;
        case kMsgKeyDown:
            MenuMessages().push_back("key " + std::to_string(first));
            return 0;
        default:
            return DefaultWindowProcedure(window, message, first, second);
    }
}

int MenuHelpProgram() {
    RegisterWindowClass(
        WindowClass{"Main", MenuHelpWindow, CursorShape::kArrow, RgbColour(128, 128, 128), kMenu});
    ShowMaximised(CreateAppWindow(WindowSpec{"Main", "VELMARO", kWindowMain}));
    return RunMessageLoop();
}

TEST(ScriptTest, MenuHelpTellsTheWindowTheHighlightedCommandAndChoosesNothing) {
    MenuMessages().clear();
    std::ostringstream out;
    EXPECT_EQ(platform::RunScript("menuhelp 200\ncaption\n", out, MenuHelpProgram), 0);
    EXPECT_EQ(MenuMessages(), (std::vector<std::string>{"init-menu", "menu-help 200 F1"}));
}

TEST(ScriptTest, MenuHelpNeedsACommandOfTheMenu) {
    const Outcome outcome = RunScenario("menuhelp 999\n");
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.transcript, "error line 1: no menu command 999\n");
}

TEST(QuotingTest, EscapesRoundTripAndBrokenTextsAreRefused) {
    const std::string text = "a\"b\\c\nd\te";
    std::string_view quoted_view;
    const std::string quoted = platform::Quote(text);
    EXPECT_EQ(quoted, "\"a\\\"b\\\\c\\nd\\te\"");
    // Unquote takes the view by reference and moves it past the text it has read, so it ends up
    // empty. The view points into "quoted", which has to outlive it.
    quoted_view = quoted;
    EXPECT_EQ(platform::Unquote(quoted_view).value_or("-"), text);
    EXPECT_TRUE(quoted_view.empty());
    // One text for each way to fail: no closing quote, an unknown escape, no opening quote, and a
    // backslash with nothing after it.
    for (std::string_view broken : {"\"open", "\"bad \\x escape\"", "no quote", "\"ends in \\"}) {
        EXPECT_FALSE(platform::Unquote(broken).has_value()) << broken;
    }
}

// Runs the program with a script file and a profile of its own (the
// program writes its window's place there); returns its exit code and output.
Outcome RunProgram(const std::string& script) {
    // The test's name goes into both paths, so that tests running side by side do not share a
    // script or a profile.
    const std::string name =
        std::string("velmaro-script-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path file = fs::temp_directory_path() / (name + ".txt");
    const fs::path profile = fs::temp_directory_path() / (name + "-config");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(file) << script;
    // The assignment in front of the program name holds for this one child; the environment of the
    // test process stays as it is.
    const std::string command = "XDG_CONFIG_HOME=" + profile.string() + " " +
                                std::string(VELMARO_SCRIPT_PROGRAM) + " " + file.string();
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    fs::remove(file);
    fs::remove_all(profile);
    // pclose gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512, from
    // which WEXITSTATUS takes the 2. A program ended by a signal gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(VelmaroScriptTest, RunsTheProgramAndExitsWith0) {
    // Nothing runs after the program has quit.
    const Outcome outcome = RunProgram("caption\nquit\nmenu 111\n");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.transcript, "caption \"VELMARO\"\nhelp quit\n");
}

TEST(VelmaroScriptTest, AnActionThatCannotBeAppliedExitsWith2) {
    const Outcome outcome = RunProgram("caption\n\nclick 3\ncaption\n");
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.transcript, "caption \"VELMARO\"\nerror line 3: no control 3\n");
}

TEST(VelmaroScriptTest, AMissingScriptIsAUsageError) {
    // The redirection keeps error output out of the test log. The code 1 sets a script that cannot
    // be read apart from an action that fails, which gives 2.
    const std::string command = std::string(VELMARO_SCRIPT_PROGRAM) + " /no/such/script 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(system(command.c_str())), 1);
}

}  // namespace
