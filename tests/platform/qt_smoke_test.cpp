// Smoke tests of the Qt backend on the offscreen platform: a dialog built
// from a template shows its controls where the template puts them, in the
// colours its procedure gives; printing to a PDF file; the key state, the
// cursor, activation and F1 in an open menu as the main window hears them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/help.h"
#include "platform/printing.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_grab.h"
#include "platform/qt/qt_host.h"
#include "platform/windows.h"

namespace fs = std::filesystem;

// The system's font configuration library, which Qt loads, keeps a few
// allocations until the process ends; the leak checker of sanitizer builds
// is told to leave that library alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr int kLabel = 300;
constexpr int kEdit = 301;
constexpr int kFrame = 115;
// Positions and sizes are in template units, which come out as two pixels each: the label at 10,
// 10 with 56 x 9 covers 112 x 18 pixels from (20, 20). The pixel probes in the first test depend
// on these numbers, so a change here must be carried over there.
constexpr ControlTemplate kControls[] = {
    {kLabel, ControlKind::kLabel, "Katalognummer:", 10, 10, 56, 9},
    {kEdit, ControlKind::kEdit, nullptr, 70, 8, 29, 12},
    {kFrame, ControlKind::kBlackFrame, nullptr, 5, 40, 100, 30},
    {321, ControlKind::kPushButton, "speichern", 10, 80, 42, 14},
    {320, ControlKind::kWindow, nullptr, 108, 8, 8, 20, 0, "QtSmokeBild"},
};

// The picture control's class: paints its client area black.
intptr_t BlackWindow(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message != kMsgPaint) return DefaultWindowProcedure(window, message, first, second);
    const DrawContext context = BeginPainting(window);
    const Brush black = MakeSolidBrush(RgbColour(0, 0, 0));
    FillArea(context, ClientArea(window), black);
    DeleteBrush(black);
    EndPainting(window, context);
    return 0;
}
constexpr DialogTemplate kDialog{"EINGEBEN", "Daten eingeben...", 5, 10, 120, 100, 0, kControls};

// Both pictures are taken inside ColouredDialog, while the dialog is still open, and are looked at
// after RunModalDialog has returned.
QImage g_grab;
QImage g_narrowed;

intptr_t ColouredDialog(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    static Brush cyan = 0;
    switch (message) {
        case kMsgInitDialog:
            // Posted rather than handled here, so that the pictures are taken once the dialog's
            // message loop runs and not in the middle of its set-up.
            PostToWindow(dialog, kMsgFirstPrivate, 0, 0);
            return 1;
        case kMsgPaint: {
            const DrawContext context = BeginPainting(dialog);
            const Brush yellow = MakeSolidBrush(RgbColour(255, 255, 0));
            FillArea(context, ClientArea(dialog), yellow);
            DeleteBrush(yellow);
            EndPainting(dialog, context);
            return 1;
        }
        case kMsgControlColour:
            // For this message the second parameter is the control's id and the first its draw
            // context. The other controls get 0 and so no colours from this procedure.
            if (second != kLabel) return 0;
            SetTextBackground(first, RgbColour(0, 255, 255));
            SetTextColour(first, RgbColour(0, 0, 0));
            // The brush is handed back to the caller, which paints with it after this procedure
            // has returned, so it is kept in a static and not deleted here as the yellow one is.
            if (!cyan) cyan = MakeSolidBrush(RgbColour(0, 255, 255));
            return static_cast<intptr_t>(cyan);
        case kMsgFirstPrivate: {
            g_grab = GrabWindow(dialog);
            // Narrowing the dialog, as the file box does, keeps it a dialog.
            Rect area = WindowArea(dialog);
            area.right = area.left + 100;
            MoveWindowTo(dialog, area);
            g_narrowed = GrabWindow(dialog);
            // The 3 becomes the result of RunModalDialog, which shows the test that this branch
            // ran to its end.
            EndModalDialog(dialog, 3);
            return 1;
        }
        default:
            return 0;
    }
}

class QtSmokeTest : public ::testing::Test {
protected:
    // GoogleTest calls this before the first test of a suite. QtMainWindowTest inherits it, so in
    // a full run the backend set-up and both class registrations happen once more for that suite.
    // The arguments are static because Qt's application object refers to argc and argv as long as
    // it lives. The last argument 0 of setenv leaves a platform already chosen in the environment
    // alone.
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "platform_qt_tests";
        static char* argv[] = {name, nullptr};
        UseQtBackend(argc, argv);
        RegisterWindowClass(WindowClass{"QtSmokeMain", DefaultWindowProcedure, CursorShape::kArrow,
                                        RgbColour(128, 128, 128)});
        RegisterWindowClass(WindowClass{"QtSmokeBild", BlackWindow});
    }
};

// Each channel may be off by up to 7: for an expected 255, a value of 248 passes and 247 does not.
bool Near(QRgb pixel, int red, int green, int blue) {
    return std::abs(qRed(pixel) - red) < 8 && std::abs(qGreen(pixel) - green) < 8 &&
           std::abs(qBlue(pixel) - blue) < 8;
}

TEST_F(QtSmokeTest, DialogShowsItsControlsInPlaceWithTheProcedureColours) {
    const WindowHandle main = CreateAppWindow(WindowSpec{"QtSmokeMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    EXPECT_EQ(RunModalDialog(main, kDialog, ColouredDialog, 0), 3);
    ASSERT_FALSE(g_grab.isNull());
    g_grab.save(QString::fromStdString((fs::temp_directory_path() / "velmaro-qt-dialog.png").string()));
    const QImage image = g_grab.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(g_narrowed.width(), 100);
    // The template's 120 x 100 units at two pixels each.
    EXPECT_EQ(image.width(), 240);
    EXPECT_EQ(image.height(), 200);
    // Dialog background from the procedure's painting.
    EXPECT_TRUE(Near(image.pixel(4, 4), 255, 255, 0));
    EXPECT_TRUE(Near(image.pixel(230, 190), 255, 255, 0));
    // The label at (20, 20), 112 x 18 pixels: its brush below the text line.
    EXPECT_TRUE(Near(image.pixel(21, 37), 0, 255, 255));
    EXPECT_TRUE(Near(image.pixel(130, 37), 0, 255, 255));
    EXPECT_TRUE(Near(image.pixel(19, 37), 255, 255, 0));
    EXPECT_TRUE(Near(image.pixel(133, 37), 255, 255, 0));
    // The edit field at (140, 16), 58 x 24: not the dialog's yellow.
    EXPECT_FALSE(Near(image.pixel(168, 28), 255, 255, 0));
    EXPECT_TRUE(Near(image.pixel(138, 28), 255, 255, 0));
    // The black frame at (10, 80), 200 x 60: outline black, inside yellow.
    EXPECT_TRUE(Near(image.pixel(10, 100), 0, 0, 0));
    // Column 209 is the frame's last: 10 + 200 - 1.
    EXPECT_TRUE(Near(image.pixel(209, 100), 0, 0, 0));
    EXPECT_TRUE(Near(image.pixel(100, 110), 255, 255, 0));
    // The picture control at (216, 16), 16 x 40, painted by its window procedure.
    EXPECT_TRUE(Near(image.pixel(224, 36), 0, 0, 0));
    EXPECT_TRUE(Near(image.pixel(214, 36), 255, 255, 0));
    // The label's text is black on its cyan text background, not greyed out.
    bool black_text = false;
    // Which columns hold ink depends on the font, so the whole width of the label is searched
    // along one row through the middle of the text.
    for (int x = 20; x < 132; ++x) black_text = black_text || Near(image.pixel(x, 28), 0, 0, 0);
    EXPECT_TRUE(black_text);
    // The modal dialog must leave its owner enabled again.
    EXPECT_TRUE(IsWindowEnabled(main));
    DestroyAppWindow(main);
}

TEST_F(QtSmokeTest, ABoxStaysUsableWhileItsOwnerIsDisabled) {
    const WindowHandle main = CreateAppWindow(WindowSpec{"QtSmokeMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    bool box_enabled = false;
    // ShowMessageBox does not return until the box is answered, so the answer has to be arranged
    // beforehand. The timer fires as soon as the box runs its event loop, and by then the box is
    // the active modal widget. The captured locals are still alive, because this test is waiting
    // inside ShowMessageBox.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Read before the click, which closes the box.
        box_enabled = box->isEnabled();
        box->button(QMessageBox::Yes)->click();
    });
    EnableWindow(main, false);
    const BoxAnswer answer = ShowMessageBox(main, "Datensatz wurde gespeichert.", nullptr,
                                            BoxStyle{BoxIcon::kStop, BoxButtons::kYesNo});
    EnableWindow(main, true);
    EXPECT_TRUE(box_enabled);
    EXPECT_EQ(answer, BoxAnswer::kYes);
    DestroyAppWindow(main);
}

TEST_F(QtSmokeTest, EnterInAQuestionPressesItsDefaultButton) {
    const WindowHandle main = CreateAppWindow(WindowSpec{"QtSmokeMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    const struct {
        BoxDefault default_button;
        BoxAnswer expected;
    } cases[] = {{BoxDefault::kFirst, BoxAnswer::kYes}, {BoxDefault::kSecond, BoxAnswer::kNo}};
    // The same question is asked twice and only the default button differs, so the answer must
    // change from yes to no with it. A single-shot timer fires once, hence a new one for each
    // round.
    for (const auto& c : cases) {
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // The key goes to the box itself and not to one of its buttons, so it is the default
            // button that decides the answer.
            QApplication::sendEvent(box, &enter);
        });
        const BoxAnswer answer = ShowMessageBox(
            main, "Datei X wirklich l\xF6schen?", "Warnung",
            BoxStyle{BoxIcon::kStop, BoxButtons::kYesNo, BoxModality::kApplication, c.default_button});
        EXPECT_EQ(answer, c.expected);
    }
    DestroyAppWindow(main);
}

TEST_F(QtSmokeTest, AThreeButtonQuestionSpeaksGermanAndAnswersCancel) {
    QString cancel_text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(QMessageBox::Yes), nullptr);
        ASSERT_NE(box->button(QMessageBox::No), nullptr);
        ASSERT_NE(box->button(QMessageBox::Cancel), nullptr);
        cancel_text = box->button(QMessageBox::Cancel)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    // Owner 0 asks the question without any window behind it. The program's texts are in CP1252,
    // where \xC4 is the capital A umlaut.
    const BoxAnswer answer = ShowMessageBox(0, "Sollen die \xC4nderungen gespeichert werden?", "Warnung",
                                            BoxStyle{BoxIcon::kStop, BoxButtons::kYesNoCancel});
    // The ampersand marks the letter that works as the button's keyboard shortcut.
    EXPECT_EQ(cancel_text, QStringLiteral("&Abbrechen"));
    EXPECT_EQ(answer, BoxAnswer::kCancel);
}

// What the edit field held after each typed key: its CP1252 text and
// whether a character was lost to the conversion.
struct TypedState {
    std::string text;
    bool incomplete;
};
// Filled by TypingDialog and read by the test after the dialog has closed. It outlives a single
// run, so the test empties it first.
std::vector<TypedState> g_typed;

// Types one key after the other into the edit field, as a user would.
intptr_t TypingDialog(WindowHandle dialog, MessageId message, uintptr_t, intptr_t) {
    if (message == kMsgInitDialog) {
        PostToWindow(dialog, kMsgFirstPrivate, 0, 0);
        return 1;
    }
    if (message != kMsgFirstPrivate) return 0;
    // The program's own interface has no call for typing, so the Qt widget behind the control
    // handle is fetched and gets real key events.
    auto* edit = qobject_cast<QLineEdit*>(platform::QtHost::Instance().Widget(ControlHandle(dialog, kEdit)));
    if (edit) {
        edit->setFocus();
        // The second key is the UTF-8 form of a letter CP1252 has no code for, so reading the text
        // back gives a question mark in its place. The field then reads "a", "a?" and "a?b".
        for (const char* key : {"a", "\xC5\x81", "b"}) {  // a, Ł, b
            // The key code is 0 because a line edit inserts the text the event carries.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(key));
            QApplication::sendEvent(edit, &press);
            char text[16];
            ControlText(dialog, kEdit, text, sizeof text);
            g_typed.push_back({text, ControlTextIncomplete(dialog, kEdit)});
        }
        SetControlText(dialog, kEdit, "neu");
        // The text is put in as a literal and not read back, so for this last entry only the flag
        // tells anything.
        g_typed.push_back({"neu", ControlTextIncomplete(dialog, kEdit)});
    }
    // Outside the if, so that the dialog ends even when the edit field was not found. The test
    // then fails on the number of entries instead of waiting for ever.
    EndModalDialog(dialog, 0);
    return 1;
}

TEST_F(QtSmokeTest, ACharacterTheWindowsSetLacksIsReportedUntilTheProgramSetsTheText) {
    const WindowHandle main = CreateAppWindow(WindowSpec{"QtSmokeMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    g_typed.clear();
    RunModalDialog(main, kDialog, TypingDialog, 0);
    // Three typed keys and the text set by the program.
    ASSERT_EQ(g_typed.size(), 4u);
    EXPECT_EQ(g_typed[0].text, "a");
    EXPECT_FALSE(g_typed[0].incomplete);
    EXPECT_EQ(g_typed[1].text, "a?");
    EXPECT_TRUE(g_typed[1].incomplete);
    EXPECT_EQ(g_typed[2].text, "a?b");
    EXPECT_TRUE(g_typed[2].incomplete) << "the '?' the conversion left stays noted";
    EXPECT_FALSE(g_typed[3].incomplete);
    DestroyAppWindow(main);
}

// A main window that notes the messages the program reacts to, and answers
// them as the program does: the help cursor in help mode, Enter for F1 in
// its menu.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}
// Switched by the tests and read when the window is asked for its cursor. SetUp turns it off again
// for the next test.
bool g_help_mode = false;

// Notes a message as a short line, with its first parameter where that matters, so that a test can
// compare the whole list and its order. Messages that go straight to the default procedure leave
// no line, so a new case here can change what the tests expect.
intptr_t ListeningMain(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgSetCursor:
            // Noted before the mode is looked at, so the line appears in and out of help mode.
            Heard().push_back("set-cursor");
            if (!g_help_mode) return DefaultWindowProcedure(window, message, first, second);
            SetCursorShape(CursorShape::kHelp);
            return 1;
        case kMsgActivate:
            Heard().push_back("activate " + std::to_string(first));
            return 0;
        case kMsgQueryNewPalette:
            Heard().push_back("query-new-palette");
            return 0;
        case kMsgInitMenu:
            Heard().push_back("init-menu");
            return 1;
        case kMsgMenuHelp:
            // The key state is asked while the message is being handled. The suffix therefore
            // proves that F1 counts as down at that very moment.
            Heard().push_back("menu-help " + std::to_string(first) + (IsKeyDown(Key::kF1) ? " F1" : ""));
            return 0;
        case kMsgDropFiles:
            // The second parameter carries the address of the file name, a zero-terminated CP1252
            // text.
            Heard().push_back(std::string("drop ") + reinterpret_cast<const char*>(second));
            return 0;
        case kMsgCommand:
            Heard().push_back("command " + std::to_string(first));
            return 0;
        case kMsgKeyDown:
            Heard().push_back("key " + std::to_string(first));
            return 0;
        default:
            return DefaultWindowProcedure(window, message, first, second);
    }
}

// The numbers are the command ids the tests use for these items. The letter 'N' becomes the
// shortcut Ctrl+N, and the second item has none.
constexpr MenuItem kFileItems[] = {{"&Neu", 111, {}, 'N'}, {"\xD6&ffnen", 112}};
constexpr MenuItem kMenu[] = {{"&Datei", 0, kFileItems}};

class QtMainWindowTest : public QtSmokeTest {
protected:
    void SetUp() override {
        // SetUp runs for each test, but the static is initialised only by the first, so the class
        // is registered once.
        static const bool registered = RegisterWindowClass(WindowClass{
            "QtListeningMain", ListeningMain, CursorShape::kArrow, RgbColour(128, 128, 128), kMenu});
        ASSERT_TRUE(registered);
        main_ = CreateAppWindow(WindowSpec{"QtListeningMain", "VELMARO", kWindowMain});
        ShowMaximised(main_);
        // Showing the window brings activation and cursor messages of its own. They are worked off
        // here, before the list is emptied, so that a test sees only what it causes itself.
        QCoreApplication::processEvents();
        g_help_mode = false;
        Heard().clear();
    }
    void TearDown() override {
        DestroyAppWindow(main_);
        // The cursor is set for the whole application and outlasts the window. The mouse test ends
        // with the wait cursor, which would otherwise be carried into the next test.
        SetCursorShape(CursorShape::kArrow);
    }
    // The client area is the target for mouse moves, while activation and drops are sent to the
    // window's outer widget.
    QWidget* Client() { return platform::QtHost::Instance().ClientOf(main_); }
    QMenu* FileMenu() {
        auto* window = static_cast<QMainWindow*>(platform::QtHost::Instance().Widget(main_));
        // The outer widget of a main window must be a QMainWindow for this cast to hold. The first
        // entry of the bar is the one menu of kMenu.
        return window->menuBar()->actions().front()->menu();
    }
    static void SendKey(QObject* to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(type, key, modifiers);
        QCoreApplication::sendEvent(to, &event);
    }

    WindowHandle main_ = 0;
};

TEST_F(QtMainWindowTest, KeysCountAsDownFromPressToReleaseWhereverTheyGo) {
    QWidget elsewhere;  // not a window of the program at all
    struct Case {
        int qt_key;
        Key key;
        QObject* target;
    };
    // The targets differ on purpose: the client area, a menu and a widget the program does not
    // know. The key state must follow the events wherever they arrive.
    const Case cases[] = {
        {Qt::Key_F1, Key::kF1, Client()},
        {Qt::Key_Shift, Key::kShift, Client()},
        {Qt::Key_Return, Key::kEnter, FileMenu()},
        {Qt::Key_Escape, Key::kEscape, &elsewhere},
    };
    for (const Case& c : cases) {
        SendKey(c.target, QEvent::KeyPress, c.qt_key);
        EXPECT_TRUE(IsKeyDown(c.key)) << c.qt_key;
        SendKey(c.target, QEvent::KeyRelease, c.qt_key);
        EXPECT_FALSE(IsKeyDown(c.key)) << c.qt_key;
    }
    // Shift held while another key goes down.
    SendKey(Client(), QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
    // No event for Shift itself was sent. It counts as down because the F1 press carries the
    // modifier, and as up once an event arrives without it.
    EXPECT_TRUE(IsKeyDown(Key::kShift));
    SendKey(Client(), QEvent::KeyRelease, Qt::Key_F1);
    EXPECT_FALSE(IsKeyDown(Key::kShift));
}

TEST_F(QtMainWindowTest, MouseMovesLetTheWindowPickItsCursor) {
    const auto move = [this] {
        QMouseEvent event(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(Client(), &event);
    };
    g_help_mode = true;
    move();
    // The second move checks that the window is asked again even though the cursor has not
    // changed.
    move();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"set-cursor", "set-cursor"}));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    g_help_mode = false;
    move();  // the class cursor again
    // The class cursor is the arrow, and this backend shows it by having no override cursor at
    // all.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // While the window holds the mouse, as in long runs, its cursor stays.
    CaptureMouse(main_);
    SetCursorShape(CursorShape::kWait);
    Heard().clear();
    move();
    ReleaseMouseCapture();
    // No set-cursor line means that the window was not asked, so the wait cursor stays in force.
    EXPECT_TRUE(Heard().empty());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST_F(QtMainWindowTest, ActivationSendsActivateAndAsksForThePalette) {
    QWidget* window = platform::QtHost::Instance().Widget(main_);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(window, &deactivate);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
    // The palette question comes after the activation and does not come when the window loses it.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"activate 0", "activate 1", "query-new-palette"}));
}

TEST_F(QtMainWindowTest, F1InAnOpenMenuAsksForTheHighlightedItemsHelpAndChoosesNothing) {
    struct Case {
        int highlighted;  // -1: none
        std::string heard;
    };
    // Item 1 is the second entry, with command 112. With nothing highlighted the window hears 0.
    for (const Case& c : {Case{1, "menu-help 112 F1"}, Case{-1, "menu-help 0 F1"}}) {
        Heard().clear();
        QMenu* menu = FileMenu();
        // Unlike exec, popup returns at once, so the test can go on to send keys to the open menu.
        menu->popup(QPoint(0, 0));
        menu->setActiveAction(c.highlighted < 0 ? nullptr : menu->actions().at(c.highlighted));
        SendKey(menu, QEvent::KeyPress, Qt::Key_F1);
        SendKey(menu, QEvent::KeyRelease, Qt::Key_F1);
        QCoreApplication::processEvents();
        // Popups come and go with activation changes of their own.
        std::erase_if(Heard(), [](const std::string& line) {
            return line.starts_with("activate") || line == "query-new-palette";
        });
        // The full comparison also shows that no "command" line came in, so F1 has not chosen the
        // item.
        EXPECT_EQ(Heard(), (std::vector<std::string>{"init-menu", c.heard})) << c.highlighted;
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(QtMainWindowTest, MenuItemsShowTheirShortcutCheckMarkAndTextAsTheProgramSetsThem) {
    QMenu* menu = FileMenu();
    QAction* neu = menu->actions().at(0);
    QAction* oeffnen = menu->actions().at(1);
    EXPECT_EQ(neu->shortcut(), QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_N)));
    EXPECT_TRUE(oeffnen->shortcut().isEmpty());
    CheckMenuItem(main_, 111, true);
    EXPECT_TRUE(neu->isCheckable());
    EXPECT_TRUE(neu->isChecked());
    CheckMenuItem(main_, 111, false);
    EXPECT_FALSE(neu->isChecked());
    // In a menu text && stands for one visible ampersand and a single & marks the shortcut letter,
    // so this item reads "1 /tmp/A&B.ZBK". The text must reach Qt unchanged.
    SetMenuItemText(main_, 112, "&1 /tmp/A&&B.ZBK");
    EXPECT_EQ(oeffnen->text(), "&1 /tmp/A&&B.ZBK");
    EXPECT_TRUE(oeffnen->isVisible());
    // An empty text hides the item instead of leaving a blank line in the menu. The action itself
    // stays in place.
    SetMenuItemText(main_, 112, "");
    EXPECT_FALSE(oeffnen->isVisible());
}

TEST_F(QtMainWindowTest, OnlyADroppedCollectionFileReachesTheWindow) {
    QWidget* window = platform::QtHost::Instance().Widget(main_);
    // In the first case the text file is passed over and the collection file after it is taken,
    // its name turned from UTF-8 (\xC3\xBC) into CP1252 (\xFC). The third has the right ending,
    // but its name cannot be converted, so it is refused as well.
    const struct {
        std::vector<const char*> files;
        bool accepted;
        std::vector<std::string> heard;
    } cases[] = {
        {{"/tmp/notiz.txt", "/tmp/M\xC3\xBCnzen.zbk"}, true, {"drop /tmp/M\xFCnzen.zbk"}},
        {{"/tmp/notiz.txt"}, false, {}},
        {{"/tmp/\xE4\xB8\xAD.ZBK"}, false, {}},  // a name CP1252 cannot hold
    };
    for (const auto& c : cases) {
        Heard().clear();
        // Both events only point to this data, so it has to outlive them.
        QMimeData data;
        QList<QUrl> urls;
        for (const char* file : c.files) urls << QUrl::fromLocalFile(QString::fromUtf8(file));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.files.front();
        // Sent even where entering was refused, so the drop itself must turn the files down too.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        EXPECT_EQ(Heard(), c.heard) << c.files.front();
    }
}

TEST_F(QtMainWindowTest, TheHelpWindowGoesBackAndForwardFindsATextAndClosesOnEscape) {
    const fs::path file = fs::temp_directory_path() / "velmaro-help-window.hlp";
    // The anchor names are the topic numbers asked for below. The stream is a temporary, so the
    // file is written and closed at the end of this statement, before the help window reads it.
    std::ofstream(file) << "<html><head><title>Hilfe</title></head><body>"
                           "<h2><a name=\"9201\"></a>Eingeben</h2><p>Erst hier.</p>"
                           "<h2><a name=\"9204\"></a>Die Tabelle</h2><p>Dann dort.</p></body></html>";
    // The first text is split in two because a hex escape takes in all hex digits that follow, and
    // the c after \xFC would be one.
    SetHelpWindowTexts(
        HelpWindowTexts{"Zur\xFC"
                        "ck",
                        "Vor", "Suchen:"});
    ShowHelpTopic(main_, file.c_str(), 9201);
    // A QPointer turns null when the window is deleted, so it can still be asked after closing.
    QPointer<platform::HelpWindow> help = platform::QtHost::Instance().HelpShown();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->BackButton().text(), QString::fromUtf8("Zurück"));
    EXPECT_EQ(help->windowTitle(), "Hilfe");
    // The first topic has nothing before it. The second one, shown in the same window, gives the
    // back button a target.
    EXPECT_FALSE(help->BackButton().isEnabled());
    ShowHelpTopic(main_, file.c_str(), 9204);
    EXPECT_EQ(help->Browser().source().fragment(), "9204");
    ASSERT_TRUE(help->BackButton().isEnabled());
    help->BackButton().click();
    EXPECT_EQ(help->Browser().source().fragment(), "9201");
    ASSERT_TRUE(help->ForwardButton().isEnabled());
    help->ForwardButton().click();
    EXPECT_EQ(help->Browser().source().fragment(), "9204");

    help->SearchField().setText("Tabelle");
    // Setting the text does not start a search, so the signal for the Enter key is raised by hand.
    Q_EMIT help->SearchField().returnPressed();
    EXPECT_EQ(help->Browser().textCursor().selectedText(), "Tabelle");
    // From the last place round again to the first.
    help->SearchField().setText("hier");
    // The word stands only in the first section, before the place just found, so the search has to
    // start again from the top.
    Q_EMIT help->SearchField().returnPressed();
    EXPECT_EQ(help->Browser().textCursor().selectedText(), "hier");

    SendKey(&help->Browser(), QEvent::KeyPress, Qt::Key_Escape);
    // Objects given to deleteLater wait for this kind of event. Sending it explicitly deletes them
    // now, and the check below accepts a window that is gone as well as one that is hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(help.isNull() || !help->isVisible());
    fs::remove(file);
}

TEST_F(QtSmokeTest, PdfDriverWritesAPdfFileAndAnAbandonedDocumentLeavesNone) {
    const fs::path pdf = fs::temp_directory_path() / "velmaro-qt-print.pdf";
    // A file left by an earlier run would make the checks below meaningless.
    fs::remove(pdf);
    DrawContext printer = OpenPrinter("PDF", "Datei", pdf.c_str());
    ASSERT_NE(printer, 0u);
    const TextMetrics metrics = CurrentTextMetrics(printer);
    EXPECT_GT(metrics.height, 0);
    // A page must have room for more than 40 lines, counted as text height plus the gap between
    // lines.
    EXPECT_GT(PageHeight(printer) / (metrics.height + metrics.external_leading), 40);
    ASSERT_GT(StartDocument(printer, "Drucken"), 0);
    // The last argument is the number of characters to draw, here the whole text of 26.
    DrawTextAt(printer, 50, metrics.height, "Datei: LISTE.ZBK  Seite: 1", 26);
    EXPECT_GT(EndPage(printer), 0);
    EXPECT_GT(EndDocument(printer), 0);
    DeleteContext(printer);
    // Opened only after the document has ended and its context is deleted. A PDF file begins with
    // the four characters checked here.
    std::ifstream in(pdf, std::ios::binary);
    std::string magic(4, '\0');
    in.read(magic.data(), 4);
    EXPECT_EQ(magic, "%PDF");

    fs::remove(pdf);
    // The driver name is accepted in small letters too.
    printer = OpenPrinter("pdf", "Datei", pdf.c_str());
    ASSERT_GT(StartDocument(printer, "Drucken"), 0);
    DrawTextAt(printer, 50, 50, "x", 1);
    // Deleting the context without EndPage and EndDocument abandons the document, and no file may
    // remain.
    DeleteContext(printer);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(QtSmokeTest, UnknownPrinterGivesNoContext) {
    // 0 stands for no context, the same value the PDF test rules out after opening its printer.
    EXPECT_EQ(OpenPrinter("HPPCL", "velmaro-no-such-printer", "LPT1:"), 0u);
}

}  // namespace
