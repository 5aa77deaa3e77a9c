/*
 * Turns condition codes into price shares and reads such shares from text, with a preset for each
 * code.
 */
#include "stamps/condition_weights.h"
#include "stamps/entry_checks.h"

namespace {

// In the order of the codes: **, *, (*), o, Brief, Briefstück, FDC, ETB, Ganzsache.
constexpr std::array<int, kConditionCodes> kPresetShares = {100, 60, 30, 50, 70, 40, 80, 60, 50};

}  // namespace

double ConditionWeights::ShareOf(const char* erhaltung) const {
    const char code = erhaltung[0];
    if (!IsConditionCode(code)) return 1.0;
    // A share of 60 gives 0.6.
    return percent[static_cast<size_t>(code - '0')] / 100.0;
}

ConditionWeights DefaultConditionWeights() { return ConditionWeights{kPresetShares}; }

std::optional<int> ParseConditionShare(std::string_view text) {
    // Three digits cannot exceed 999, so the sum below cannot overflow; "007" gives 7, but "0007"
    // is refused for its length.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int share = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        share = share * 10 + (c - '0');
    }
    if (share > kLargestConditionShare) return std::nullopt;
    return share;
}
