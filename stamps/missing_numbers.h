// The numbers of a catalogue-number range that a collection lacks, the
// numbers it holds more than once under one condition, and the search list
// made from the gaps.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/db.h"
#include "stamps/list_kind.h"
#include "stamps/numbering.h"
#include "stamps/stamp_collection.h"

// The widest range whose missing numbers are listed: they are held in memory.
constexpr uint32_t kMostMissingNumbers = 1000000;

struct MissingNumbers {
    std::vector<uint32_t> numbers;  // ascending
    EngineStatus failure = kDbOk;   // what cut the walk short; the list is then incomplete
};

// The numbers von to bis that no entry of the collection holds in one of
// the `held` conditions (an entry without a condition counts as held when
// every condition is chosen).  Walks the catalogue-number key over the
// range only.  A range wider than kMostMissingNumbers is refused with
// kDbIllegalParameter before anything is read.
MissingNumbers FindMissingNumbers(StampCollection& collection, uint32_t von, uint32_t bis,
                                  const ChosenConditions& held);

struct DoubleEntry {
    uint32_t number = 0;
    char condition = 0;  // the Erhaltung code, 0 for none
    long count = 0;      // entries of that number and condition, at least 2
};
struct Doubles {
    std::vector<DoubleEntry> entries;  // by number, then condition
    EngineStatus failure = kDbOk;
};
// The numbers von to bis held more than once under the same condition.
Doubles FindDoubles(StampCollection& collection, uint32_t von, uint32_t bis);

struct SearchListRun {
    long stored = 0;
    EngineStatus failure = kDbOk;
};
// Stores one entry per number into the open filter list `list`, with the
// condition `wanted` ('0' to '8', or 0 for any), as a filter list of `kind`
// carries its entries.
SearchListRun StoreSearchList(StampCollection& list, ListKind kind, const std::vector<uint32_t>& numbers,
                              char wanted);
