/*
 * Answers which numbers of a range are missing or held repeatedly, and stores a list of wanted
 * numbers. Both questions share one walk over the catalogue-number key, which hands each entry's
 * number and condition to a callback. They need no sorting, since they rely on numbers arriving in
 * ascending order with equal ones together. The walk uses the collection's cursor and its Main()
 * buffer, so a callback must not move either.
 */
#include "stamps/missing_numbers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"
#include "stamps/stamp_dictionary.h"

namespace {

struct KeyedEntry {
    uint32_t number = 0;
    char condition = 0;
};

EngineStatus ReadKeyedEntry(StampCollection& collection, KeyedEntry& entry) {
    RecordBuffer value{0, &entry.number, sizeof entry.number, 0, 0};
    EngineStatus status = DbGetField(collection.Handle(), field::kKatalognummer, &collection.Main(), &value);
    // Zeroed first, so that an entry whose condition is not read reports 0, the value for no
    // condition.
    char erhaltung[4] = {};
    if (status == kDbOk)
        status = GetEntryText(collection.Handle(), collection.Main(), field::kErhaltung, erhaltung);
    entry.condition = erhaltung[0];
    return status;
}

// Calls `visit` for every entry whose number lies in von..bis, in key order;
// returns what ended the walk early, kDbOk at the range's end.
template <typename Visit>
EngineStatus WalkRange(StampCollection& collection, uint32_t von, uint32_t bis, Visit visit) {
    if (von > bis) return kDbOk;
    uint32_t start = von;
    RecordBuffer value{0, &start, sizeof start, 0, 0};
    RecordBuffer found{};
    EngineStatus status = DbFind(collection.Handle(), field::kKatalognummer, &found, &value);
    if (status == kDbNotFound) return kDbOk;
    // kDbWildcardNotFound is accepted because von itself need not exist; the walk then begins at
    // the next higher number.
    if (status != kDbOk && status != kDbWildcardNotFound) return status;
    // The cursor stands on the first entry at or after von: read it, then step on.
    for (int32_t step = 0;; step = 1) {
        status = DbStep(collection.Handle(), field::kKatalognummer, &collection.Main(), step);
        if (status == kDbNotFound) return kDbOk;
        if (status != kDbOk) return status;
        KeyedEntry entry;
        status = ReadKeyedEntry(collection, entry);
        if (status != kDbOk) return status;
        if (entry.number > bis) return kDbOk;
        visit(entry);
    }
}

bool CountsAsHeld(char condition, const ChosenConditions& held) {
    if (IsConditionCode(condition)) return held[static_cast<size_t>(condition - '0')];
    // An entry without a valid code could be in any condition, so it counts only when no condition
    // is left out.
    return std::all_of(held.begin(), held.end(), [](bool chosen) { return chosen; });
}

}  // namespace

MissingNumbers FindMissingNumbers(StampCollection& collection, uint32_t von, uint32_t bis,
                                  const ChosenConditions& held) {
    MissingNumbers result;
    // The difference is one less than the count of numbers: 1 to 1000000 gives 999999 and passes,
    // 1 to 1000001 is refused.
    if (von <= bis && uint64_t{bis} - von >= kMostMissingNumbers) {
        result.failure = kDbIllegalParameter;
        return result;
    }
    // Held in 64 bits because it runs one past the range: with bis at 4294967295 it must reach
    // 4294967296 to end the last loop, where 32 bits would wrap to 0. For 10 to 14 with 11 and 13
    // held, entry 11 adds 10 and sets 12, entry 13 adds 12 and sets 14, and the last loop adds 14.
    uint64_t next = von;  // the lowest number not yet known to be held or missing
    result.failure = WalkRange(collection, von, bis, [&](const KeyedEntry& entry) {
        // A second held entry of 11 finds next at 12 and is passed over, so repeated numbers do no
        // harm.
        if (!CountsAsHeld(entry.condition, held) || entry.number < next) return;
        for (; next < entry.number; ++next) result.numbers.push_back(static_cast<uint32_t>(next));
        next = uint64_t{entry.number} + 1;
    });
    // The tail is not filled in after a failure, as numbers the walk never reached would be
    // reported missing.
    if (result.failure != kDbOk) return result;
    for (; next <= bis; ++next) result.numbers.push_back(static_cast<uint32_t>(next));
    return result;
}

Doubles FindDoubles(StampCollection& collection, uint32_t von, uint32_t bis) {
    Doubles result;
    // The entries of one number follow each other in key order.
    uint32_t number = 0;
    // An ordered map, so that the conditions of one number come out sorted.
    std::map<char, long> counts;
    const auto flush = [&] {
        for (const auto& [condition, count] : counts)
            if (count > 1) result.entries.push_back(DoubleEntry{number, condition, count});
        counts.clear();
    };
    result.failure = WalkRange(collection, von, bis, [&](const KeyedEntry& entry) {
        if (entry.number != number) flush();
        number = entry.number;
        ++counts[entry.condition];
    });
    // The last number has no successor to trigger its flush, so it is written out here.
    flush();
    return result;
}

SearchListRun StoreSearchList(StampCollection& list, ListKind kind, const std::vector<uint32_t>& numbers,
                              char wanted) {
    SearchListRun run;
    StampEntry entry{};
    std::strcpy(entry.bild, NoPictureMarker);
    // With wanted 0 the text stays empty, as the entry starts zeroed.
    entry.erhaltung[0] = wanted;
    for (const uint32_t number : numbers) {
        *std::to_chars(entry.katalognummer, entry.katalognummer + sizeof entry.katalognummer - 1, number)
             .ptr = '\0';
        run.failure = InsertEntry(list, FilterListEntry(entry, kind));
        // Entries stored before the failure remain in the list, and stored tells how many.
        if (run.failure != kDbOk) return run;
        ++run.stored;
    }
    return run;
}
