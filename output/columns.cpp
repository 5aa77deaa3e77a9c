/*
 * Lays out the entry held in Program() as one line of text, for print or for export, so the entry
 * has to be loaded first. One table gives the widths, sides and headings for both. Printing pads
 * strings through AppendColumn, while the export writes into the caller's raw buffer with copies
 * of fixed size. Both go through the columns in table order and skip those not selected.
 */
#include "output/columns.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "shell/program_state.h"
#include "stamps/entry_checks.h"

namespace {

constexpr int kErhaltungWidth = 11;

enum class Align : uint8_t { kLeft, kRight };

// A column: a blank in front (when it has one), then the text padded to
// `width`. The Erhaltung column has a text of its own width instead.
struct Column {
    // Not counted in `width`: Menge takes 1 + 7 = 8 places, the length of its heading and
    // underline.
    bool blank_before;
    int width;
    Align printed;
    Align exported;
    const char* heading;
    const char* underline;
};

// Indexed by the kColumn... numbers, so the rows must keep their order. Heading and underline have
// to be as long as blank and width together, or the printed data drifts out from under them. Only
// the first column changes sides: "123" is printed as "123   " and exported as "   123".
constexpr Column kColumns[kColumnCount] = {
    {false, 6, Align::kLeft, Align::kRight, "Kat-Nr", "------"},
    {true, 7, Align::kLeft, Align::kLeft, " Kennung", "--------"},
    {false, kErhaltungWidth, Align::kLeft, Align::kLeft, " Erhaltung ", "-----------"},
    {true, 7, Align::kRight, Align::kRight, " Menge  ", "--------"},
    {true, 9, Align::kRight, Align::kRight, " KAT-Preis", "----------"},
    {true, 9, Align::kRight, Align::kRight, " EK-Preis ", "----------"},
    {true, 9, Align::kRight, Align::kRight, " VK-Preis ", "----------"},
    {true, 6, Align::kLeft, Align::kLeft, " Kennz.", "-------"},
};

template <size_t N>
std::string_view Text(const char (&buffer)[N]) {
    // The bound N lets a field fill its buffer without a closing zero.
    return std::string_view(buffer, strnlen(buffer, N));
}

std::string_view ColumnText(int column) {
    switch (column) {
        case kColumnKatalognummer:
            return Text(Program().entry.katalognummer);
        case kColumnKennung:
            return Text(Program().entry.kennung);
        case kColumnErhaltung:
            return ErhaltungColumnText(Program().entry.erhaltung[0]);
        case kColumnMenge:
            return Text(Program().entry.menge);
        case kColumnKatalogpreis:
            return Text(Program().entry.katalogpreis);
        case kColumnEinkaufspreis:
            return Text(Program().entry.einkaufspreis);
        case kColumnVerkaufspreis:
            return Text(Program().entry.verkaufspreis);
        default:
            return Text(Program().entry.kennzeichen);
    }
}

// An export column is written with copies of fixed sizes, which the
// compiler turns into a few moves: the text's whole buffer, zeros and all,
// and blanks over the column's whole width.  What they write past the
// column is overwritten by the next column or lies past the line's end.
template <size_t N>
size_t TextLength(const char (&buffer)[N]) {
    size_t length = 0;
    while (length < N && buffer[length] != '\0') ++length;
    return length;
}

// Returns the place just behind the column, where the next one starts. Text longer than the width
// is not cut but pushes the following columns to the right.
template <int C, size_t N>
char* WriteExportColumn(char* out, const char (&buffer)[N]) {
    constexpr Column kLayout = kColumns[C];
    constexpr size_t kWidth = kLayout.width;
    if constexpr (kLayout.blank_before) *out++ = ' ';
    const size_t length = TextLength(buffer);
    if constexpr (kLayout.exported == Align::kRight) {
        const size_t padding = length < kWidth ? kWidth - length : 0;
        // Blanks first, then the text over them: "12,50" in a width of 9 gets 4 blanks in front,
        // and the column ends at 4 + 5 = 9.
        std::memset(out, ' ', kWidth);
        std::memcpy(out + padding, buffer, N);
        return out + padding + length;
    } else {
        // The other way round here, so that the blanks cover the zeros behind the text. With 3
        // characters in a width of 7 they reach up to place 10, but the column ends at 7.
        std::memcpy(out, buffer, N);
        std::memset(out + length, ' ', kWidth);
        return out + std::max(length, kWidth);
    }
}

// Each column writes at most a blank, its width and its buffer.
template <size_t N>
constexpr size_t ColumnRoom(int column, const char (&)[N]) {
    return 1 + static_cast<size_t>(kColumns[column].width) + N;
}

void AppendColumn(std::string& line, const Column& column, std::string_view text, Align align) {
    if (column.blank_before) line += ' ';
    const size_t padding = text.size() < static_cast<size_t>(column.width) ? column.width - text.size() : 0;
    if (align == Align::kRight) line.append(padding, ' ');
    line += text;
    if (align == Align::kLeft) line.append(padding, ' ');
}

}  // namespace

const char* ErhaltungColumnText(char code) {
    // Every text must be exactly 11 characters long, since WriteExportLine copies that many
    // whatever the code. The literal with \xFC is split because the following "c" is a hexadecimal
    // digit and would be taken into the escape.
    static const char* const kTexts[] = {
        " **        ",
        " *         ",
        " (*)       ",
        " 0         ",
        " Brief     ",
        " Briefst\xFC"
        "ck",
        " FDC       ",
        " ETB       ",
        " Ganzsache ",
    };
    static_assert(sizeof " Ganzsache " - 1 == kErhaltungWidth);
    // Also catches the zero of an empty field; the blanks keep the columns behind it in place. '8'
    // gives index 8, the last of the nine texts.
    if (code < '0' || code > '8') return "           ";
    return kTexts[code - '0'];
}

void FormatPrintedLines(const FieldFlags& selection, PrintedLines& lines) {
    // Cleared first, so the same lines can be used again for the next entry.
    lines.data.clear();
    lines.heading.clear();
    lines.underline.clear();
    for (int column = 0; column < kColumnCount; ++column) {
        if (!selection[column]) continue;
        const Column& layout = kColumns[column];
        AppendColumn(lines.data, layout, ColumnText(column), layout.printed);
        lines.heading += layout.heading;
        lines.underline += layout.underline;
    }
}

// Enough for a line with all columns selected. Whole buffers are counted, not just widths, because
// the copies write past the column. Only the array sizes matter here, not what the entry holds.
const size_t kExportLineRoom = ColumnRoom(kColumnKatalognummer, Program().entry.katalognummer) +
                               ColumnRoom(kColumnKennung, Program().entry.kennung) +
                               ColumnRoom(kColumnErhaltung, Program().entry.erhaltung) +
                               ColumnRoom(kColumnMenge, Program().entry.menge) +
                               ColumnRoom(kColumnKatalogpreis, Program().entry.katalogpreis) +
                               ColumnRoom(kColumnEinkaufspreis, Program().entry.einkaufspreis) +
                               ColumnRoom(kColumnVerkaufspreis, Program().entry.verkaufspreis) +
                               ColumnRoom(kColumnKennzeichen, Program().entry.kennzeichen);

// `out` needs kExportLineRoom bytes. No closing zero is written, and surplus bytes may stand
// behind the returned end, so only that pointer tells the line's length. The columns must be
// written from left to right, as each later one covers what the earlier ones left over.
char* WriteExportLine(const FieldFlags& selection, char* out) {
    if (selection[kColumnKatalognummer])
        out = WriteExportColumn<kColumnKatalognummer>(out, Program().entry.katalognummer);
    if (selection[kColumnKennung]) out = WriteExportColumn<kColumnKennung>(out, Program().entry.kennung);
    if (selection[kColumnErhaltung]) {
        std::memcpy(out, ErhaltungColumnText(Program().entry.erhaltung[0]), kErhaltungWidth);
        out += kErhaltungWidth;
    }
    if (selection[kColumnMenge]) out = WriteExportColumn<kColumnMenge>(out, Program().entry.menge);
    if (selection[kColumnKatalogpreis])
        out = WriteExportColumn<kColumnKatalogpreis>(out, Program().entry.katalogpreis);
    if (selection[kColumnEinkaufspreis])
        out = WriteExportColumn<kColumnEinkaufspreis>(out, Program().entry.einkaufspreis);
    if (selection[kColumnVerkaufspreis])
        out = WriteExportColumn<kColumnVerkaufspreis>(out, Program().entry.verkaufspreis);
    if (selection[kColumnKennzeichen])
        out = WriteExportColumn<kColumnKennzeichen>(out, Program().entry.kennzeichen);
    return out;
}
