// The condition weights in the profile: section [Bewertung], one entry per
// condition code, "Erhaltung0" to "Erhaltung8", each a share in percent.
#pragma once

#include "stamps/condition_weights.h"

// The weights the profile holds; a missing or unreadable entry gives that
// code's preset.
ConditionWeights ProfileConditionWeights();
// False when the profile could not be written (entries written before the
// failure stay).
bool WriteProfileConditionWeights(const ConditionWeights& weights);
