// Printing through the real program on the Qt backend (offscreen) into a PDF
// file: its text, as pdftotext reads it, holds line for line what the
// scripted printer records for the same collection on a page of the same
// size. The first page is kept as print-first-page.png in the build folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/db.h"
#include "platform/core/window_system.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_printer.h"
#include "platform/windows.h"
#include "shell/program.h"
#include "tests/output/output_fixture.h"
#include "tests/support/qt_scenario.h"
#include "ui/program_state.h"

// The system's font configuration library, which Qt loads, keeps a few
// allocations until the process ends; the leak checker of sanitizer builds
// is told to leave that library alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace output_testing {
namespace {

namespace fs = std::filesystem;
using testing_qt::ButtonWithText;

constexpr int kPrintCommand = 161;
constexpr std::chrono::milliseconds kWatchdog{30000};

using Page = std::vector<std::string>;

std::string TrimmedRight(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The non-empty lines of each page, without trailing blanks.
std::vector<Page> RecordedPages(const testing_program::ProgramRun& run) {
    std::map<int, std::map<int, std::string>> pages;
    for (const PrintedLine& line : PrintedLines(run)) pages[line.page][line.y] = line.text;
    std::vector<Page> result;
    for (const auto& [number, lines] : pages) {
        Page page;
        for (const auto& [y, text] : lines)
            if (!TrimmedRight(text).empty()) page.push_back(TrimmedRight(text));
        result.push_back(page);
    }
    return result;
}

// The advance of one character of the printer's font (DejaVu Sans Mono,
// 10 points) in points, from its design metrics: pdftotext places the
// characters on this grid.
double CharacterPitch() {
    constexpr double kPointSize = 10;
    constexpr int kLargePixelSize = 1000;
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(kLargePixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance('0') * kPointSize / kLargePixelSize;
}

std::vector<Page> PdfPages(const fs::path& pdf) {
    const fs::path text = pdf.string() + ".txt";
    const std::string command = "pdftotext -layout -fixed " + std::to_string(CharacterPitch()) +
                                " -enc UTF-8 '" + pdf.string() + "' '" + text.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<Page> pages(1);
    for (char c : FileBytes(text)) {
        if (c == '\f') {
            pages.emplace_back();
        } else if (c == '\n') {
            pages.back().emplace_back();
        } else {
            if (pages.back().empty()) pages.back().emplace_back();
            pages.back().back() += c;
        }
    }
    // pdftotext ends the last page with a form feed as well.
    if (pages.back().empty()) pages.pop_back();
    for (Page& page : pages) {
        Page kept;
        for (const std::string& line : page)
            if (!TrimmedRight(line).empty()) kept.push_back(TrimmedRight(line));
        // The page's left margin comes out as blanks in front of every line.
        size_t margin = std::string::npos;
        for (const std::string& line : kept) margin = std::min(margin, line.find_first_not_of(' '));
        for (std::string& line : kept) line.erase(0, margin);
        page = kept;
    }
    return pages;
}

QWidget* TopDialogWidget() {
    const platform::WindowObject* dialog = platform::TopDialog();
    QWidget* widget = dialog ? platform::QtHost::Instance().Widget(dialog->handle) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

QMessageBox* ShownMessageBox() {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible()) return box;
    }
    return nullptr;
}

// Makes the Qt backend the one in use, with a window system as fresh as at
// the program's start.
void UseQt() {
    platform::ResetWindowSystem();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "output_qt_tests";
    static char* argv[] = {name, nullptr};
    UseQtBackend(argc, argv);
}

// Prints LISTE with all columns through the Qt program; `box_text`, when
// given, receives the text of the message box that printing shows: what
// went out, or why nothing did.
void PrintOnQt(std::string* box_text = nullptr) {
    testing_qt::Scenario scenario(kWatchdog);
    scenario.Then(
        "main window shown",
        [] { return MainWindow() != 0 && platform::QtHost::Instance().Widget(MainWindow()); },
        [] { PostToWindow(MainWindow(), kMsgCommand, kPrintCommand, 0); });
    scenario.Then(
        "file box open", [] { return TopDialogWidget() && TopDialogWidget()->findChild<QLineEdit*>(); },
        [] {
            QWidget& box = *TopDialogWidget();
            // As if typed: the platform follows the field's edits.
            QLineEdit* name = box.findChild<QLineEdit*>();
            name->setText("LISTE");
            Q_EMIT name->textEdited(name->text());
            ButtonWithText(box, "drucken")->click();
        });
    scenario.Then(
        "field dialog open",
        [] { return TopDialogWidget() && TopDialogWidget()->findChildren<QCheckBox*>().size() == 8; },
        [] {
            QWidget& dialog = *TopDialogWidget();
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) box->click();
            // Clicked from the loop, not from this step: a message box that
            // printing shows then runs while the steps' timer can tick.
            QMetaObject::invokeMethod(ButtonWithText(dialog, "drucken"), &QPushButton::click,
                                      Qt::QueuedConnection);
        });
    scenario.Then(
        "message box shown", [] { return ShownMessageBox() != nullptr; },
        [box_text] {
            QMessageBox* box = ShownMessageBox();
            if (box_text) *box_text = box->text().toStdString();
            box->accept();
        });
    scenario.Then(
        "field dialog gone", [] { return platform::TopDialog() == nullptr; },
        [] { PostToWindow(MainWindow(), kMsgSystemCommand, kSysCommandClose, 0); });
    scenario.Start();
    const ProgramScope program;
    EXPECT_EQ(VelmaroMain(ProgramStart{VELMARO_RESOURCES_DIR, {}}), 0);
    EXPECT_TRUE(scenario.Finished());
    DbShutdown();
}

std::vector<Stamp> MixedStamps(int count) {
    const char* kennungen[] = {"Michel",
                               "Sch\xE4"
                               "fer",
                               "Block 3", "", "Zd 12"};
    std::vector<Stamp> stamps;
    for (int i = 1; i <= count; ++i) {
        stamps.push_back(Stamp{static_cast<uint32_t>(i * 7), kennungen[i % 5],
                               std::string(1, char('0' + i % 10)), std::to_string(i % 4), i % 2 ? "T" : "V",
                               std::to_string(i) + ".50", ".00", std::to_string(i * 3) + ".00"});
    }
    return stamps;
}

class PdfPrintTest : public OutputTest {};

TEST_F(PdfPrintTest, ThePdfHoldsTheLinesTheScriptedPrinterRecordsForTheSameCollection) {
    if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    UseQt();
    const fs::path pdf = Here() / "liste.pdf";
    MakeCollection("LISTE", MixedStamps(150));

    // The scripted printer gets the page and font of the PDF printer.
    PrinterSetting same_page;
    {
        const auto printer = platform::QtPrinter::Open("PDF", "PDF", pdf.string());
        ASSERT_NE(printer, nullptr);
        const TextMetrics metrics = printer->Metrics();
        same_page.size = {printer->PageHeight(), metrics.height + metrics.external_leading,
                          metrics.external_leading};
    }
    const testing_program::ProgramRun recorded =
        RunWithPrinter(OutputScript(kPrintCommand, AllColumns()), same_page);
    std::vector<Page> expected = RecordedPages(recorded);
    ASSERT_GE(expected.size(), 3u) << "150 records fill more than two pages";

    UseQt();
    // The footer's last line names the day of printing, which the scripted
    // backend fixes.
    const CalendarDate today = Today();
    char day[16];
    std::snprintf(day, sizeof day, "%02d.%02d.%04d", today.day, today.month, today.year);
    std::string& printed_on = expected.back().back();
    ASSERT_EQ(printed_on, "Gedruckt am 05.03.1994");
    printed_on = std::string("Gedruckt am ") + day;
    SetDeviceEntry(scratch_, "PDF,PDF," + pdf.string());
    PrintOnQt();
    ASSERT_TRUE(fs::exists(pdf));
    fs::copy_file(pdf, fs::path(VELMARO_PICTURES_DIR) / "print.pdf", fs::copy_options::overwrite_existing);
    const std::vector<Page> printed = PdfPages(pdf);
    ASSERT_EQ(printed.size(), expected.size());
    for (size_t page = 0; page < expected.size(); ++page) {
        ASSERT_EQ(printed[page].size(), expected[page].size()) << "page " << page + 1;
        for (size_t line = 0; line < expected[page].size(); ++line)
            EXPECT_EQ(printed[page][line], expected[page][line])
                << "page " << page + 1 << " line " << line + 1;
    }

    const fs::path picture = fs::path(VELMARO_PICTURES_DIR) / "print-first-page";
    const std::string command =
        "pdftoppm -png -r 100 -singlefile -f 1 -l 1 '" + pdf.string() + "' '" + picture.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(fs::exists(picture.string() + ".png"));
}

TEST_F(PdfPrintTest, APdfThatCannotBeWrittenIsNotStarted) {
    UseQt();
    MakeCollection("LISTE", MixedStamps(3));
    SetDeviceEntry(scratch_, "PDF,PDF," + (Here() / "fehlt" / "liste.pdf").string());
    std::string box_text;
    PrintOnQt(&box_text);
    EXPECT_EQ(box_text, "Drucken ist nicht m\u00F6glich.");
    EXPECT_FALSE(fs::exists(Here() / "fehlt"));
}

TEST_F(PdfPrintTest, ALongDeviceEntryPrintsIntoExactlyTheFileItNames) {
    UseQt();
    MakeCollection("LISTE", MixedStamps(3));
    fs::path folder = Here();
    while (folder.string().size() < 280) folder /= std::string(40, 'v');
    fs::create_directories(folder);
    const fs::path pdf = folder / "liste.pdf";
    const std::string entry = "PDF,PDF," + pdf.string();
    ASSERT_GT(entry.size(), 300u);
    SetDeviceEntry(scratch_, entry);
    PrintOnQt();
    EXPECT_TRUE(FileBytes(pdf).ends_with("%%EOF\n"));
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(Here()))
        if (item.is_regular_file() && item.path().parent_path() != scratch_.Profile().parent_path() &&
            item.path().extension() != ".ZBK" && item.path().extension() != ".IDX")
            files.push_back(item.path());
    EXPECT_EQ(files, std::vector<fs::path>{pdf}) << "nothing is written at a shortened name";
}

// A tmpfs of its own for the test's time: a real disk that fills up.
class SmallDisk {
public:
    SmallDisk(const fs::path& folder, const char* size) : folder_(folder) {
        fs::create_directory(folder_);
        mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    // Writes a file that takes the room left.
    void Fill() const {
        const int file = open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        const std::string block(4096, 'x');
        while (write(file, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        close(file);
    }

private:
    fs::path folder_;
    bool mounted_ = false;
};

TEST_F(PdfPrintTest, APdfThatDoesNotFitOnTheDiskLeavesThePreviousOneAndSaysWhy) {
    const SmallDisk disk(Here() / "disk", "256k");
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const fs::path pdf = Here() / "disk" / "liste.pdf";
    MakeCollection("LISTE", MixedStamps(150));
    SetDeviceEntry(scratch_, "PDF,PDF," + pdf.string());
    UseQt();
    PrintOnQt();
    ASSERT_TRUE(fs::exists(pdf));
    const std::string previous = FileBytes(pdf);
    ASSERT_TRUE(previous.ends_with("%%EOF\n")) << "a complete PDF to begin with";

    ASSERT_NO_FATAL_FAILURE(disk.Fill());
    UseQt();
    std::string box_text;
    PrintOnQt(&box_text);
    EXPECT_EQ(box_text, "Drucken ist nicht m\u00F6glich:\nDer Datentr\u00E4ger ist voll.");
    EXPECT_EQ(FileBytes(pdf), previous);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Here() / "disk"))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "liste.pdf"})) << "no temporary file is left";
}

}  // namespace
}  // namespace output_testing
