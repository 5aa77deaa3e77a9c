// Message boxes on the scripted backend: queued answers, defaults and the
// transcript line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scripted/session.h"
#include "ui/program_state.h"

namespace {

// Checks which answer a message box returns under a script and what it writes to the transcript.
// Answers queued by the script are used up in order; with none queued, the box picks one from its
// own buttons. The parameterised test covers those defaults, while the queue tests show boxes from
// a window procedure when the script clicks. These procedures are plain functions, so they pass
// their answers out through the shared Answers() list, which a test must clear before its session
// starts.
struct BoxCase {
    BoxButtons buttons;
    BoxAnswer expected;
    const char* line;
};

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTest, WithoutAQueuedAnswerABoxTakesTheAnswerThatChangesNothing) {
    const BoxCase& c = GetParam();
    platform::ScriptedSession session("");
    BoxAnswer answer = BoxAnswer::kOk;
    session.Run([&] {
        RegisterWindowClass(WindowClass{"Main", DefaultWindowProcedure});
        CreateAppWindow(WindowSpec{"Main", "VELMARO", kWindowMain});
        // The text goes in as CP1252 with one backslash; the transcript shows it as UTF-8 with the
        // backslash doubled.
        answer = ShowMessageBox(MainWindow(), "Datei C:\\A.ZBK wirklich l\xF6schen?", "Warnung",
                                BoxStyle{BoxIcon::kStop, c.buttons, BoxModality::kApplication});
        return 0;
    });
    // In the Yes/No cases the starting value kOk could not pass, so the answer must come from the
    // box.
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(session.Host().Transcript().back(), c.line);
}

// All three boxes have the stop icon, yet the transcript calls a box that offers a choice a
// question and one with only OK an error.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxTest,
    ::testing::Values(BoxCase{BoxButtons::kYesNo, BoxAnswer::kNo,
                              "box question \"Warnung\" \"Datei C:\\\\A.ZBK wirklich löschen?\" -> no"},
                      BoxCase{BoxButtons::kYesNoCancel, BoxAnswer::kCancel,
                              "box question \"Warnung\" \"Datei C:\\\\A.ZBK wirklich löschen?\" -> cancel"},
                      BoxCase{BoxButtons::kOk, BoxAnswer::kOk,
                              "box error \"Warnung\" \"Datei C:\\\\A.ZBK wirklich löschen?\" -> ok"}));

TEST(MessageBoxKindTest, IconsNameTheKindAndNoCaptionStaysEmpty) {
    platform::ScriptedSession session("");
    session.Run([] {
        // A null caption is written as an empty one, the line break as the two characters \n, and
        // the style without buttons gets OK.
        ShowMessageBox(0, "a\nb", nullptr, BoxStyle{BoxIcon::kWarning});
        ShowMessageBox(0, "c", "Info  (Report)",
                       BoxStyle{BoxIcon::kInformation, BoxButtons::kOk, BoxModality::kSystem});
        return 0;
    });
    EXPECT_THAT(session.Host().Transcript(),
                ::testing::ElementsAre("box warning \"\" \"a\\nb\" -> ok",
                                       "box information \"Info  (Report)\" \"c\" -> ok"));
    // The transcript line does not show the modality, so it is read from the recorded box, the
    // second of the two.
    EXPECT_EQ(session.Host().Boxes()[1].style.modality, BoxModality::kSystem);
}

// A main window that shows two Yes/No boxes and then a box with OK on each
// left click, and keeps the answers.
std::vector<BoxAnswer>& Answers() {
    static std::vector<BoxAnswer> answers;
    return answers;
}

// Shows its three boxes inside one click message, so a single lclick uses up three queued answers.
intptr_t AskingWindow(WindowHandle w, MessageId m, uintptr_t f, intptr_t s) {
    if (m == kMsgLeftButtonDown) {
        for (BoxButtons buttons : {BoxButtons::kYesNo, BoxButtons::kYesNo, BoxButtons::kOk}) {
            Answers().push_back(ShowMessageBox(w, "x", "y", BoxStyle{BoxIcon::kStop, buttons}));
        }
    }
    return DefaultWindowProcedure(w, m, f, s);
}

// The class must be registered before the window that names it is created. The result is that of
// the message loop, 0 when the script runs to its end.
int AskingProgram() {
    RegisterWindowClass(WindowClass{"Main", AskingWindow});
    CreateAppWindow(WindowSpec{"Main", "VELMARO", kWindowMain});
    return RunMessageLoop();
}

TEST(MessageBoxQueueTest, QueuedAnswersAreTakenInOrder) {
    // The list is static and still holds the answers of earlier tests.
    Answers().clear();
    platform::ScriptedSession session("answer no\nanswer yes\nanswer ok\nlclick\n");
    EXPECT_EQ(session.Run(AskingProgram), 0);
    EXPECT_THAT(Answers(), ::testing::ElementsAre(BoxAnswer::kNo, BoxAnswer::kYes, BoxAnswer::kOk));
}

// The buttons of the box a left click shows, and its answer.
BoxButtons ClickBoxButtons = BoxButtons::kOk;

// Shows one box per click; the test sets its buttons in ClickBoxButtons, since a window procedure
// has no parameter for them.
intptr_t OneBoxWindow(WindowHandle w, MessageId m, uintptr_t f, intptr_t s) {
    if (m == kMsgLeftButtonDown)
        Answers().push_back(ShowMessageBox(w, "x", "y", BoxStyle{BoxIcon::kStop, ClickBoxButtons}));
    return DefaultWindowProcedure(w, m, f, s);
}

// A box with Yes, No and Cancel takes each of the three; OK does not fit it,
// nor Cancel a Yes/No box.
TEST(MessageBoxQueueTest, AThreeButtonQuestionTakesYesNoOrCancel) {
    // An answer that does not fit ends the run with code 2 and leaves the list empty, because
    // ShowMessageBox never gets to hand an answer back to the window.
    const struct {
        const char* answer;
        BoxButtons buttons;
        std::vector<BoxAnswer> answers;
        int exit_code;
    } cases[] = {
        {"yes", BoxButtons::kYesNoCancel, {BoxAnswer::kYes}, 0},
        {"no", BoxButtons::kYesNoCancel, {BoxAnswer::kNo}, 0},
        {"cancel", BoxButtons::kYesNoCancel, {BoxAnswer::kCancel}, 0},
        {"ok", BoxButtons::kYesNoCancel, {}, 2},
        {"cancel", BoxButtons::kYesNo, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Answers().clear();
        ClickBoxButtons = c.buttons;
        platform::ScriptedSession session(std::string("answer ") + c.answer + "\nlclick\n");
        EXPECT_EQ(session.Run([] {
            RegisterWindowClass(WindowClass{"Main", OneBoxWindow});
            CreateAppWindow(WindowSpec{"Main", "VELMARO", kWindowMain});
            return RunMessageLoop();
        }),
                  c.exit_code);
        EXPECT_EQ(Answers(), c.answers);
    }
}

TEST(MessageBoxQueueTest, AnAnswerTheBoxDoesNotOfferStopsTheRun) {
    Answers().clear();
    platform::ScriptedSession session("answer ok\nlclick\n");
    EXPECT_EQ(session.Run(AskingProgram), 2);
    EXPECT_EQ(session.Host().Transcript().back(),
              "error line 1: answer ok does not fit a box with Yes and No");
}

}  // namespace
