// Dialogs from templates on the scripted backend: layout, focus
// notifications, commands, edit capacity, keys and script errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/window_system.h"
#include "platform/scripted/session.h"
#include "tests/platform/test_dialogs.h"

using namespace testing_dialogs;
using platform::ScriptedSession;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Runs the form under a script. When the script ends first, the dialog
// stays open in the session for the test to inspect.
class FormTest : public ::testing::Test {
protected:
    // Clears the shared log first, so Received() holds only what this run caused. The result is 0
    // when the script ends with the form still open, the form's own result when it closes, and 2
    // after a script error.
    int Run(const std::string& script) {
        Received().clear();
        session_ = std::make_unique<ScriptedSession>(script);
        return session_->Run(RunFormOverMainWindow);
    }
    // Needs a prior Run: session_ is null until then.
    const std::vector<std::string>& Transcript() { return session_->Host().Transcript(); }
    // Asks the platform rather than session_, so it also finds a dialog that a test opened in a
    // local session. It is 0 once no dialog is open.
    WindowHandle Dialog() { return platform::TopDialog() ? platform::TopDialog()->handle : 0; }

    // Kept in the fixture so that the host, with its transcript and snapshots, is still there
    // after Run returns.
    std::unique_ptr<ScriptedSession> session_;
};

TEST_F(FormTest, ControlsSitAtTwoPixelsPerDialogUnitAndOwnerIsDisabled) {
    EXPECT_EQ(Run(""), 0);
    const WindowHandle dialog = Dialog();
    ASSERT_NE(dialog, 0u);
    // At two pixels per unit, 400 by 320 pixels stand for a form of 200 by 160 dialog units.
    EXPECT_EQ(ClientArea(dialog).Width(), 400);
    EXPECT_EQ(ClientArea(dialog).Height(), 320);
    EXPECT_EQ(WindowArea(dialog).left, 10);
    EXPECT_EQ(WindowArea(dialog).top, 20);
    const Rect label = WindowArea(ControlHandle(dialog, kLabel));
    // Window areas are in screen coordinates: the dialog's left edge at 10 plus 20 pixels, or ten
    // units, gives 30.
    EXPECT_EQ(label.left, 10 + 20);
    EXPECT_EQ(label.top, 20 + 20);
    EXPECT_EQ(label.Width(), 112);
    EXPECT_EQ(label.Height(), 18);
    EXPECT_FALSE(IsWindowEnabled(MainWindow()));
    // No script line asked for this focus; the first edit field gets it when the form opens.
    EXPECT_EQ(FocusedWindow(), ControlHandle(dialog, kFirstEdit));
}

TEST_F(FormTest, DialogOpensWithCaptionAndEndsWithItsResult) {
    EXPECT_EQ(Run("click 324\n"), 7);
    EXPECT_THAT(Transcript(), ElementsAre("dialog FORM \"Daten eingeben...\"", "end FORM 7"));
    // The click takes the focus away from 301 before the button reports, so lost-focus comes ahead
    // of clicked.
    EXPECT_THAT(Received(), ElementsAre("init", "301 got-focus", "301 lost-focus", "324 clicked"));
    EXPECT_TRUE(IsWindowEnabled(MainWindow()));
    EXPECT_EQ(platform::TopDialog(), nullptr);
}

TEST_F(FormTest, FocusNotificationsFollowTheFocusAndTyping) {
    // Typing moves the focus by itself: 305 loses it and 301 gains it before the text changes. The
    // two characters of "12" give a single changed notification.
    Run("focus 305\ntype 301 \"12\"\nclick 321\n");
    EXPECT_THAT(Received(),
                ElementsAre("init", "301 got-focus", "301 lost-focus", "305 got-focus", "305 lost-focus",
                            "301 got-focus", "301 changed", "301 lost-focus", "321 clicked"));
}

// Typing takes what fits, or as much as the program put there; what the
// program puts there is kept whole.
TEST_F(FormTest, TypingTakesOnlyWhatFitsAndReadsCountTheTerminator) {
    // Field 301 takes six of the seven characters, field 305 two of the three.
    Run("type 301 \"1234567\"\ntype 305 \"089\"\ndump 301\ndump 305\n");
    EXPECT_THAT(Transcript(), ::testing::Contains("text 301 \"123456\""));
    EXPECT_THAT(Transcript(), ::testing::Contains("text 305 \"08\""));
    char buffer[8];
    // A buffer of 4 holds three characters and the terminator; the returned length leaves the
    // terminator out.
    EXPECT_EQ(ControlText(Dialog(), kFirstEdit, buffer, 4), 3);
    EXPECT_STREQ(buffer, "123");
    // Five characters go into a field that took only two from the keyboard, since the typing limit
    // does not bind the program.
    SetControlText(Dialog(), kSecondEdit, "12345");
    EXPECT_EQ(ControlText(Dialog(), kSecondEdit, buffer, sizeof buffer), 5);
    // Typing replaces the text and may now reach the five characters already there, so "9876543"
    // is cut to "98765".
    UserType(*platform::Find(ControlHandle(Dialog(), kSecondEdit)), "9876543");
    EXPECT_EQ(ControlText(Dialog(), kSecondEdit, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "98765");
}

TEST_F(FormTest, EnterAndEscapeSendTheirCommands) {
    // In an edit field Enter sends command 1 and Escape command 2, and the form stays open after
    // both. Once button 321 has the focus, Enter clicks that button instead.
    Run("key ENTER\nkey ESCAPE\nfocus 321\nkey ENTER\n");
    EXPECT_THAT(Received(), ElementsAre("init", "301 got-focus", "1 clicked", "2 clicked", "301 lost-focus",
                                        "321 clicked"));
}

TEST_F(FormTest, CheckBoxTogglesOnClickAndCheckClicksOnlyWhenNeeded) {
    // The click turns the box on, so "check 352 1" finds nothing to do and sends no click. "check
    // 352 0" has to click, which makes two clicks in all.
    Run("click 352\ndump 352\ncheck 352 1\ncheck 352 0\ndump 352\n");
    EXPECT_THAT(Transcript(), ElementsAre("dialog FORM \"Daten eingeben...\"", "check 352 1", "check 352 0"));
    EXPECT_EQ(std::count(Received().begin(), Received().end(), "352 clicked"), 2);
}

TEST_F(FormTest, ListLinesSelectionAndDoubleClick) {
    Run("dump 600\nselect 600 1\ndblclick 600 2\n");
    EXPECT_THAT(Transcript(), ElementsAre("dialog FORM \"Daten eingeben...\"", "list 600 3", "  \"zwei\"",
                                          "  \"eins\"", "  \"drei\""));
    // A double click first selects its line, hence the second selection notification before the
    // double-click.
    EXPECT_THAT(Received(), ElementsAre("init", "301 got-focus", "301 lost-focus", "600 selection",
                                        "600 selection", "600 double-click"));
    const WindowHandle dialog = Dialog();
    EXPECT_EQ(ListSelection(dialog, kList), 2);
    // Removing "zwei" at 0 moves the selected "drei" from 2 to 1.
    ListDeleteLine(dialog, kList, 0);
    EXPECT_EQ(ListCount(dialog, kList), 2);
    EXPECT_EQ(ListSelection(dialog, kList), 1);  // follows its line
    // This removes the selected line itself, so no selection is left and "eins" alone remains.
    ListDeleteLine(dialog, kList, 1);
    EXPECT_EQ(ListSelection(dialog, kList), kNoSelection);
    char line[8];
    EXPECT_EQ(ListLine(dialog, kList, 0, line, sizeof line), 4);
    EXPECT_STREQ(line, "eins");
    ListClear(dialog, kList);
    EXPECT_EQ(ListCount(dialog, kList), 0);
}

TEST_F(FormTest, SortedListKeepsItsLinesInOrder) {
    static constexpr ControlTemplate kControls[] = {
        {1, ControlKind::kListBox, nullptr, 0, 0, 50, 50, kStyleSorted}};
    // Both templates are static, so the lambdas can use them without a capture.
    static constexpr DialogTemplate kSorted{"SORTED", "", 0, 0, 60, 60, 0, kControls};
    ScriptedSession session("");
    session.Run([] {
        return RunModalDialog(
            0, kSorted,
            [](WindowHandle d, MessageId m, uintptr_t, intptr_t) -> intptr_t {
                if (m == kMsgInitDialog) {
                    // Added out of order on purpose, with one capital among them.
                    for (const char* line : {"b", "C", "a"}) ListAddLine(d, 1, line);
                }
                return 0;
            },
            0);
    });
    const WindowHandle dialog = Dialog();
    std::vector<std::string> lines;
    for (int i = 0; i < ListCount(dialog, 1); ++i) {
        char line[4];
        ListLine(dialog, 1, i, line, sizeof line);
        lines.push_back(line);
    }
    // The order ignores letter case; by byte value "C" would come before "a".
    EXPECT_THAT(lines, ElementsAre("a", "b", "C"));
}

TEST_F(FormTest, LabelsTakeTheColoursTheProcedureAnswers) {
    Run("");
    const dib::Image label = session_->Host().Snapshot(*platform::Find(ControlHandle(Dialog(), kLabel)));
    const dib::Image edit = session_->Host().Snapshot(*platform::Find(ControlHandle(Dialog(), kFirstEdit)));
    // Checked as an assertion because the pixel reads below rely on the label's size.
    ASSERT_EQ(label.width, 112);
    EXPECT_EQ(label.At(5, 5), 0xFF00FFFFu);   // text background
    EXPECT_EQ(label.At(5, 17), 0xFF00FFFFu);  // brush below the text
    EXPECT_EQ(edit.At(5, 5), 0xFFFFFFFFu);    // edit fields keep the system colours
}

// A script and the transcript line it must end with.
struct ScriptErrorCase {
    const char* script;
    const char* error;
};

// Derives from FormTest so that each case runs against the same open form.
class ScriptErrorTest : public FormTest, public ::testing::WithParamInterface<ScriptErrorCase> {};

TEST_P(ScriptErrorTest, StopsTheRunWithExitCode2) {
    EXPECT_EQ(Run(GetParam().script), 2);
    EXPECT_EQ(Transcript().back(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ScriptErrorTest,
    ::testing::Values(ScriptErrorCase{"click 999\n", "error line 1: no control 999"},
                      ScriptErrorCase{"# comment\n\ntype 321 \"x\"\n",
                                      "error line 3: control 321 is not an edit field"},
                      ScriptErrorCase{"select 600 3\n", "error line 1: list 600 has no line 3"},
                      ScriptErrorCase{"click 301\n", "error line 1: control 301 is not a button"},
                      ScriptErrorCase{"menu 121\n", "error line 1: dialog FORM is open"},
                      ScriptErrorCase{"lclick\n", "error line 1: dialog FORM is open"},
                      ScriptErrorCase{"jump 3\n", "error line 1: unknown action \"jump\""},
                      ScriptErrorCase{"type 301 \"open\n", "error line 1: malformed arguments of type"},
                      ScriptErrorCase{"check 352 2\n", "error line 1: malformed arguments of check"},
                      ScriptErrorCase{"key F13\n", "error line 1: malformed arguments of key"}));

TEST_F(FormTest, DisabledControlRefusesTheUser) {
    Received().clear();
    ScriptedSession session("click 321\n");
    session_.reset();
    const int code = session.Run([] {
        return RunModalDialog(
            0, kForm,
            [](WindowHandle d, MessageId m, uintptr_t, intptr_t) -> intptr_t {
                // Disabled during initialisation, before the script's click reaches the control.
                // This procedure stands in for the form's usual one, so nothing goes to
                // Received().
                if (m == kMsgInitDialog) EnableControl(d, kStore, false);
                return 0;
            },
            0);
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(session.Host().Transcript().back(), "error line 1: control 321 is disabled");
}

}  // namespace
