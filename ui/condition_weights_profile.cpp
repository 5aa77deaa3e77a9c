/*
 * Moves the condition weights between memory and text entries in the profile; reading lays each
 * share that parses over the defaults, and writing stores each one as decimal text.
 */
#include "ui/condition_weights_profile.h"

#include <string>

#include "platform/profile.h"

namespace {

constexpr const char* kSection = "Bewertung";

// Reader and writer both build names here, so changing the form would leave stored entries
// unfound.
std::string EntryName(int code) { return "Erhaltung" + std::to_string(code); }

}  // namespace

ConditionWeights ProfileConditionWeights() {
    ConditionWeights weights = DefaultConditionWeights();
    for (int code = 0; code < kConditionCodes; ++code) {
        const std::optional<int> share =
            ParseConditionShare(ProfileString(kSection, EntryName(code).c_str(), ""));
        if (share) weights.percent[static_cast<size_t>(code)] = *share;
    }
    return weights;
}

bool WriteProfileConditionWeights(const ConditionWeights& weights) {
    for (int code = 0; code < kConditionCodes; ++code) {
        const std::string value = std::to_string(weights.percent[static_cast<size_t>(code)]);
        // Stops at the first failure; the codes after it are not tried.
        if (!WriteProfileString(kSection, EntryName(code).c_str(), value.c_str())) return false;
    }
    return true;
}
