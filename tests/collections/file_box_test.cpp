// The file selection box, driven through the scripted backend in a scratch
// directory tree. A script that ends while the box is open leaves the box
// alive, so that a test can look at its controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "collections/file_box.h"
#include "platform/core/window_system.h"
#include "platform/scripted/session.h"
#include "platform/windows.h"
#include "resources/file_box_templates.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace file_box;

namespace {

// Codes of the help requests seen so far, in order of arrival. It stands at file scope because
// MainProcedure is a plain function and cannot reach the fixture.
std::vector<int> g_help_codes;

// Records the code carried in `first` and still hands the message on, so default handling is the
// same as for a window that does not record.
intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message == WM_SHOWHELP) g_help_codes.push_back(static_cast<int>(first));
    return DefaultWindowProcedure(window, message, first, second);
}

// Run calls this from inside the session's callback, so every run registers the class and creates
// its own main window under the session that will own the box.
WindowHandle MakeMainWindow() {
    RegisterWindowClass(WindowClass{"FileBoxMain", MainProcedure});
    const WindowHandle main = CreateAppWindow(WindowSpec{"FileBoxMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    return main;
}

// What a caller of the box sees once it returned.
struct Outcome {
    // Set only after ShowFileBox has come back. While it is false the box was still open at the
    // end of the script, and `result` and `buffer` hold their initial values, not an answer.
    bool returned = false;
    uint16_t result = 0;
    std::string buffer;  // the caller's result buffer afterwards
};

// Arguments for one ShowFileBox call, preset to open a *.ZBK file. Each setter returns the object
// itself, so a test can chain changes on a temporary; the temporary lives until the full
// expression ends, which covers the whole of Run.
struct BoxCall {
    uint16_t mode = kFileBoxOpen;
    // The literal is split because a hex escape swallows every hex digit that follows. Written in
    // one piece, the two letters f of "ffnen" would become part of \xF6.
    std::string title =
        "Datei \xF6"
        "ffnen";
    uint32_t flags = kFileBoxFlags;
    std::string pattern = "*.ZBK";
    std::string buffer;  // the caller's result buffer before

    BoxCall& Mode(uint16_t value) {
        mode = value;
        return *this;
    }
    BoxCall& Title(std::string value) {
        title = std::move(value);
        return *this;
    }
    BoxCall& Flags(uint32_t value) {
        flags = value;
        return *this;
    }
    BoxCall& Pattern(std::string value) {
        pattern = std::move(value);
        return *this;
    }
    BoxCall& Buffer(std::string value) {
        buffer = std::move(value);
        return *this;
    }
};

//  MEINE.ZBK MEINE.IDX ANDERE.ZBK Tausch.zbk notiz.txt
//  SUB/       DRIN.ZBK drin.txt
//  ALT.2024/  LISTE.ZBK
class FileBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be read before any Run, because Run and the box itself both change the working
        // directory of the process.
        previous_ = fs::current_path();
        // Process id and test name together keep tests that run at the same time out of each
        // other's directories. A leftover tree of the same name is removed before the new one is
        // built.
        const fs::path scratch =
            fs::temp_directory_path() / ("velmaro-filebox-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch / "SUB");
        fs::create_directories(scratch / "ALT.2024");
        for (const char* name : {"MEINE.ZBK", "MEINE.IDX", "ANDERE.ZBK", "Tausch.zbk", "notiz.txt",
                                 "SUB/DRIN.ZBK", "SUB/drin.txt", "ALT.2024/LISTE.ZBK"}) {
            std::ofstream(scratch / name) << "x";
        }
        // canonical() needs an existing path, so it comes after the creation. It resolves symbolic
        // links in the temp path; without that, comparisons with current_path() and with the paths
        // the box shows could fail on spelling alone.
        root_ = fs::canonical(scratch);
        g_help_codes.clear();
    }
    void TearDown() override {
        // The session goes first because it may still hold an open box. The working directory is
        // then moved out of the tree before the tree is deleted.
        session_.reset();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    // Runs a caller of the box under `script`, from the scratch root.
    Outcome Run(const std::string& script, const BoxCall& call = {}) {
        // Needed on every run, not just once per test: an earlier run may have left the process in
        // SUB, and relative patterns and names would then resolve there.
        fs::current_path(root_);
        Program().chosen_path.clear();
        FileBoxCancelled = false;
        FileBoxMode = call.mode;
        // Destroys the old session before the new one is constructed. With the assignment below
        // alone, the new session would be built while the old one and its open box still existed.
        session_.reset();
        session_ = std::make_unique<platform::ScriptedSession>(script);
        Outcome outcome;
        session_exit_ = session_->Run([&] {
            // A local copy, since `call` is const and the box writes its answer here. It starts
            // with the caller's text so that tests can see whether that text was left alone.
            std::string buffer = call.buffer;
            outcome.result =
                ShowFileBox(MakeMainWindow(), call.title.c_str(), call.flags, call.pattern.c_str(), buffer);
            outcome.returned = true;
            outcome.buffer = buffer;
            return 0;
        });
        return outcome;
    }

    // The box the last script left open.
    WindowHandle Box() {
        // Gives 0 when no dialog is open, for example after the box has returned. The control
        // helpers below are therefore meaningful only after a run whose outcome was not
        // `returned`.
        const platform::WindowObject* dialog = platform::TopDialog();
        return dialog ? dialog->handle : 0;
    }
    std::string Text(int id) { return ControlText(Box(), id); }
    std::vector<std::string> Lines(int id) {
        std::vector<std::string> lines;
        for (int i = 0; i < ListCount(Box(), id); ++i) {
            char line[4096];
            ListLine(Box(), id, i, line, sizeof line);
            lines.emplace_back(line);
        }
        return lines;
    }
    bool Enabled(int id) { return IsWindowEnabled(ControlHandle(Box(), id)); }
    // Counts the transcript of the latest session only, since each Run replaces session_. Beeps of
    // an earlier run in the same test are not included.
    int Beeps() {
        const auto& transcript = session_->Host().Transcript();
        return static_cast<int>(std::count(transcript.begin(), transcript.end(), "beep"));
    }
    std::string Path(const char* inside) { return (root_ / inside).string(); }

    fs::path previous_;
    fs::path root_;
    // Held by the fixture and not by Run, so that the box a script leaves open can still be
    // examined after Run has returned.
    std::unique_ptr<platform::ScriptedSession> session_;
    int session_exit_ = 0;
};

TEST_F(FileBoxTest, OpensWithThePatternListedAndSelectedInTheNameField) {
    // An empty script ends at once, so this is the untouched initial state. "Tausch.zbk" is listed
    // under *.ZBK, which shows that matching ignores case.
    const Outcome outcome = Run("");
    ASSERT_FALSE(outcome.returned);
    EXPECT_EQ(Text(kNameField), "*.ZBK");
    EXPECT_EQ(FocusedWindow(), ControlHandle(Box(), kNameField));
    EXPECT_TRUE(Enabled(kChoose));
    EXPECT_THAT(Lines(kFileList), ElementsAre("ANDERE.ZBK", "MEINE.ZBK", "Tausch.zbk"));
    EXPECT_THAT(Lines(kDirectoryList), ElementsAre("[..]", "[ALT.2024]", "[SUB]"));
    EXPECT_EQ(Text(kDirectoryPath), root_.string());
}

TEST_F(FileBoxTest, ATypedNameIsCompletedAndChosenAsTheFullPathOnDisk) {
    const struct {
        const char* typed;
        const char* on_disk;
    } cases[] = {
        {"MEINE", "MEINE.ZBK"},
        {"meine", "MEINE.ZBK"},
        {"tausch", "Tausch.zbk"},
        {"Andere.Zbk", "ANDERE.ZBK"},
        {"sub/drin", "SUB/DRIN.ZBK"},
        // A dot in a directory name is no extension.
        {"alt.2024/liste", "ALT.2024/LISTE.ZBK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The name lacks an extension in most cases and gets that of the pattern: "meine" becomes
        // a search for meine.ZBK, which finds MEINE.ZBK. The result carries the spelling on disk,
        // not the typed one.
        const Outcome outcome = Run("type 101 \"" + std::string(c.typed) + "\"\nkey ENTER\n");
        ASSERT_TRUE(outcome.returned);
        EXPECT_NE(outcome.result, 0);
        EXPECT_EQ(outcome.buffer, Path(c.on_disk));
        EXPECT_EQ(Program().chosen_path, Path(c.on_disk).c_str());
        EXPECT_FALSE(FileBoxCancelled);
    }
}

TEST_F(FileBoxTest, ADoubleClickedFileIsChosen) {
    // List positions count from 0, so entry 1 of ANDERE, MEINE, Tausch is MEINE.ZBK.
    const Outcome outcome = Run("dblclick 102 1\n");
    ASSERT_TRUE(outcome.returned);
    EXPECT_NE(outcome.result, 0);
    EXPECT_EQ(outcome.buffer, Path("MEINE.ZBK"));
}

TEST_F(FileBoxTest, ChoosingADirectoryChangesIntoItAndListsItsMatches) {
    // A directory is recognised with or without the trailing slash. The name field goes back to
    // the pattern, ready for the next choice, and entering a directory is no error, hence no beep.
    for (const char* typed : {"SUB", "SUB/"}) {
        SCOPED_TRACE(typed);
        const Outcome outcome = Run("type 101 \"" + std::string(typed) + "\"\nkey ENTER\n");
        ASSERT_FALSE(outcome.returned);
        EXPECT_EQ(Text(kNameField), "*.ZBK");
        EXPECT_THAT(Lines(kFileList), ElementsAre("DRIN.ZBK"));
        EXPECT_THAT(Lines(kDirectoryList), ElementsAre("[..]"));
        EXPECT_EQ(Text(kDirectoryPath), Path("SUB"));
        EXPECT_EQ(fs::current_path(), root_ / "SUB");
        EXPECT_EQ(Beeps(), 0);
    }
}

TEST_F(FileBoxTest, SelectingAListEntryPutsItsPathIntoTheNameField) {
    Run("select 102 2\n");
    EXPECT_EQ(Text(kNameField), "Tausch.zbk");
    // Entry 2 of the directory list reads "[SUB]"; the brackets belong to the display and must not
    // reach the name field.
    Run("select 103 2\n");
    EXPECT_EQ(Text(kNameField), "SUB");
    Run("select 103 0\n", BoxCall().Pattern("SUB/*.ZBK"));
    EXPECT_EQ(Text(kNameField), "..");
}

TEST_F(FileBoxTest, ADoubleClickOnTheParentEntryGoesUp) {
    // The pattern's directory part makes the box start in SUB, so entry 0, "[..]", leads back to
    // the scratch root. The lists are then refilled with the remaining pattern *.ZBK.
    const Outcome outcome = Run("dblclick 103 0\n", BoxCall().Pattern("SUB/*.ZBK"));
    ASSERT_FALSE(outcome.returned);
    EXPECT_EQ(fs::current_path(), root_);
    EXPECT_EQ(Text(kDirectoryPath), root_.string());
    EXPECT_THAT(Lines(kFileList), ElementsAre("ANDERE.ZBK", "MEINE.ZBK", "Tausch.zbk"));
    EXPECT_EQ(Text(kNameField), "*.ZBK");
}

TEST_F(FileBoxTest, ADirectoryPartInThePatternIsEnteredAndTheRestBecomesThePattern) {
    const Outcome outcome = Run("", BoxCall().Pattern("SUB/*.ZBK"));
    ASSERT_FALSE(outcome.returned);
    EXPECT_EQ(fs::current_path(), root_ / "SUB");
    EXPECT_EQ(Text(kNameField), "*.ZBK");
    EXPECT_THAT(Lines(kFileList), ElementsAre("DRIN.ZBK"));
}

TEST_F(FileBoxTest, StarDotStarListsEveryFileAndANameWithoutDotThenBeeps) {
    // The first Enter only switches the pattern to *.*. That pattern offers no extension to
    // complete "MEINE" with, and no file has that bare name although MEINE.ZBK and MEINE.IDX
    // exist, so the single beep comes from the second Enter.
    const Outcome outcome = Run("type 101 \"*.*\"\nkey ENTER\ntype 101 \"MEINE\"\nkey ENTER\n");
    ASSERT_FALSE(outcome.returned);
    EXPECT_THAT(Lines(kFileList),
                ElementsAre("ANDERE.ZBK", "MEINE.IDX", "MEINE.ZBK", "notiz.txt", "Tausch.zbk"));
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Text(kNameField), "MEINE");
    EXPECT_EQ(Program().chosen_path, "");
}

TEST_F(FileBoxTest, AMissingFileBeepsAndKeepsTheBoxOpen) {
    const Outcome outcome = Run("type 101 \"FEHLT\"\nkey ENTER\n");
    ASSERT_FALSE(outcome.returned);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Text(kNameField), "FEHLT");
    EXPECT_EQ(Program().chosen_path, "");
}

TEST_F(FileBoxTest, WithoutMustExistAMissingFileEndsTheBoxWithNothingChosen) {
    // 0x4000 replaces the default flags, and the missing file then ends the box. Result 0 with
    // FileBoxCancelled false tells this case apart from cancelling, which also gives 0 but sets
    // the flag.
    const Outcome outcome = Run("type 101 \"FEHLT\"\nkey ENTER\n", BoxCall().Flags(0x4000).Buffer("ALT.ZBK"));
    ASSERT_TRUE(outcome.returned);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.buffer, "ALT.ZBK");
    EXPECT_FALSE(FileBoxCancelled);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(FileBoxTest, AMissingDirectoryPartLeavesDirectoryAndListsAsTheyWere) {
    // Only the directory part is dropped: the box stays in the root, yet *.IDX becomes the
    // pattern, so the file list changes to MEINE.IDX.
    const Outcome outcome = Run("type 101 \"FEHLT/*.IDX\"\nkey ENTER\n");
    ASSERT_FALSE(outcome.returned);
    EXPECT_EQ(fs::current_path(), root_);
    EXPECT_EQ(Text(kDirectoryPath), root_.string());
    EXPECT_THAT(Lines(kDirectoryList), ElementsAre("[..]", "[ALT.2024]", "[SUB]"));
    EXPECT_THAT(Lines(kFileList), ElementsAre("MEINE.IDX"));
    EXPECT_EQ(Text(kNameField), "*.IDX");
}

TEST_F(FileBoxTest, SeveralPatternsAreListedOneAfterAnother) {
    // Sorting happens within each pattern, not over the whole list: notiz.txt comes after
    // Tausch.zbk here, whereas under *.* it comes before it.
    Run("", BoxCall().Pattern("*.ZBK; *.txt"));
    EXPECT_THAT(Lines(kFileList), ElementsAre("ANDERE.ZBK", "MEINE.ZBK", "Tausch.zbk", "notiz.txt"));
    // The directory in front of the first pattern holds for the later ones too. The box enters SUB
    // once, finds drin.txt and DRIN.ZBK there, and shows the patterns without the directory.
    Run("type 101 \"SUB/*.txt;*.ZBK\"\nkey ENTER\n");
    EXPECT_THAT(Lines(kFileList), ElementsAre("drin.txt", "DRIN.ZBK"));
    EXPECT_EQ(Text(kNameField), "*.txt;*.ZBK");
}

TEST_F(FileBoxTest, TheFirstOfSeveralPatternsGivesTheExtension) {
    // MEINE exists with both extensions, so the answer MEINE.IDX can only come from the order of
    // the patterns.
    const Outcome outcome = Run("type 101 \"meine\"\nkey ENTER\n", BoxCall().Pattern("*.IDX;*.ZBK"));
    ASSERT_TRUE(outcome.returned);
    EXPECT_EQ(outcome.buffer, Path("MEINE.IDX"));
}

TEST_F(FileBoxTest, AnEmptyNameFieldDisablesTheChooseButton) {
    Run("type 101 \"\"\n");
    EXPECT_FALSE(Enabled(kChoose));

    // Enter presses nothing then; a name enables the button again.
    const Outcome outcome = Run("type 101 \"\"\nkey ENTER\ntype 101 \"M\"\n");
    ASSERT_FALSE(outcome.returned);
    EXPECT_TRUE(Enabled(kChoose));
    EXPECT_EQ(Beeps(), 0);

    // Button 1 is disabled at this point. The script's attempt to click it ends the session with
    // status 2, not with the 0 that the callback returns.
    Run("type 101 \"\"\nclick 1\n");
    EXPECT_EQ(session_exit_, 2);
}

TEST_F(FileBoxTest, CancellingSetsTheFlagAndLeavesTheResultBuffer) {
    for (const char* cancel : {"click 2", "key ESCAPE"}) {
        SCOPED_TRACE(cancel);
        // MEINE would be a valid choice, so the unchanged buffer and empty chosen_path show that
        // cancelling discards what was typed.
        const Outcome outcome =
            Run("type 101 \"MEINE\"\n" + std::string(cancel) + "\n", BoxCall().Buffer("ALT.ZBK"));
        ASSERT_TRUE(outcome.returned);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_TRUE(FileBoxCancelled);
        EXPECT_EQ(outcome.buffer, "ALT.ZBK");
        EXPECT_EQ(Program().chosen_path, "");
    }
}

TEST_F(FileBoxTest, EachModeShowsItsTemplateAndAsksForItsHelp) {
    const struct {
        uint16_t mode;
        const char* name;
        const char* caption;
        const char* choose;
        int help_code;
    } modes[] = {
        {kFileBoxOpen, "DlgOpenBox",
         "Datei \xF6"
         "ffnen",
         "\xF6"
         "ffnen",
         2},
        {kFileBoxDelete, "DlgLoeschenBox", "Datei l\xF6schen", "l\xF6schen", 3},
        {kFileBoxPrint, "OPEN_DRUCK", "Datei drucken...", "drucken", 2},
        {kFileBoxFilterOrExport, "EXPORT_DIALOG",
         "Daten \xFC"
         "bertragen...",
         "\xFC"
         "bertragen",
         8},
        {kFileBoxComparison, "DlgOpenBox",
         "Datei \xF6"
         "ffnen",
         "\xF6"
         "ffnen",
         14},
    };
    // Open and comparison share one template and caption and differ here only in the help code, 2
    // against 14. That makes the code the one sign that the mode itself was honoured.
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        // SetUp empties the list only once per test; without this the codes of earlier modes would
        // pile up.
        g_help_codes.clear();
        // The empty title leaves the template's own caption in place, which is what the table
        // expects. The script stops after the help button, so the box is still open for the
        // checks.
        const Outcome outcome = Run("click 520\n", BoxCall().Mode(m.mode).Title(""));
        ASSERT_FALSE(outcome.returned);
        EXPECT_STREQ(platform::TopDialog()->dialog_template->name, m.name);
        char caption[64];
        WindowCaption(Box(), caption, sizeof caption);
        EXPECT_STREQ(caption, m.caption);
        EXPECT_EQ(Text(kChoose), m.choose);
        EXPECT_EQ(Text(kCancel), "abbrechen");
        EXPECT_EQ(Text(kHelp), "Hilfe");
        EXPECT_THAT(g_help_codes, ElementsAre(m.help_code));
    }
}

TEST_F(FileBoxTest, ATitleReplacesTheCaptionAndTheBoxHidesTheMarkerStrip) {
    Run("", BoxCall().Title("eigene Datei..."));
    char caption[64];
    WindowCaption(Box(), caption, sizeof caption);
    EXPECT_STREQ(caption, "eigene Datei...");
    const Rect box = WindowArea(Box());
    // The marker begins exactly where the box ends, so the strip to its right lies outside the
    // window.
    EXPECT_EQ(box.right, WindowArea(ControlHandle(Box(), kNarrowMarker)).left);
    EXPECT_EQ(box.Width(), DialogUnitsToPixels(190));
    EXPECT_EQ(box.Height(), DialogUnitsToPixels(120));
}

// A path is never cut: a cut one would name another file.
TEST_F(FileBoxTest, LongTextsAreKeptWhole) {
    // 305 characters, and the typed name has 300, both more than a 255-character buffer would
    // hold.
    const std::string pattern = "*.ZBK" + std::string(300, 'X');
    const Outcome outcome =
        Run("type 101 \"" + std::string(300, 'N') + "\"\nkey ENTER\n", BoxCall().Pattern(pattern));
    ASSERT_FALSE(outcome.returned);
    EXPECT_EQ(Text(kNameField), std::string(300, 'N'));
    EXPECT_EQ(Beeps(), 1);
    Run("", BoxCall().Pattern(pattern));
    EXPECT_EQ(Text(kNameField), pattern);
}

}  // namespace
