// What a catalogue price is worth in a stamp's condition: a share in
// percent for each condition code '0' to '8'. The market value
// ("Marktwert") of an entry is Katalogpreis x Menge x that share.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "stamps/entry_checks.h"

// A cover or a whole postal stationery may be worth more than the loose
// stamp the catalogue prices, so a share may exceed 100.
inline constexpr int kLargestConditionShare = 999;

struct ConditionWeights {
    // The share of condition code d ('0' + d).
    std::array<int, kConditionCodes> percent;

    // The share, as a fraction, of the condition whose code is the first
    // character of `erhaltung`; an entry without a condition code counts
    // at its full catalogue price.
    double ShareOf(const char* erhaltung) const;
    bool operator==(const ConditionWeights&) const = default;
};

// The presets: postfrisch counts fully, a hinged or ungummed stamp less,
// a used one about half; covers, pieces and first-day items by what they
// usually fetch against the loose stamp's price.
ConditionWeights DefaultConditionWeights();

// A share as it is typed or stored: digits only, 0 to kLargestConditionShare.
std::optional<int> ParseConditionShare(std::string_view text);

// The catalogue price `price` of one stamp in the condition `erhaltung`.
inline double WeightedPrice(const ConditionWeights& weights, const char* erhaltung, double price) {
    return price * weights.ShareOf(erhaltung);
}
