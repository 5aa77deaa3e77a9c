// The dialog UEBERSICHT and its chart window. Each part is a title and a
// row per condition or band: the label, a bar as long as the row's share of
// the part's largest value, and the figures. Enter, Escape and the close
// box end it as "schließen".
#include "output/overview_dialog.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/format_text.h"
#include "output/overview_rows.h"
#include "output/print_job.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "resources/valuation_templates.h"
#include "stamps/collection_overview.h"
#include "ui/condition_weights_profile.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace overview_dialog;

namespace {

// The chart the dialog that runs shows, for the window system's calls into
// the dialog and its chart window.
const CollectionOverview* g_overview = nullptr;

// Pixels of the chart window.
constexpr int kLeft = 8;
constexpr int kRowHeight = 18;
constexpr int kBarLeft = 192;
constexpr int kBarLength = 200;
constexpr int kBarHeight = 12;
constexpr int kFiguresLeft = 400;
constexpr int kPartGap = 8;
constexpr Colour kPartColours[] = {RgbColour(0, 96, 192), RgbColour(0, 144, 72)};

void DrawText(DrawContext context, int x, int y, const std::string& text) {
    DrawTextAt(context, x, y, text.data(), static_cast<int>(text.size()));
}

void PaintChart(WindowHandle window) {
    const DrawContext context = BeginPainting(window);
    FillArea(context, ClientArea(window), WhiteStockBrush());
    if (g_overview != nullptr) {
        SetTextColour(context, RgbColour(0, 0, 0));
        SetBackgroundMode(context, BackgroundMode::kTransparent);
        int y = 4;
        size_t part_index = 0;
        for (const OverviewPart& part : OverviewParts(*g_overview)) {
            DrawText(context, kLeft, y, part.title);
            y += kRowHeight + 2;
            const Brush bar = MakeSolidBrush(kPartColours[part_index++ % 2]);
            for (const OverviewRow& row : part.rows) {
                DrawText(context, kLeft, y, row.label);
                const int length = static_cast<int>(std::lround(row.share * kBarLength));
                if (length > 0)
                    FillArea(context, Rect{kBarLeft, y + 2, kBarLeft + length, y + 2 + kBarHeight}, bar);
                DrawText(context, kFiguresLeft, y, row.figures);
                y += kRowHeight;
            }
            DeleteBrush(bar);
            y += kPartGap;
        }
    }
    EndPainting(window, context);
}

void PrintOverview(WindowHandle dialog) {
    Program().print_export_name = Program().collection.DataName();
    PrintedLines columns;
    columns.heading = texts::kOverviewHeading;
    columns.underline.assign(columns.heading.size(), '-');
    PrintedTextBody body(columns, OverviewPrintLines(*g_overview));
    std::string destination;
    if (PrintOnDefaultPrinter(dialog, body, destination))
        ShowInformationBox(dialog, FormatText(texts::kOverviewPrinted, destination.c_str()),
                           texts::kCaptionInformationFile);
    Program().print_export_name.clear();
}

}  // namespace

intptr_t UEBERSICHTPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgCreate:
            return 0;
        case kMsgPaint:
            PaintChart(window);
            return 0;
        default:
            return DefaultWindowProcedure(window, message, first, second);
    }
}

intptr_t UEBERSICHTDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            FocusControl(dialog, kClose);
            return 0;
        case kMsgCommand:
            if (first == kPrint) PrintOverview(dialog);
            if (first == kClose || first == static_cast<uintptr_t>(kCommandCancel)) EndModalDialog(dialog, 0);
            if (first == kHelp) RequestHelp(help_code::kOverview);
            return 1;
        default:
            return 0;
    }
}

void OverviewCommand(WindowHandle main_window) {
    OverviewRun run;
    {
        const LongRunCursor busy(main_window);
        run = OverviewOf(Program().collection, ProfileConditionWeights());
    }
    // A chart of part of the collection would look like the whole of it.
    if (run.failure != kDbOk) {
        ShowEngineError(main_window, run.failure);
        return;
    }
    g_overview = &run.overview;
    RunModalDialog(main_window, UEBERSICHT, UEBERSICHTDLG, 0);
    g_overview = nullptr;
}
