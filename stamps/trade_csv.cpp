/*
 * Turns a finished trade proposal into CSV text. TradeProposalCsv picks the dialect once and
 * passes it down, so separator, decimal sign and line end agree in all lines. The header, trade
 * lines, totals and balance go through AppendLine, and each supplies eight fields in the order of
 * kColumns.
 */
#include "stamps/trade_csv.h"

#include <cstdio>
#include <span>
#include <vector>

#include "stamps/csv_export.h"
#include "stamps/entry_checks.h"

namespace {

constexpr const char* kColumns[] = {"Richtung", "Katalognummer", "Kennung",      "Erhaltung",
                                    "gesucht",  "Menge",         "Katalogpreis", "Marktwert"};

std::string Amount(double value, char decimal) {
    // What rounds to nothing is no debt: never "-0,00".
    if (value > -0.005 && value < 0.005) value = 0;
    char text[64];
    // Two decimals, then the point is exchanged: 12.5 becomes "12,50" where the dialect's decimal
    // sign is a comma.
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string amount = text;
    for (char& c : amount)
        if (c == '.') c = decimal;
    return amount;
}

void AppendLine(std::string& file, std::span<const std::string> fields, const CsvDialect& dialect) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Separators stand only between fields, so an empty last field still keeps its column.
        if (i > 0) line += dialect.separator;
        AppendCp1252CsvField(line, fields[i], dialect.separator);
    }
    file += line;
    file += dialect.line_end;
}

void AppendSide(std::string& file, const char* direction, std::span<const TradeLine> side,
                const CsvDialect& dialect) {
    for (const TradeLine& line : side) {
        // The price stays the stored text with only its point exchanged; it is not rounded or
        // padded as the market value is.
        std::string price = line.katalogpreis;
        for (char& c : price)
            if (c == '.') c = dialect.decimal;
        const std::string fields[] = {direction,
                                      std::to_string(line.number),
                                      line.kennung,
                                      ErhaltungSymbol(line.offered),
                                      ErhaltungSymbol(line.wanted),
                                      std::to_string(line.quantity),
                                      price,
                                      Amount(line.value, dialect.decimal)};
        AppendLine(file, fields, dialect);
    }
}

void AppendTotal(std::string& file, const char* name, const TradeSideTotals& totals,
                 const CsvDialect& dialect) {
    // The empty texts hold the columns: the quantity lands sixth, under Menge, and the value
    // eighth, under Marktwert.
    const std::string fields[] = {
        name, "", "", "", "", std::to_string(totals.quantity), "", Amount(totals.value, dialect.decimal)};
    AppendLine(file, fields, dialect);
}

}  // namespace

std::string TradeProposalCsv(const TradeProposal& proposal, CsvForm form) {
    const CsvDialect dialect = DialectOf(form);
    std::string file(dialect.byte_order_mark ? kUtf8ByteOrderMark : std::string_view());
    AppendLine(file, std::vector<std::string>(std::begin(kColumns), std::end(kColumns)), dialect);
    AppendSide(file, "erhalten", proposal.get, dialect);
    AppendSide(file, "abgeben", proposal.give, dialect);
    AppendTotal(file, "Summe erhalten", TotalsOf(proposal.get), dialect);
    AppendTotal(file, "Summe abgeben", TotalsOf(proposal.give), dialect);
    // The balance comes from unrounded sums, so it can differ by a cent from the printed totals:
    // 10.004 and 5.006 print as 10.00 and 5.01, their balance as 5.00.
    const std::string balance[] = {"Saldo", "", "", "",
                                   "",      "", "", Amount(Balance(proposal), dialect.decimal)};
    AppendLine(file, balance, dialect);
    return file;
}
