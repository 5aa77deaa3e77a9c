#include "output/print_footer.h"

#include "common/format_text.h"
#include "stamps/amount_texts.h"
#include "ui/texts.h"

namespace {

// Vorname and Nachname, as far as the owner data give them.
std::string OwnerName(const OwnerDataBlock& owner) {
    std::string name(OwnerText(owner.vorname));
    const std::string_view nachname = OwnerText(owner.nachname);
    if (!name.empty() && !nachname.empty()) name += ' ';
    name += nachname;
    return name;
}

}  // namespace

std::vector<std::string> PrintFooterLines(const ValueTotals& totals, const OwnerDataBlock& owner,
                                          const CalendarDate& day, size_t rule_width) {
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
