/*
 * Prints lines of fixed-pitch text to a PDF file or a named printer. Open picks the target, Start
 * must succeed before lines and page ends follow, and Finish or Abandon closes the job. New pages
 * are held back through page_open_ until they are needed.
 */
#include "platform/qt/qt_printer.h"

#include <QFontMetrics>
#include <QPrinterInfo>
#include <filesystem>

#include "platform/text/codepages.h"

namespace platform {

namespace {

// Setting bit 0x20 turns a capital letter into its small one: 'P' is 0x50 and becomes 0x70, 'p'.
bool IsPdfDriver(std::string_view driver) {
    return driver.size() == 3 && (driver[0] | 0x20) == 'p' && (driver[1] | 0x20) == 'd' &&
           (driver[2] | 0x20) == 'f';
}

constexpr int kDotsPerInch = 300;

}  // namespace

QtPrinter::QtPrinter() : printer_(QPrinter::HighResolution), font_("DejaVu Sans Mono", 10) {
    font_.setStyleHint(QFont::Monospace);
    // Positions count from the paper's edge, not from the printable area's.
    printer_.setFullPage(true);
    // Device units of a 300-dpi printer: the program places its lines at
    // fixed offsets in them (50 units from the left edge, about 4 mm).
    printer_.setResolution(kDotsPerInch);
}

std::unique_ptr<QtPrinter> QtPrinter::Open(std::string_view driver, std::string_view device,
                                           std::string_view port) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<QtPrinter> printer(new QtPrinter());
    if (IsPdfDriver(driver)) {
        if (port.empty()) return nullptr;
        printer->pdf_path_ = std::string(port);
        printer->printer_.setOutputFormat(QPrinter::PdfFormat);
        printer->printer_.setOutputFileName(QString::fromStdString(printer->pdf_path_));
        return printer;
    }
    const QString name = QString::fromUtf8(Cp1252ToUtf8(device));
    if (QPrinterInfo::printerInfo(name).isNull()) return nullptr;
    printer->printer_.setPrinterName(name);
    return printer;
}

std::string QtPrinter::DefaultName() {
    return Utf8ToCp1252(QPrinterInfo::defaultPrinterName().toStdString());
}

TextMetrics QtPrinter::Metrics() {
    // Measured for the printer, not the screen: at 300 dpi a 10-point font is about 42 units high.
    const QFontMetrics metrics(font_, &printer_);
    return TextMetrics{metrics.height(), metrics.leading(), metrics.averageCharWidth()};
}

int QtPrinter::PageHeight() { return printer_.pageLayout().fullRectPixels(printer_.resolution()).height(); }

bool QtPrinter::Start(std::string_view document) {
    printer_.setDocName(QString::fromUtf8(Cp1252ToUtf8(document)));
    if (!painter_.begin(&printer_)) return false;
    painter_.setFont(font_);
    page_open_ = true;  // begin() opened the first page
    return true;
}

void QtPrinter::BeginPendingPage() {
    if (page_open_) return;
    printer_.newPage();
    page_open_ = true;
}

void QtPrinter::Line(int x, int y, std::string_view text) {
    BeginPendingPage();
    // drawText takes the baseline, while y is the line's top, so the ascent is added.
    painter_.drawText(x, y + QFontMetrics(font_, &printer_).ascent(), QString::fromUtf8(Cp1252ToUtf8(text)));
}

bool QtPrinter::EndPage() {
    // A page without lines still counts: Start followed by two EndPage calls gives two pages.
    BeginPendingPage();
    page_open_ = false;
    return true;
}

bool QtPrinter::Finish() { return painter_.end(); }

void QtPrinter::Abandon() {
    printer_.abort();
    painter_.end();
    if (!pdf_path_.empty()) {
        std::error_code error;
        // With an error code, remove() does not throw when the file is missing or cannot be
        // deleted.
        std::filesystem::remove(pdf_path_, error);
    }
}

}  // namespace platform
