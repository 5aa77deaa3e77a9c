/*
 * Sums a collection's prices times quantity, reading per entry just the texts the chosen kind
 * needs. SumValues counts the entries, rewinds the cursor and steps forward; at each record
 * LoadSummedTexts fills the caller's entry and AddToTotals adds it to the totals. The caller's
 * entry is working space during the walk, so SumValues clears it afterwards and loads the last
 * record into it whole.
 */
#include "stamps/value_totals.h"

#include "stamps/entry_steps.h"
#include "stamps/number_texts.h"
#include "stamps/stamp_dictionary.h"

namespace {

// Whether a report of `kind` sums the value `value` (one of the single kinds).
bool Sums(ReportKind kind, ReportKind value) { return kind == ReportKind::kAllValues || kind == value; }

}  // namespace

void AddToTotals(ReportKind kind, const StampEntry& entry, const ConditionWeights& weights,
                 ValueTotals& totals) {
    const long menge = QuantityValue(entry.menge);
    if (Sums(kind, ReportKind::kCatalogueValue)) {
        // Price times quantity is weighted as a whole: at 2.00 and a menge of 3, catalogue grows
        // by 6.00 and market by the weighted price of 6.00.
        const double value = PriceValue(entry.katalogpreis) * static_cast<double>(menge);
        totals.catalogue += value;
        totals.market += WeightedPrice(weights, entry.erhaltung, value);
    }
    if (Sums(kind, ReportKind::kPurchaseValue))
        totals.purchase += PriceValue(entry.einkaufspreis) * static_cast<double>(menge);
    if (Sums(kind, ReportKind::kSaleValue))
        totals.sale += PriceValue(entry.verkaufspreis) * static_cast<double>(menge);
    totals.quantity += menge;
    ++totals.entries;
}

namespace {

// Reads the texts the kind sums into `entry`; a text that cannot be read
// counts as empty.  Returns the first failure.
EngineStatus LoadSummedTexts(StampCollection& collection, ReportKind kind, StampEntry& entry) {
    EngineStatus failure = kDbOk;
    const auto load = [&](uint16_t id, char* text) {
        const EngineStatus status = GetEntryText(collection.Handle(), collection.Main(), id, text);
        if (status == kDbOk) return;
        // The entry is reused from record to record; without emptying the text, the price of an
        // earlier stamp would be summed again.
        text[0] = '\0';
        if (failure == kDbOk) failure = status;
    };
    load(field::kMenge, entry.menge);
    if (Sums(kind, ReportKind::kCatalogueValue)) {
        load(field::kKatalogpreis, entry.katalogpreis);
        load(field::kErhaltung, entry.erhaltung);
    }
    if (Sums(kind, ReportKind::kPurchaseValue)) load(field::kEinkaufspreis, entry.einkaufspreis);
    if (Sums(kind, ReportKind::kSaleValue)) load(field::kVerkaufspreis, entry.verkaufspreis);
    return failure;
}

}  // namespace

ValueReportRun SumValues(StampCollection& collection, ReportKind kind, const ConditionWeights& weights,
                         StampEntry& entry) {
    ValueReportRun run;
    run.count = CountEntries(collection, run.totals.held);
    if (run.count != kDbOk) return run;
    run.rewind = RewindEntries(collection);
    if (run.rewind != kDbOk) return run;
    // A record that cannot be read ends the walk just like the last one; entries staying below
    // held then tells the two apart.
    while (StepEntries(collection, 1).result == StepResult::kRead) {
        const EngineStatus failure = LoadSummedTexts(collection, kind, entry);
        if (run.fields == kDbOk) run.fields = failure;
        AddToTotals(kind, entry, weights, run.totals);
    }
    if (run.totals.entries == 0) return run;
    entry.Clear();
    run.last_entry = LoadEntry(collection.Handle(), collection.Main(), entry);
    return run;
}
