// Automatic numbering: one entry for every catalogue number of a range and
// every chosen condition, all other fields empty.
#pragma once

#include <array>

#include "engine/db.h"
#include "stamps/entry_checks.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_entry.h"

using ChosenConditions = std::array<bool, kConditionCodes>;

// What a run left in the collection.  A run stops at the first entry that
// cannot be stored, so `created` is exactly what the collection gained.
struct NumberingRun {
    long created = 0;
    EngineStatus failure = kDbOk;  // why it stopped; kDbOk when it ran through
    long failed_number = 0;
    int failed_condition = 0;
};

// Stores the entries for von to bis with each chosen condition, in that
// order, through `entry`, which holds the last one tried afterwards.
NumberingRun NumberEntries(StampCollection& collection, long von, long bis, const ChosenConditions& chosen,
                           StampEntry& entry);
