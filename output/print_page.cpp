/*
 * Keeps the print position as a line number and turns it into device coordinates only when text is
 * drawn. The caller prints the header when one is due, then a record, then asks for the page
 * check; ending a page moves back to the top and makes the header due again. Header lines count
 * against the page like the others.
 */
#include "output/print_page.h"

#include <algorithm>

#include "common/format_text.h"
#include "platform/graphics.h"
#include "platform/printing.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// 15 mm in tenths of a millimetre, and an inch in them.
constexpr int kMarginTenths = 150;
constexpr int kInchTenths = 254;

}  // namespace

PrintPage::PrintPage(DrawContext printer) : printer_(printer) {
    const TextMetrics metrics = CurrentTextMetrics(printer);
    // A printer that reports no line height would make every division fail.
    line_height_ = std::max(metrics.height + metrics.external_leading, 1);
    // Rounded up so that the margin is never short of 15 mm: at 300 dots per inch, 177.2 becomes
    // 178.
    margin_ = (PrinterDotsPerInch(printer) * kMarginTenths + kInchTenths - 1) / kInchTenths;
    lines_per_page_ = std::max((PageHeight(printer) - 2 * margin_) / line_height_, 1);
}

void PrintPage::Print(std::string_view text) {
    DrawTextAt(printer_, margin_, margin_ + line_ * line_height_, text.data(), static_cast<int>(text.size()));
    ++line_;
}

void PrintPage::PrintHeader(const PrintedLines& lines) {
    Print(FormatText(texts::kPrintPageHeader, Program().print_export_name.c_str(), page_));
    Print(lines.heading);
    Print(lines.underline);
    ++page_;
    header_due_ = false;
}

int PrintPage::EndThisPage() {
    line_ = 0;
    header_due_ = true;
    return EndPage(printer_);
}

int PrintPage::EndPageWhenFull() { return Fits(1) ? 1 : EndThisPage(); }

bool PrintPage::PrintLast(const PrintedLines& columns, const std::vector<std::string>& lines) {
    // With a header still due nothing stands on this page yet, so ending it would put out a blank
    // sheet.
    if (!header_due_ && !Fits(lines.size()) && EndThisPage() < 0) return false;
    if (header_due_) PrintHeader(columns);
    for (const std::string& text : lines) Print(text);
    return true;
}
