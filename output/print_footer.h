// The last lines of a printout: a rule under the columns, the totals of the
// records printed (their number, the Menge, the three values and the
// market value) and the
// owner's name with the day of printing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"
#include "stamps/owner_data.h"
#include "stamps/value_totals.h"

std::vector<std::string> PrintFooterLines(const ValueTotals& totals, const OwnerDataBlock& owner,
                                          const CalendarDate& day, size_t rule_width);
