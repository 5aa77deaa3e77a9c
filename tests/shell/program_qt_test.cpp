// The real program on the Qt backend (offscreen), driven from inside its own
// message loop: the main window with its title picture and menu bar, the
// file box of Datei, Öffnen, cancelling it and closing the program. The
// grabbed windows are kept as PNG files in the build folder for a look.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "collections/file_box.h"
#include "engine/db.h"
#include "pictures/dib_file.h"
#include "platform/core/window_system.h"
#include "platform/dib/dib_decode.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_grab.h"
#include "platform/qt/qt_host.h"
#include "platform/windows.h"
#include "shell/program.h"
#include "tests/support/program_run.h"
#include "tests/support/qt_scenario.h"
#include "ui/program_state.h"

// The system's font configuration library, which Qt loads, keeps a few
// allocations until the process ends; the leak checker of sanitizer builds
// is told to leave that library alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using testing_qt::ButtonWithText;

constexpr int kOpenCommand = 112;
// Marker 108 of the file box lies at 190 dialog units; the box ends there.
constexpr int kNarrowedWidth = 380;
constexpr int kBoxHeight = 240;
constexpr std::chrono::milliseconds kWatchdog{20000};

QString PicturePath(const char* name) { return QString::fromUtf8(VELMARO_PICTURES_DIR) + '/' + name; }

bool Visible(WindowHandle window) {
    QWidget* widget = window ? platform::QtHost::Instance().Widget(window) : nullptr;
    return widget && widget->isVisible();
}

dib::Image TitlePicture() {
    const std::string path = std::string(VELMARO_RESOURCES_DIR) + "/titel.rle";
    dib::Image title;
    EXPECT_EQ(dib::DecodePackedDib(ReadWholeDib(path.c_str()), title), dib::DecodeResult::kOk);
    return title;
}

// Shown, and grown to its first size: a slow build (the sanitizers') shows
// the window before the window manager's resize has reached it.
bool MainWindowShownAtItsSize() {
    if (!Visible(MainWindow())) return false;
    static const dib::Image title = TitlePicture();
    const QWidget* client = platform::QtHost::Instance().ClientOf(MainWindow());
    return client && client->width() >= title.width && client->height() >= title.height;
}

// The title picture lies at the client's origin, pixel for pixel; the
// workspace grey fills the rest.
void ExpectTitlePicture(const QImage& grab, QPoint client_origin, QSize client_size) {
    const dib::Image title = TitlePicture();
    ASSERT_GE(client_size.width(), title.width);
    ASSERT_GE(client_size.height(), title.height);
    const QImage image = grab.convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < title.height; ++y) {
        for (int x = 0; x < title.width; ++x) {
            if (image.pixel(client_origin + QPoint(x, y)) != title.At(x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "title picture pixels differ";
    const QPoint beside = client_origin + QPoint(client_size.width() - 1, client_size.height() - 1);
    EXPECT_EQ(image.pixel(beside), qRgb(128, 128, 128));
}

void CheckMainWindow(WindowHandle main) {
    const QImage grab = GrabWindow(main);
    ASSERT_FALSE(grab.isNull());
    EXPECT_TRUE(grab.save(PicturePath("main-window.png")));
    auto* window = static_cast<QMainWindow*>(platform::QtHost::Instance().Widget(main));
    QWidget* client = platform::QtHost::Instance().ClientOf(main);
    EXPECT_EQ(window->windowTitle(), "VELMARO");
    QStringList menus;
    for (const QAction* menu : window->menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, QStringList({"&Datei", "&Bearbeiten", "&Report", "B&\u00F6rse", "&Listen",
                                  "Druck/E&xport", "&Sonstiges", "&Hilfe"}));
    // The menu bar lies above the client.
    const QPoint origin = client->mapTo(window, QPoint(0, 0));
    EXPECT_GE(origin.y(), window->menuBar()->height());
    ExpectTitlePicture(grab, origin, client->size());
}

// The narrowed box shows its caption and every control in full.
void CheckFileBox(WindowHandle box) {
    QWidget& dialog = *platform::QtHost::Instance().Widget(box);
    const QImage grab = GrabWindow(box);
    EXPECT_TRUE(grab.save(PicturePath("file-box.png")));
    EXPECT_EQ(grab.size(), QSize(kNarrowedWidth, kBoxHeight));
    EXPECT_EQ(dialog.windowTitle(), "Datei \u00F6ffnen");
    for (const char* text : {"\u00F6ffnen", "abbrechen", "Hilfe"}) {
        const QPushButton* button = ButtonWithText(dialog, QString::fromUtf8(text));
        ASSERT_NE(button, nullptr) << text;
        EXPECT_TRUE(dialog.rect().contains(button->geometry())) << text;
    }
    const auto lists = dialog.findChildren<QListWidget*>();
    ASSERT_EQ(lists.size(), 2);
    for (const QListWidget* list : lists) EXPECT_TRUE(dialog.rect().contains(list->geometry()));
    ASSERT_EQ(lists[0]->count(), 1);
    EXPECT_EQ(lists[0]->item(0)->text(), "MEINE.ZBK");
    ASSERT_GT(lists[1]->count(), 0);
    EXPECT_EQ(lists[1]->item(0)->text(), "[..]");
    const auto* name = dialog.findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "*.ZBK");
    EXPECT_TRUE(dialog.rect().contains(name->geometry()));
}

TEST(ProgramOnQt, ShowsTheTitleOpensAndCancelsTheFileBoxAndEndsWhenClosed) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "program_qt_tests";
    static char* argv[] = {name, nullptr};
    UseQtBackend(argc, argv);
    testing_program::ScratchDirectory scratch("velmaro-program-qt");
    std::ofstream(scratch.Path() / "MEINE.ZBK") << "not a collection: the box only lists it";
    std::ofstream(scratch.Path() / "NOTIZ.TXT") << "left out by the pattern";

    WindowHandle box = 0;
    testing_qt::Scenario scenario(kWatchdog);
    scenario.Then(
        "main window shown", [] { return MainWindowShownAtItsSize(); },
        [] {
            CheckMainWindow(MainWindow());
            PostToWindow(MainWindow(), kMsgCommand, kOpenCommand, 0);
        });
    scenario.Then(
        "file box open",
        [&box] {
            const platform::WindowObject* dialog = platform::TopDialog();
            box = dialog ? dialog->handle : 0;
            return Visible(box);
        },
        [&box] {
            CheckFileBox(box);
            if (QPushButton* cancel = ButtonWithText(*platform::QtHost::Instance().Widget(box), "abbrechen"))
                cancel->click();
        });
    scenario.Then(
        "file box gone", [] { return platform::TopDialog() == nullptr; },
        [] {
            EXPECT_TRUE(FileBoxCancelled);
            PostToWindow(MainWindow(), kMsgSystemCommand, kSysCommandClose, 0);
        });
    scenario.Start();

    const ProgramScope program;
    EXPECT_EQ(VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, {}}), 0);
    EXPECT_TRUE(scenario.Finished());
    EXPECT_EQ(MainWindow(), 0u);
    DbShutdown();
}

}  // namespace
