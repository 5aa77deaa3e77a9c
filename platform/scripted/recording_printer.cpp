/*
 * Turns each step of a print job into one transcript line of the host and reports success every
 * time; page numbers start at 1 and advance with EndPage.
 */
#include "platform/scripted/recording_printer.h"

#include "common/codepages.h"
#include "platform/scripted/quoting.h"

namespace platform {

TextMetrics RecordingPrinter::Metrics() {
    // The first two values add up to the line height: a height of 50 with a leading of 10 gives
    // 40, 10 and 25.
    return TextMetrics{size_.line_height - size_.external_leading, size_.external_leading,
                       size_.line_height / 2};
}

bool RecordingPrinter::Start(std::string_view document) {
    host_.Record("print start " + Quote(codepage::Cp1252ToUtf8(document)));
    return true;
}

void RecordingPrinter::Line(int x, int y, std::string_view text) {
    host_.Record("print line " + std::to_string(page_) + " " + std::to_string(x) + " " + std::to_string(y) +
                 " " + Quote(codepage::Cp1252ToUtf8(text)));
}

bool RecordingPrinter::EndPage() {
    host_.Record("print newframe");
    ++page_;
    return true;
}

bool RecordingPrinter::Finish() {
    host_.Record("print end");
    return true;
}

void RecordingPrinter::Abandon() { host_.Record("print abort"); }

}  // namespace platform
