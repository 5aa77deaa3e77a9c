// The figures of the chart of a collection: its entries and market value
// per condition, and its market value per band of catalogue numbers (the
// range from the lowest to the highest number split into ten bands).
#pragma once

#include <array>
#include <cstdint>

#include "engine/db.h"
#include "stamps/condition_weights.h"
#include "stamps/stamp_collection.h"

inline constexpr int kNumberBands = 10;
// The conditions 0 to 8, and the entries without a condition code.
inline constexpr int kOverviewConditions = kConditionCodes + 1;

struct ConditionFigures {
    long entries = 0;
    double value = 0;  // market value: Katalogpreis x Menge x the condition's share
};

// The bands of the catalogue numbers from `lowest` to `highest`: each as
// wide as a tenth of the range, rounded up, so that a small range has fewer
// bands than ten.
struct NumberBands {
    uint32_t lowest = 0;
    uint32_t highest = 0;
    uint32_t width = 1;
    int count = 0;

    static NumberBands Over(uint32_t lowest, uint32_t highest);
    int BandOf(uint32_t number) const { return static_cast<int>((number - lowest) / width); }
    uint32_t First(int band) const { return lowest + static_cast<uint32_t>(band) * width; }
    // The last band ends at the highest number.
    uint32_t Last(int band) const {
        const uint64_t last = uint64_t{First(band)} + width - 1;
        return last < highest ? static_cast<uint32_t>(last) : highest;
    }
};

struct CollectionOverview {
    std::array<ConditionFigures, kOverviewConditions> conditions{};
    NumberBands bands;
    std::array<double, kNumberBands> band_values{};
    long entries = 0;
};

struct OverviewRun {
    CollectionOverview overview;
    EngineStatus failure = kDbOk;  // what ended the walk early; the figures are then not shown
};

// One walk over the collection in catalogue-number order.
OverviewRun OverviewOf(StampCollection& collection, const ConditionWeights& weights);
