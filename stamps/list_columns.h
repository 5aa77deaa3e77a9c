// The columns of a printed list and of an export line, formed from an
// entry. Each selected column is appended in the fixed column order; the
// widths are minimum widths, a longer text goes out whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "stamps/stamp_entry.h"

// The columns in their fixed order, that of the entry's fields; a flag per
// column says whether it goes out.
enum FieldColumn : int {
    kColumnKatalognummer,
    kColumnKennung,
    kColumnErhaltung,
    kColumnMenge,
    kColumnKatalogpreis,
    kColumnEinkaufspreis,
    kColumnVerkaufspreis,
    kColumnKennzeichen,
    kColumnCount,
};
using FieldFlags = std::array<uint16_t, kColumnCount>;

// The Erhaltung column (11 characters) by the condition code's first
// character; 11 blanks for any other character or an empty text.
const char* ErhaltungColumnText(char code);

// The three lines of a printed record; the catalogue number is left-aligned
// and the prices are shown in their German form (PriceDisplay).
struct PrintedLines {
    std::string data;
    std::string heading;
    std::string underline;
};
void FormatPrintedLines(const StampEntry& entry, const FieldFlags& selection, PrintedLines& lines);

// The room WriteExportLine needs at `out`: more than the longest line, as
// it writes some bytes past the line's end.
extern const size_t kExportLineRoom;
// Writes the export line without its line end at `out`; returns its end.
// The catalogue number is right-aligned.
char* WriteExportLine(const StampEntry& entry, const FieldFlags& selection, char* out);
