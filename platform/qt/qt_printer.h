// Printing through QPrinter: a PDF file or a CUPS printer.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <memory>
#include <string>

#include "platform/core/host.h"

namespace platform {

class QtPrinter : public PrintTarget {
public:
    // Driver "PDF" (any letter case) writes a PDF to the path in `port`; any
    // other driver prints on the printer called `device`. Null when there is
    // no such printer.
    static std::unique_ptr<QtPrinter> Open(std::string_view driver, std::string_view device,
                                           std::string_view port);
    // The CUPS default printer's name (CP1252); empty when there is none.
    static std::string DefaultName();

    TextMetrics Metrics() override;
    int PageHeight() override;
    int DotsPerInch() override { return printer_.resolution(); }
    bool Start(std::string_view document) override;
    void Line(int x, int y, std::string_view text) override;
    bool EndPage() override;
    bool Finish() override;
    void Abandon() override;
    int FailureReason() const override { return failure_; }

private:
    QtPrinter();
    // A PDF is written under a temporary name beside its path and takes the
    // place of the previous one only once it is complete.
    bool StartPdf();
    bool CommitPdf();
    void RemoveTemporaryPdf();
    // A page is begun only when something goes on it or it is ended, so that
    // the last NEWFRAME does not leave an empty page behind.
    void BeginPendingPage();

    QPrinter printer_;
    QPainter painter_;
    QFont font_;
    std::string pdf_path_;
    std::string temporary_pdf_;
    bool page_open_ = false;
    int failure_ = 0;
};

}  // namespace platform
