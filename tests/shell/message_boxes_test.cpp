// The program's message boxes through the scripted backend.
#include "ui/message_boxes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/window_system.h"
#include "platform/scripted/session.h"
#include "ui/program_state.h"

namespace {

// Registers the class before creating the window, because CreateAppWindow names it as "Main". The
// tests call this inside session.Run, so the window is made while the scripted program is running.
WindowHandle MakeMainWindow() {
    RegisterWindowClass(WindowClass{"Main", DefaultWindowProcedure});
    const WindowHandle main = CreateAppWindow(WindowSpec{"Main", "VELMARO", kWindowMain});
    ShowMaximised(main);
    return main;
}

struct EngineErrorCase {
    EngineStatus status;
    const char* text;  // UTF-8, as the transcript shows it
};

// Holds no state of its own. Two lists are run through it, the engine's codes and the host's
// failures, so a new status with a text needs only a new row.
class ShowEngineErrorTest : public ::testing::TestWithParam<EngineErrorCase> {};

// The box is made inside Run and judged afterwards from the session's records. The handle and the
// result therefore live outside the lambda, which fills them by reference.
TEST_P(ShowEngineErrorTest, ShowsTheStatusTextInAnErrorBox) {
    platform::ScriptedSession session("");
    int result = 0;
    WindowHandle owner = 0;
    session.Run([&] {
        owner = MakeMainWindow();
        result = ShowEngineError(owner, GetParam().status);
        return 0;
    });
    // An ASSERT, since front() below needs a record to refer to. The exact count also catches a
    // status that shows two boxes.
    ASSERT_EQ(session.Host().Boxes().size(), 1u);
    const platform::BoxRecord& box = session.Host().Boxes().front();
    EXPECT_EQ(box.text, GetParam().text);
    EXPECT_EQ(box.caption, "Dateifehler");
    EXPECT_EQ(box.style.icon, BoxIcon::kStop);
    EXPECT_EQ(box.style.modality, BoxModality::kApplication);
    EXPECT_EQ(box.owner, owner);
    // An error box leaves its owner enabled, unlike the information box tested further down.
    EXPECT_TRUE(box.owner_enabled);
    EXPECT_EQ(result, static_cast<int>(BoxAnswer::kOk));
}

// The codes run without a gap from 0xD000 to 0xD00A. The next one, 0xD00B, is among the quiet
// statuses below, which pins the upper end of the range.
INSTANTIATE_TEST_SUITE_P(
    EveryEngineError, ShowEngineErrorTest,
    ::testing::Values(EngineErrorCase{0xD000, "Unzulässige Parameter"},
                      EngineErrorCase{0xD001, "Speicher- bzw. Tabellenüberlauf"},
                      EngineErrorCase{0xD002, "Datei Ein-/Ausgabefehler"},
                      EngineErrorCase{0xD003, "Falsches Dateiformat oder Datei verschlüsselt"},
                      EngineErrorCase{0xD004, "Datensatz-Prüfwertfehler"},
                      EngineErrorCase{0xD005, "Daten/Schlüssel nicht gefunden"},
                      EngineErrorCase{0xD006, "Wildcard-Schlüssel nicht gefunden"},
                      EngineErrorCase{0xD007, "Daten/Schlüssel zurückgewiesen"},
                      EngineErrorCase{0xD008, "Datensatz ist gesperrt"},
                      EngineErrorCase{0xD009,
                                      "Datensatz/Index ist gerade von einem anderen Programm gesperrt"},
                      EngineErrorCase{0xD00A, "Unzulässiger Typ für die Operation"}));

// A plain TEST can share the name of the parameterised suite, because gtest puts the
// instantiation's prefix in front of the latter.
TEST(ShowEngineErrorTest, TheTranscriptLineOf0xD009IsExact) {
    std::ostringstream out;
    platform::RunScript("", out, [] { return ShowEngineError(0, 0xD009); });
    // Compares the whole output, so the box has to be the only thing the run writes, including the
    // newline at its end.
    EXPECT_EQ(out.str(),
              "box error \"Dateifehler\" \"Datensatz/Index ist gerade von einem anderen Programm "
              "gesperrt\" -> ok\n");
}

// Every failure of the host reaches the user: its own text under "Dateifehler".
INSTANTIATE_TEST_SUITE_P(
    EveryHostFailure, ShowEngineErrorTest,
    ::testing::Values(EngineErrorCase{kSysFileNotFound, "Datei nicht gefunden."},
                      EngineErrorCase{kSysPathNotFound, "Pfad nicht gefunden."},
                      EngineErrorCase{kSysNoSlot, "Zu viele offene Dateien."},
                      EngineErrorCase{kSysAccessDenied,
                                      "Die Datei ist schreibgeschützt oder der Zugriff wurde verweigert."},
                      EngineErrorCase{kSysBadHandle,
                                      "Ein Speicherblock ist ungültig oder konnte nicht freigegeben werden."},
                      EngineErrorCase{kSysOutOfMemory, "Nicht genügend Arbeitsspeicher."},
                      EngineErrorCase{kSysShortTransfer,
                                      "Es konnten nicht alle Daten gelesen oder geschrieben werden."},
                      EngineErrorCase{kSysDiskFull, "Der Datenträger ist voll."},
                      EngineErrorCase{kSysDeviceError, "Ein-/Ausgabefehler des Datenträgers."},
                      EngineErrorCase{kSysReadOnlyMedium, "Der Datenträger ist schreibgeschützt."},
                      EngineErrorCase{kSysFileInUse, "Die Datei wird von einem anderen Programm benutzt."},
                      EngineErrorCase{kSysFileTooLarge, "Die Datei ist zu groß."},
                      EngineErrorCase{kSysIsDirectory, "Der Name bezeichnet ein Verzeichnis, keine Datei."}));

// A failure without a text of its own names the host's reason, as the C
// library words it.
TEST(HostFailureBoxTest, AnyOtherHostFailureNamesTheHostsReason) {
    std::ostringstream out;
    platform::RunScript("", out, [] {
        const std::string tooLong(5000, 'x');  // a name the host refuses for its length
        const EngineStatus status = DbDeleteFile(tooLong.c_str());
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not
        // compile in a lambda that returns a status.
        EXPECT_EQ(status, kSysOtherHostError);
        return ShowEngineError(0, status);
    });
    // The reason after the colon is glibc's English wording for ENAMETOOLONG, so this line depends
    // on the C library and its message language.
    EXPECT_EQ(
        out.str(),
        "box error \"Dateifehler\" \"Der Dateizugriff ist fehlgeschlagen: File name too long.\" -> ok\n");
}

struct QuietCase {
    EngineStatus status;
    int result;
};

class QuietStatusTest : public ::testing::TestWithParam<QuietCase> {};

// The result is the status plus 0x3000, kept to 16 bits. 7 gives 0x3007, while 0xD00B gives
// 0x1000B, which wraps to 0x000B.
TEST_P(QuietStatusTest, OtherStatusesShowNothingAndWrapAround) {
    platform::ScriptedSession session("");
    // No row expects -1, so the test fails if the program never runs.
    int result = -1;
    session.Run([&] {
        result = ShowEngineError(0, GetParam().status);
        return 0;
    });
    EXPECT_TRUE(session.Host().Boxes().empty());
    EXPECT_EQ(result, GetParam().result);
}

// 0xCFFF and 0xD00B lie directly below and above the codes that have a text. 0xCFFF gives 0xFFFF,
// the highest result before the sum wraps to 0.
INSTANTIATE_TEST_SUITE_P(Statuses, QuietStatusTest,
                         ::testing::Values(QuietCase{0, 0x3000}, QuietCase{7, 0x3007},
                                           QuietCase{0xD00B, 0x000B}, QuietCase{0xE007, 0x1007},
                                           QuietCase{0xFFFF, 0x2FFF}, QuietCase{0xCFFF, 0xFFFF}));

TEST(InformationBoxTest, TheOwnerIsDisabledWhileTheBoxShowsAndEnabledAfter) {
    platform::ScriptedSession session("");
    // Starts as the opposite of what is expected, so only the read after the box can make the test
    // pass.
    bool enabled_after = false;
    session.Run([&] {
        const WindowHandle owner = MakeMainWindow();
        ShowInformationBox(owner, "Datensatz wurde gespeichert.", "Information (Datei)");
        enabled_after = IsWindowEnabled(owner);
        return 0;
    });
    ASSERT_EQ(session.Host().Boxes().size(), 1u);
    const platform::BoxRecord& box = session.Host().Boxes().front();
    // The record keeps the owner's state from the time of the box, while enabled_after is read
    // once the call has returned.
    EXPECT_FALSE(box.owner_enabled);
    EXPECT_TRUE(enabled_after);
    EXPECT_EQ(box.kind, "information");
    EXPECT_EQ(box.style.modality, BoxModality::kSystem);
    EXPECT_EQ(session.Host().Transcript().back(),
              "box information \"Information (Datei)\" \"Datensatz wurde gespeichert.\" -> ok");
}

// The box must put back the state it found. Enabling the owner unconditionally would let the user
// reach a window that a modal dialog still blocks.
TEST(InformationBoxTest, AnOwnerDisabledUnderADialogStaysDisabled) {
    platform::ScriptedSession session("");
    bool enabled_after = true;
    session.Run([&] {
        const WindowHandle owner = MakeMainWindow();
        EnableWindow(owner, false);  // as while a modal dialog runs over it
        ShowInformationBox(owner, "Datensatz wurde gespeichert.", "Information (Datei)");
        enabled_after = IsWindowEnabled(owner);
        return 0;
    });
    EXPECT_FALSE(enabled_after);
}

TEST(ErrorBoxTest, TheOwnerStaysEnabled) {
    platform::ScriptedSession session("");
    session.Run([&] {
        ShowErrorBox(MakeMainWindow(), "Die Datei ist noch leer.", "Hinweis");
        return 0;
    });
    EXPECT_TRUE(session.Host().Boxes().front().owner_enabled);
    EXPECT_EQ(session.Host().Boxes().front().kind, "error");
}

// Carries the answer from the window procedure to the test, which has no other way to see it
// because the message loop's result is what AskingProgram returns.
bool g_answer = false;

// Asks the question on a left click, with the main window focused.
int AskingProgram() {
    RegisterWindowClass(WindowClass{
        "Main", [](WindowHandle w, MessageId m, uintptr_t f, intptr_t s) -> intptr_t {
            if (m == kMsgLeftButtonDown) {
                // Has to come before the question: AskQuestion is given no owner, and the test
                // expects the focused window to be it.
                SetFocusTo(w);
                // \xF6 is a single-byte ö, unlike the UTF-8 of the transcript. The escape ends
                // there because the following s is no hex digit.
                g_answer = AskQuestion("Datei X wirklich l\xF6schen?", "Warnung", BoxDefault::kSecond);
            }
            return DefaultWindowProcedure(w, m, f, s);
        }});
    CreateAppWindow(WindowSpec{"Main", "VELMARO", kWindowMain});
    return RunMessageLoop();
}

TEST(QuestionBoxTest, OnlyYesGoesOnAndTheFocusedWindowOwnsTheBox) {
    // The answer line stands before the click, since the box opens while the click is being
    // handled. Without an answer line the default button decides; that is the second one, so the
    // result is false.
    for (const auto& [script, expected] :
         {std::pair{"answer yes\nlclick\n", true}, std::pair{"answer no\nlclick\n", false},
          std::pair{"lclick\n", false}}) {
        platform::ScriptedSession session(script);
        // Preset to the wrong value, so a question that is never asked cannot pass for an answer
        // left over from the previous round.
        g_answer = !expected;
        session.Run(AskingProgram);
        EXPECT_EQ(g_answer, expected) << script;
        ASSERT_EQ(session.Host().Boxes().size(), 1u);
        EXPECT_EQ(session.Host().Boxes().front().owner, MainWindow());
        EXPECT_EQ(session.Host().Boxes().front().kind, "question");
        EXPECT_EQ(session.Host().Boxes().front().style.default_button, BoxDefault::kSecond);
    }
}

}  // namespace
