// ValueReport: the totals of the open collection in an information box,
// shown only when the walk read as many entries as the collection holds.
#include <cstdint>
#include <cstdio>

#include "engine/db.h"
#include "records/record_commands.h"
#include "records/record_steps.h"
#include "stamps/value_totals.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

void ShowTotals(WindowHandle owner, ReportKind kind, const ValueTotals& totals) {
    // Room for three values of the largest magnitude a double has.
    char message[1280] = "";
    const long quantity = static_cast<long>(totals.quantity);
    switch (kind) {
        case ReportKind::kAllValues:
            std::snprintf(message, sizeof message, texts::kReportAllValues, totals.catalogue, totals.purchase,
                          totals.sale, quantity, totals.entries);
            break;
        case ReportKind::kCatalogueValue:
            std::snprintf(message, sizeof message, texts::kReportCatalogueValue, totals.catalogue, quantity);
            break;
        case ReportKind::kPurchaseValue:
            std::snprintf(message, sizeof message, texts::kReportPurchaseValue, totals.purchase, quantity);
            break;
        case ReportKind::kSaleValue:
            std::snprintf(message, sizeof message, texts::kReportSaleValue, totals.sale, quantity);
            break;
    }
    ShowInformationBox(owner, message, texts::kCaptionInfoReport);
}

// The failures of a run, in the order the walk met them.
void ShowFailures(WindowHandle owner, const ValueReportRun& run) {
    if (run.rewind != kDbOk) ShowRewindFailure(owner);
    if (run.fields != kDbOk) ShowEngineError(owner, run.fields);
    if (run.last_entry != kDbOk) ShowEngineError(owner, run.last_entry);
}

}  // namespace

void ValueReport(WindowHandle owner, ReportKind kind) {
    LongRunCursor busy(owner);
    const ValueReportRun run = SumValues(Program().collection, kind, Program().entry);
    if (run.count != kDbOk) {
        ShowEngineError(owner, run.count);
        return;
    }
    ShowFailures(owner, run);
    busy.Finish();
    if (!run.totals.Complete()) {
        char message[256];
        std::snprintf(message, sizeof message, texts::kReportIncomplete, run.totals.entries, run.totals.held);
        ShowErrorBox(owner, message, texts::kCaptionFileError);
        return;
    }
    ShowTotals(owner, kind, run.totals);
}
