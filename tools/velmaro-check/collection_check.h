// The read-only check of a collection pair and its report in plain German.
#pragma once

#include <ostream>
#include <string>

// "1 Datensatz", "2 Datensätze".
std::string RecordCountText(size_t count);

enum class CheckResult { Consistent, Damaged, InUse, Unreadable };

// Opens the pair read-only, runs the engine's integrity checks and writes
// what it found to `out`.  Nothing is written to either file.
CheckResult CheckCollection(const std::string& dataPath, const std::string& indexPath, std::ostream& out);
