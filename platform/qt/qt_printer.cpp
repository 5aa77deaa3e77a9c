#include "platform/qt/qt_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFontMetrics>
#include <QPrinterInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/codepages.h"
#include "platform/printing.h"

namespace platform {

namespace {

// Setting bit 0x20 turns a capital letter into its small one: 'P' is 0x50 and becomes 0x70, 'p'.
bool IsPdfDriver(std::string_view driver) {
    return driver.size() == 3 && (driver[0] | 0x20) == 'p' && (driver[1] | 0x20) == 'd' &&
           (driver[2] | 0x20) == 'f';
}

constexpr int kDotsPerInch = 300;
constexpr mode_t kNewFileMode = 0666;

// A PDF ends with "startxref", the offset of its cross-reference table and
// the end-of-file marker, a line end at most after it. Whole means: the
// marker is there and the offset names the table, so that no part of the
// file before it went missing.
bool PdfWhole(int descriptor, off_t size) {
    constexpr off_t kTailBytes = 64;
    char tail[kTailBytes + 1] = {};
    const off_t from = std::max<off_t>(size - kTailBytes, 0);
    const ssize_t got = pread(descriptor, tail, static_cast<size_t>(size - from), from);
    if (got != size - from) return false;
    std::string_view text(tail, static_cast<size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    const size_t start = text.rfind("startxref");
    if (!text.ends_with("%%EOF") || start == std::string_view::npos) return false;
    const long long table = std::strtoll(tail + start + sizeof "startxref" - 1, nullptr, 10);
    char marker[4] = {};
    return table > 0 && table < size && pread(descriptor, marker, sizeof marker, table) == sizeof marker &&
           std::string_view(marker, sizeof marker) == "xref";
}

// Why the PDF at `path` is not whole and safely on the disk; 0 when it is.
// The PDF writer keeps its write errors to itself: a file that is not whole
// on a file system without room left was cut short by the full disk.
int PdfFailure(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY);
    if (descriptor < 0) return errno;
    struct stat written {};
    struct statvfs room {};
    int failure = 0;
    if (fstat(descriptor, &written) != 0) {
        failure = errno;
    } else if (!PdfWhole(descriptor, written.st_size)) {
        failure = fstatvfs(descriptor, &room) == 0 && room.f_bavail == 0 ? ENOSPC : kPrintOutputIncomplete;
    } else if (fsync(descriptor) != 0) {
        failure = errno;
    }
    close(descriptor);
    return failure;
}

}  // namespace

QtPrinter::QtPrinter() : printer_(QPrinter::HighResolution), font_("DejaVu Sans Mono", 10) {
    font_.setStyleHint(QFont::Monospace);
    // Positions count from the paper's edge, not from the printable area's.
    printer_.setFullPage(true);
    // Device units of a 300-dpi printer, in which the program places its lines.
    printer_.setResolution(kDotsPerInch);
}

std::unique_ptr<QtPrinter> QtPrinter::Open(std::string_view driver, std::string_view device,
                                           std::string_view port) {
    std::unique_ptr<QtPrinter> printer(new QtPrinter());
    if (IsPdfDriver(driver)) {
        if (port.empty()) return nullptr;
        printer->pdf_path_ = std::string(port);
        printer->printer_.setOutputFormat(QPrinter::PdfFormat);
        return printer;
    }
    const QString name = QString::fromUtf8(codepage::Cp1252ToUtf8(device));
    if (QPrinterInfo::printerInfo(name).isNull()) return nullptr;
    printer->printer_.setPrinterName(name);
    return printer;
}

std::string QtPrinter::DefaultName() {
    return codepage::Utf8ToCp1252(QPrinterInfo::defaultPrinterName().toStdString());
}

TextMetrics QtPrinter::Metrics() {
    // Measured for the printer, not the screen: at 300 dpi a 10-point font is about 42 units high.
    const QFontMetrics metrics(font_, &printer_);
    return TextMetrics{metrics.height(), metrics.leading(), metrics.averageCharWidth()};
}

int QtPrinter::PageHeight() { return printer_.pageLayout().fullRectPixels(printer_.resolution()).height(); }

bool QtPrinter::Start(std::string_view document) {
    printer_.setDocName(QString::fromUtf8(codepage::Cp1252ToUtf8(document)));
    if (!pdf_path_.empty() && !StartPdf()) return false;
    if (!painter_.begin(&printer_)) {
        RemoveTemporaryPdf();
        return false;
    }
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
    painter_.drawText(x, y + QFontMetrics(font_, &printer_).ascent(),
                      QString::fromUtf8(codepage::Cp1252ToUtf8(text)));
}

bool QtPrinter::EndPage() {
    // A page without lines still counts: Start followed by two EndPage calls gives two pages.
    BeginPendingPage();
    page_open_ = false;
    return true;
}

bool QtPrinter::Finish() {
    const bool ended = painter_.end();
    if (pdf_path_.empty()) return ended;
    if (!ended) {
        failure_ = kPrintOutputIncomplete;
        RemoveTemporaryPdf();
        return false;
    }
    return CommitPdf();
}

void QtPrinter::Abandon() {
    printer_.abort();
    painter_.end();
    RemoveTemporaryPdf();
}

bool QtPrinter::StartPdf() {
    std::string name = pdf_path_ + ".XXXXXX";
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
        failure_ = errno;
        return false;
    }
    temporary_pdf_ = name;
    // The new file gets the permissions of the one it replaces, or those a
    // newly created file gets.
    struct stat previous {};
    if (stat(pdf_path_.c_str(), &previous) == 0) {
        fchmod(descriptor, previous.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor, kNewFileMode & ~mask);
    }
    close(descriptor);
    printer_.setOutputFileName(QString::fromStdString(temporary_pdf_));
    return true;
}

bool QtPrinter::CommitPdf() {
    failure_ = PdfFailure(temporary_pdf_);
    if (failure_ == 0 && std::rename(temporary_pdf_.c_str(), pdf_path_.c_str()) != 0) failure_ = errno;
    if (failure_ != 0) {
        RemoveTemporaryPdf();
        return false;
    }
    temporary_pdf_.clear();
    return true;
}

void QtPrinter::RemoveTemporaryPdf() {
    if (temporary_pdf_.empty()) return;
    unlink(temporary_pdf_.c_str());
    temporary_pdf_.clear();
}

}  // namespace platform
