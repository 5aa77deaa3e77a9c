// One line of the table view for the entry in the current entry.
#pragma once

#include <string>

// The columns are separated by tabs, which the list box expands to its tab
// stops. The number columns (Menge, the three prices) stand right-aligned
// behind a pad of blanks that widens them for a proportional font. A tab
// inside a field would break the columns and shows as a blank.
std::string StampTableLine();
