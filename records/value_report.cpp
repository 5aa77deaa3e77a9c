// ValueReport: the totals of the open collection in an information box,
// shown only when the walk read as many entries as the collection holds.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/db.h"
#include "records/record_commands.h"
#include "records/record_steps.h"
#include "stamps/amount_texts.h"
#include "stamps/value_totals.h"
#include "ui/condition_weights_profile.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// Each c_str() points into a temporary string that lives until the end of the whole return
// statement, so the amounts are formatted inside the FormatText call. Kept in a pointer variable,
// such a result would dangle. The quantity is a named string because all four cases use it.
std::string TotalsText(ReportKind kind, const ValueTotals& totals) {
    const std::string quantity = GroupedCount(totals.quantity);
    switch (kind) {
        case ReportKind::kAllValues:
            return FormatText(
                texts::kReportAllValues, TotalAmount(totals.catalogue).c_str(),
                TotalAmount(totals.market).c_str(), TotalAmount(totals.purchase).c_str(),
                TotalAmount(totals.sale).c_str(), quantity.c_str(),
                FormatText(texts::kReportEntries.For(totals.entries), GroupedCount(totals.entries).c_str())
                    .c_str());
        // The catalogue report carries the market total as well; purchase and sale carry one
        // amount each.
        case ReportKind::kCatalogueValue:
            return FormatText(texts::kReportCatalogueValue, TotalAmount(totals.catalogue).c_str(),
                              TotalAmount(totals.market).c_str(), quantity.c_str());
        case ReportKind::kPurchaseValue:
            return FormatText(texts::kReportPurchaseValue, TotalAmount(totals.purchase).c_str(),
                              quantity.c_str());
        case ReportKind::kSaleValue:
            return FormatText(texts::kReportSaleValue, TotalAmount(totals.sale).c_str(), quantity.c_str());
    }
    // Reached only by a kind outside the four cases, which yields an empty text.
    return {};
}

// The failures of a run, in the order the walk met them.
void ShowFailures(WindowHandle owner, const ValueReportRun& run) {
    if (run.rewind != kDbOk) ShowRewindFailure(owner);
    if (run.fields != kDbOk) ShowEngineError(owner, run.fields);
    if (run.last_entry != kDbOk) ShowEngineError(owner, run.last_entry);
}

}  // namespace

// Sums the entries first, then decides which boxes appear. A failed count ends the report with its
// error alone. The other failures are shown but do not stop it, so Complete() decides whether the
// totals or the notice of an incomplete walk follows.
void ValueReport(WindowHandle owner, ReportKind kind) {
    LongRunCursor busy(owner);
    const ValueReportRun run =
        SumValues(Program().collection, kind, ProfileConditionWeights(), Program().entry);
    if (run.count != kDbOk) {
        ShowEngineError(owner, run.count);
        return;
    }
    ShowFailures(owner, run);
    busy.Finish();
    if (!run.totals.Complete()) {
        // The number held picks the wording; the numbers go in as read, then held, for example 118
        // and 120.
        ShowErrorBox(
            owner,
            FormatText(texts::kReportIncomplete.For(run.totals.held), run.totals.entries, run.totals.held),
            texts::kCaptionFileError);
        return;
    }
    ShowInformationBox(owner, TotalsText(kind, run.totals), texts::kCaptionInfoReport);
}
