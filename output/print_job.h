// One printout on the default printer: the document started under the abort
// dialog, its pages printed by a body, the document ended. Every failure is
// shown; a printout that did not go out whole is never told as printed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "output/print_page.h"
#include "platform/types.h"

// What a printout prints.
class PrintBody {
public:
    virtual ~PrintBody() = default;
    // Prints every page; false when a page feed failed or the user cancelled.
    virtual bool Print(WindowHandle dialog, PrintPage& page) = 0;
    // Whether the body printed all it had to; one that did not is not put
    // out, and says so itself.
    virtual bool Complete() const { return true; }
    virtual void TellIncomplete(WindowHandle) const {}
};

// Lines of text, one after the other, under the page header and `columns`
// (their heading and rule) on every page.
class PrintedTextBody : public PrintBody {
public:
    PrintedTextBody(PrintedLines columns, std::vector<std::string> lines)
        : columns_(std::move(columns)), lines_(std::move(lines)) {}
    bool Print(WindowHandle dialog, PrintPage& page) override;

private:
    PrintedLines columns_;
    std::vector<std::string> lines_;
};

// Prints `body` on the profile's default printer; `dialog` owns the boxes
// and the abort dialog and is disabled while the pages go out. True when
// the whole document went out; `destination` then says where, as the user
// is told it ("Drucker ...", "PDF-Datei ...").
bool PrintOnDefaultPrinter(WindowHandle dialog, PrintBody& body, std::string& destination);
