// ValueReport: one walk over all entries in catalogue-number order that
// sums the prices weighted by quantity. The totals are shown only when the
// walk read as many entries as the collection holds.
#include <cstdint>
#include <cstdio>

#include "engine/db.h"
#include "records/record_commands.h"
#include "records/record_steps.h"
#include "shell/long_run_cursor.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"
#include "shell/texts.h"
#include "stamps/entry_checks.h"
#include "stamps/number_texts.h"
#include "stamps/stamp_dictionary.h"

namespace {

struct ReportTotals {
    double catalogue = 0;
    double purchase = 0;
    double sale = 0;
    // 64 bits: the Menge texts of a large collection can sum past a long of
    // 32 bits, and a sum that wrapped would be shown as if it were right.
    int64_t quantity = 0;
    long entries = 0;
};

// Whether a report of `kind` sums the value `value` (one of the single kinds).
bool Sums(ReportKind kind, ReportKind value) { return kind == ReportKind::kAllValues || kind == value; }

void AddCurrentEntry(ReportKind kind, ReportTotals& totals) {
    const long menge = QuantityValue(Program().entry.menge);
    if (Sums(kind, ReportKind::kCatalogueValue))
        totals.catalogue += PriceValue(Program().entry.katalogpreis) * static_cast<double>(menge);
    if (Sums(kind, ReportKind::kPurchaseValue))
        totals.purchase += PriceValue(Program().entry.einkaufspreis) * static_cast<double>(menge);
    if (Sums(kind, ReportKind::kSaleValue))
        totals.sale += PriceValue(Program().entry.verkaufspreis) * static_cast<double>(menge);
    totals.quantity += menge;
    ++totals.entries;
}

// Reads the texts the kind sums into the current entry; a text that cannot be
// read counts as empty.  Returns the first failure.
EngineStatus LoadSummedTexts(ReportKind kind) {
    EngineStatus failure = kDbOk;
    const auto load = [&failure](uint16_t id, char* text) {
        const EngineStatus status = GetText(id, text);
        if (status == kDbOk) return;
        text[0] = '\0';
        if (failure == kDbOk) failure = status;
    };
    load(field::kMenge, Program().entry.menge);
    if (Sums(kind, ReportKind::kCatalogueValue)) load(field::kKatalogpreis, Program().entry.katalogpreis);
    if (Sums(kind, ReportKind::kPurchaseValue)) load(field::kEinkaufspreis, Program().entry.einkaufspreis);
    if (Sums(kind, ReportKind::kSaleValue)) load(field::kVerkaufspreis, Program().entry.verkaufspreis);
    return failure;
}

// Steps the catalogue-number cursor from before the first entry to the
// last.  Only the summed texts are read per entry, which gives the same
// totals as loading them all; the last entry is loaded whole at the end,
// so that afterwards the current record and the current entry holds it.
void SumAllEntries(WindowHandle owner, ReportKind kind, ReportTotals& totals) {
    if (!RewindRecords(owner)) return;
    while (StepRecord(owner, 1, false)) {
        const EngineStatus failure = LoadSummedTexts(kind);
        if (failure != kDbOk) ShowEngineError(owner, failure);
        AddCurrentEntry(kind, totals);
    }
    if (totals.entries == 0) return;
    Program().entry.Clear();
    LoadRecordTexts(owner);
}

void ShowTotals(WindowHandle owner, ReportKind kind, const ReportTotals& totals) {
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

}  // namespace

void ValueReport(WindowHandle owner, ReportKind kind) {
    ReportTotals totals;
    long held = 0;
    LongRunCursor busy(owner);
    if (!ReadRecordCount(owner, held)) return;
    SumAllEntries(owner, kind, totals);
    busy.Finish();
    if (totals.entries < held) {
        char message[256];
        std::snprintf(message, sizeof message, texts::kReportIncomplete, totals.entries, held);
        ShowErrorBox(owner, message, texts::kCaptionFileError);
        return;
    }
    ShowTotals(owner, kind, totals);
}
