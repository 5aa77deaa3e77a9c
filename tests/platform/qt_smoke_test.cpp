// Smoke tests of the Qt backend on the offscreen platform: a dialog built
// from a template shows its controls where the template puts them, in the
// colours its procedure gives; printing to a PDF file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/graphics.h"
#include "platform/printing.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_grab.h"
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

QImage g_grab;
QImage g_narrowed;

intptr_t ColouredDialog(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    static Brush cyan = 0;
    switch (message) {
        case kMsgInitDialog:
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
            if (second != kLabel) return 0;
            SetTextBackground(first, RgbColour(0, 255, 255));
            SetTextColour(first, RgbColour(0, 0, 0));
            if (!cyan) cyan = MakeSolidBrush(RgbColour(0, 255, 255));
            return static_cast<intptr_t>(cyan);
        case kMsgFirstPrivate: {
            g_grab = GrabWindow(dialog);
            // Narrowing the dialog, as the file box does, keeps it a dialog.
            Rect area = WindowArea(dialog);
            area.right = area.left + 100;
            MoveWindowTo(dialog, area);
            g_narrowed = GrabWindow(dialog);
            EndModalDialog(dialog, 3);
            return 1;
        }
        default:
            return 0;
    }
}

class QtSmokeTest : public ::testing::Test {
protected:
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
    EXPECT_TRUE(Near(image.pixel(209, 100), 0, 0, 0));
    EXPECT_TRUE(Near(image.pixel(100, 110), 255, 255, 0));
    // The picture control at (216, 16), 16 x 40, painted by its window procedure.
    EXPECT_TRUE(Near(image.pixel(224, 36), 0, 0, 0));
    EXPECT_TRUE(Near(image.pixel(214, 36), 255, 255, 0));
    // The label's text is black on its cyan text background, not greyed out.
    bool black_text = false;
    for (int x = 20; x < 132; ++x) black_text = black_text || Near(image.pixel(x, 28), 0, 0, 0);
    EXPECT_TRUE(black_text);
    EXPECT_TRUE(IsWindowEnabled(main));
    DestroyAppWindow(main);
}

TEST_F(QtSmokeTest, ABoxStaysUsableWhileItsOwnerIsDisabled) {
    const WindowHandle main = CreateAppWindow(WindowSpec{"QtSmokeMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    bool box_enabled = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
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

TEST_F(QtSmokeTest, PdfDriverWritesAPdfFileAndAnAbandonedDocumentLeavesNone) {
    const fs::path pdf = fs::temp_directory_path() / "velmaro-qt-print.pdf";
    fs::remove(pdf);
    DrawContext printer = OpenPrinter("PDF", "Datei", pdf.c_str());
    ASSERT_NE(printer, 0u);
    const TextMetrics metrics = CurrentTextMetrics(printer);
    EXPECT_GT(metrics.height, 0);
    EXPECT_GT(PageHeight(printer) / (metrics.height + metrics.external_leading), 40);
    ASSERT_GT(StartDocument(printer, "Drucken"), 0);
    DrawTextAt(printer, 50, metrics.height, "Datei: LISTE.ZBK  Seite: 1", 26);
    EXPECT_GT(EndPage(printer), 0);
    EXPECT_GT(EndDocument(printer), 0);
    DeleteContext(printer);
    std::ifstream in(pdf, std::ios::binary);
    std::string magic(4, '\0');
    in.read(magic.data(), 4);
    EXPECT_EQ(magic, "%PDF");

    fs::remove(pdf);
    printer = OpenPrinter("pdf", "Datei", pdf.c_str());
    ASSERT_GT(StartDocument(printer, "Drucken"), 0);
    DrawTextAt(printer, 50, 50, "x", 1);
    DeleteContext(printer);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(QtSmokeTest, UnknownPrinterGivesNoContext) {
    EXPECT_EQ(OpenPrinter("HPPCL", "velmaro-no-such-printer", "LPT1:"), 0u);
}

}  // namespace
