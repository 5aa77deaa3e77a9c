/*
 * Formats totals that were summed elsewhere into the closing lines of a list, without printing
 * them. The result has five lines with or without an owner's name, and the caller needs their
 * number to decide whether they still fit on the page.
 */
#include "output/print_footer.h"

#include "common/format_text.h"
#include "stamps/amount_texts.h"
#include "ui/texts.h"

std::vector<std::string> PrintFooterLines(const ValueTotals& totals, const OwnerDataBlock& owner,
                                          const CalendarDate& day, size_t rule_width) {
    // An empty name selects the format that has the date alone.
    const std::string name = OwnerName(owner);
    return {
        std::string(rule_width, '-'),
        FormatText(texts::kPrintTotalsCount.For(totals.entries), GroupedCount(totals.entries).c_str(),
                   GroupedCount(totals.quantity).c_str()),
        FormatText(texts::kPrintTotalsCatalogue, TotalAmount(totals.catalogue).c_str(),
                   TotalAmount(totals.market).c_str()),
        FormatText(texts::kPrintTotalsPrices, TotalAmount(totals.purchase).c_str(),
                   TotalAmount(totals.sale).c_str()),
        name.empty() ? FormatText(texts::kPrintDate, day.day, day.month, day.year)
                     : FormatText(texts::kPrintOwnerAndDate, name.c_str(), day.day, day.month, day.year),
    };
}
