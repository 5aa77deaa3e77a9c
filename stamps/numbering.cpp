/*
 * Runs through the range and, within each number, through the chosen condition codes, storing one
 * entry per pair. The entry is cleared once; afterwards only its number and condition change.
 */
#include "stamps/numbering.h"

#include <charconv>
#include <cstring>

#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"

NumberingRun NumberEntries(StampCollection& collection, long von, long bis, const ChosenConditions& chosen,
                           StampEntry& entry) {
    NumberingRun run;
    entry.Clear();
    std::memcpy(entry.bild, NoPictureMarker, sizeof NoPictureMarker);
    for (long number = von; number <= bis; ++number) {
        *std::to_chars(entry.katalognummer, entry.katalognummer + sizeof entry.katalognummer - 1, number)
             .ptr = '\0';
        for (int digit = 0; digit < kConditionCodes; ++digit) {
            // With 5 to 6 and codes 0 and 2 chosen, the order is 5/'0', 5/'2', 6/'0', 6/'2', and
            // created ends at 4.
            if (!chosen[static_cast<size_t>(digit)]) continue;
            entry.erhaltung[0] = static_cast<char>('0' + digit);
            entry.erhaltung[1] = '\0';
            run.failure = InsertEntry(collection, entry);
            if (run.failure != kDbOk) {
                run.failed_number = number;
                run.failed_condition = digit;
                return run;
            }
            ++run.created;
        }
    }
    return run;
}
