// The scripted backend's printer: every escape and line becomes a
// transcript line ("print start", "print line PAGE X Y", "print newframe",
// "print end", "print abort").
#pragma once

#include "platform/core/host.h"
#include "platform/scripted/scripted_host.h"

namespace platform {

class RecordingPrinter : public PrintTarget {
public:
    RecordingPrinter(ScriptedHost& host, const ScriptedPrinterSize& size) : host_(host), size_(size) {}
    TextMetrics Metrics() override;
    int PageHeight() override { return size_.page_height; }
    int DotsPerInch() override { return size_.dots_per_inch; }
    bool Start(std::string_view document) override;
    void Line(int x, int y, std::string_view text) override;
    bool EndPage() override;
    bool Finish() override;
    void Abandon() override;

private:
    ScriptedHost& host_;
    ScriptedPrinterSize size_;
    int page_ = 1;
};

}  // namespace platform
