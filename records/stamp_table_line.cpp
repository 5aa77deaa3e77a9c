/*
 * Builds the text of one list line from Program().entry, which the caller must have loaded
 * beforehand. Eight fields are joined by seven tabs, and their order has to match the list's
 * columns. Menge and the prices go through AppendNumberColumn, the prices after PriceDisplay has
 * formed them; the other fields are appended at their own length.
 */
#include "records/stamp_table_line.h"

#include <cstring>

#include "stamps/amount_texts.h"
#include "stamps/entry_checks.h"
#include "ui/program_state.h"

namespace {

constexpr size_t kMengeWidth = 7;
constexpr size_t kPriceWidth = 9;

void AppendText(std::string& line, const char* text) {
    for (const char* c = text; *c != '\0'; ++c) line += *c == '\t' ? ' ' : *c;
}

// The pad holds width - length blanks for a text of 1 to `width`
// characters and none otherwise; the text then stands right-aligned in
// `width` characters (a longer one whole).
void AppendNumberColumn(std::string& line, const std::string& text, size_t width) {
    const size_t length = text.size();
    if (length < width) {
        const size_t alignment = width - length;
        const size_t pad = length == 0 ? 0 : alignment;
        // Two blanks stand in for each missing character: "250" at width 7 gets 4 + 4 blanks, 11
        // characters in all, while an empty text gets just 7.
        line.append(pad + alignment, ' ');
    }
    AppendText(line, text.c_str());
}

}  // namespace

std::string StampTableLine() {
    std::string line;
    AppendText(line, Program().entry.katalognummer);
    line += '\t';
    AppendText(line, Program().entry.kennung);
    line += '\t';
    AppendText(line, ErhaltungDisplayText(Program().entry.erhaltung[0]));
    line += '\t';
    AppendNumberColumn(line, Program().entry.menge, kMengeWidth);
    line += '\t';
    AppendNumberColumn(line, PriceDisplay(Program().entry.katalogpreis), kPriceWidth);
    line += '\t';
    AppendNumberColumn(line, PriceDisplay(Program().entry.einkaufspreis), kPriceWidth);
    line += '\t';
    AppendNumberColumn(line, PriceDisplay(Program().entry.verkaufspreis), kPriceWidth);
    line += '\t';
    AppendText(line, Program().entry.kennzeichen);
    return line;
}
