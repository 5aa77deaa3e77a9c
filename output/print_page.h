// Where the lines of a printout go: inside margins of 15 mm on every side,
// one below the other, a page header above the records of each page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "stamps/list_columns.h"

class PrintPage {
public:
    explicit PrintPage(DrawContext printer);

    // The page header ("Datei: ... Seite: n") with the columns' heading
    // and rule, on the first lines of a page.
    bool HeaderDue() const { return header_due_; }
    void PrintHeader(const PrintedLines& lines);
    void Print(std::string_view text);
    // The page check after each record: a full page is ended. The printer's
    // answer to the page's end, 1 when none was due.
    int EndPageWhenFull();
    // Puts `lines` on this page, or under the header of a new one when they
    // do not fit below what the page holds. False when ending the page failed.
    bool PrintLast(const PrintedLines& columns, const std::vector<std::string>& lines);

private:
    bool Fits(size_t lines) const { return line_ + static_cast<int>(lines) <= lines_per_page_; }
    int EndThisPage();

    DrawContext printer_;
    int margin_;
    int line_height_;
    int lines_per_page_;
    int line_ = 0;  // the next line, from 0 at the top margin
    long page_ = 1;
    bool header_due_ = true;
};
