/*
 * Adds up the entries and market value of a collection per condition and per band of catalogue
 * numbers in one walk. The walk keeps a running value per number; once it ends, the lowest and
 * highest numbers fix the bands and those values are spread over them. A read failure ends the
 * walk early and is returned beside the sums reached so far.
 */
#include "stamps/collection_overview.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"
#include "stamps/number_texts.h"
#include "stamps/stamp_entry.h"

NumberBands NumberBands::Over(uint32_t lowest, uint32_t highest) {
    NumberBands bands;
    bands.lowest = lowest;
    bands.highest = highest;
    // Needs lowest <= highest. Counted in 64 bits, as the range 0 to UINT32_MAX holds 2^32
    // numbers.
    const uint64_t span = uint64_t{highest} - lowest + 1;
    // Numbers 1 to 25: span 25, width (25 + 9) / 10 = 3, count (25 + 2) / 3 = 9. Rounding the
    // width up keeps the count within kNumberBands.
    bands.width = static_cast<uint32_t>((span + kNumberBands - 1) / kNumberBands);
    bands.count = static_cast<int>((span + bands.width - 1) / bands.width);
    return bands;
}

namespace {

int ConditionIndex(const char* erhaltung) {
    const char code = erhaltung[0];
    return IsConditionCode(code) ? code - '0' : kConditionCodes;
}

}  // namespace

OverviewRun OverviewOf(StampCollection& collection, const ConditionWeights& weights) {
    OverviewRun run;
    CollectionOverview& overview = run.overview;
    // The value of each catalogue number: the bands are known only once the
    // lowest and the highest number have been read.
    std::vector<std::pair<uint32_t, double>> by_number;
    uint32_t lowest = UINT32_MAX, highest = 0;
    run.failure = RewindEntries(collection);
    StampEntry entry{};
    while (run.failure == kDbOk) {
        const EntryStep step = ReadNextEntry(collection, entry);
        if (step.result == StepResult::kEndOfFile) break;
        if (step.result == StepResult::kUnreadable) {
            run.failure = step.failure;
            break;
        }
        const auto number = static_cast<uint32_t>(std::strtoul(entry.katalognummer, nullptr, 10));
        const double value =
            WeightedPrice(weights, entry.erhaltung,
                          PriceValue(entry.katalogpreis) * static_cast<double>(QuantityValue(entry.menge)));
        ConditionFigures& condition =
            overview.conditions[static_cast<size_t>(ConditionIndex(entry.erhaltung))];
        ++condition.entries;
        condition.value += value;
        ++overview.entries;
        lowest = std::min(lowest, number);
        highest = std::max(highest, number);
        // Equal numbers follow each other in this order, so a repeat adds to the last pair.
        if (by_number.empty() || by_number.back().first != number) by_number.emplace_back(number, 0.0);
        by_number.back().second += value;
    }
    // Over must not see the starting extremes, UINT32_MAX and 0.
    if (by_number.empty()) return run;
    overview.bands = NumberBands::Over(lowest, highest);
    for (const auto& [number, value] : by_number)
        overview.band_values[static_cast<size_t>(overview.bands.BandOf(number))] += value;
    return run;
}
