// The value report: one walk over all entries in catalogue-number order
// that sums the prices weighted by quantity.
#pragma once

#include <cstdint>

#include "engine/db.h"
#include "stamps/condition_weights.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_entry.h"

// What a value report sums, in the order of the Report menu's items.
enum class ReportKind { kAllValues = 1, kCatalogueValue = 2, kPurchaseValue = 3, kSaleValue = 4 };

struct ValueTotals {
    double catalogue = 0;
    double market = 0;  // the catalogue value weighted by condition
    double purchase = 0;
    double sale = 0;
    // 64 bits: the Menge texts of a large collection can sum past a long of
    // 32 bits, and a sum that wrapped would be shown as if it were right.
    int64_t quantity = 0;
    long entries = 0;  // entries summed
    long held = 0;     // entries the collection holds
    // The walk ended on a record it could not read, or could not start.
    bool Complete() const { return entries >= held; }
};

// Adds the entry's values of `kind` (price times Menge), its Menge and one
// entry to the totals; the market value goes with the catalogue value.
void AddToTotals(ReportKind kind, const StampEntry& entry, const ConditionWeights& weights,
                 ValueTotals& totals);

struct ValueReportRun {
    ValueTotals totals;
    EngineStatus count = kDbOk;       // reading the record count; nothing else ran when it failed
    EngineStatus rewind = kDbOk;      // putting the cursor before the first entry
    EngineStatus fields = kDbOk;      // the first summed text that did not read (it counted empty)
    EngineStatus last_entry = kDbOk;  // loading the last entry whole
};

// Sums the values of `kind` over the collection.  Only the summed texts are
// read per entry, which gives the same totals as loading them all; the last
// entry is loaded whole at the end, so that afterwards the collection's
// Main() and `entry` hold it.
ValueReportRun SumValues(StampCollection& collection, ReportKind kind, const ConditionWeights& weights,
                         StampEntry& entry);
