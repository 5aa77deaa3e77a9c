// The German forms of the numbers the program shows: amounts with a decimal
// comma and two decimals, totals with their thousands grouped by points.
// Records keep their prices as the entry dialogs store them (digits and a
// point), which other copies of the program read; only what is shown is
// German.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A stored price as it is shown: "12.5" gives "12,50", ".00" "0,00",
// "2.675" "2,68". An empty text stays empty (numbering and filter lists
// leave prices empty); a text that is no plain decimal number, as a damaged
// or foreign file may hold, is shown as it is stored, so that nothing is
// hidden.
std::string PriceDisplay(std::string_view stored);
// A total: two decimals, a decimal comma and grouped thousands ("1.234,50",
// "-0,50").
std::string TotalAmount(double value);
// A count or a total quantity with grouped thousands ("12.345").
std::string GroupedCount(int64_t value);
