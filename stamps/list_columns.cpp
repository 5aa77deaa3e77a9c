#include "stamps/list_columns.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "stamps/amount_texts.h"
#include "stamps/entry_checks.h"

namespace {

constexpr int kErhaltungWidth = 11;

enum class Align : uint8_t { kLeft, kRight };

// A column: a blank in front (when it has one), then the text padded to
// `width`. The Erhaltung column has a text of its own width instead.
struct Column {
    bool blank_before;
    int width;
    Align printed;
    Align exported;
    const char* heading;
    const char* underline;
};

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

// The entry's fields stand in the columns' order.
std::string_view ColumnText(const StampEntry& entry, int column) {
    if (column == kColumnErhaltung) return ErhaltungColumnText(entry.erhaltung[0]);
    const StampField& field = StampFields()[static_cast<size_t>(column)];
    return std::string_view(FieldText(entry, field), strnlen(FieldText(entry, field), field.size));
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

template <int C, size_t N>
char* WriteExportColumn(char* out, const char (&buffer)[N]) {
    constexpr Column kLayout = kColumns[C];
    constexpr size_t kWidth = kLayout.width;
    if constexpr (kLayout.blank_before) *out++ = ' ';
    const size_t length = TextLength(buffer);
    if constexpr (kLayout.exported == Align::kRight) {
        const size_t padding = length < kWidth ? kWidth - length : 0;
        std::memset(out, ' ', kWidth);
        std::memcpy(out + padding, buffer, N);
        return out + padding + length;
    } else {
        std::memcpy(out, buffer, N);
        std::memset(out + length, ' ', kWidth);
        return out + std::max(length, kWidth);
    }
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
    // A blank, then the condition's symbol, padded to the column's width.
    static const std::array<std::string, 10> kTexts = [] {
        std::array<std::string, 10> texts;
        for (char digit = '0'; digit <= '8'; ++digit) {
            std::string& text = texts[static_cast<size_t>(digit - '0')];
            text = std::string(" ") + ErhaltungDisplayText(digit);
            text.resize(kErhaltungWidth, ' ');
        }
        texts.back().assign(kErhaltungWidth, ' ');
        return texts;
    }();
    return kTexts[IsConditionCode(code) ? static_cast<size_t>(code - '0') : kTexts.size() - 1].c_str();
}

void FormatPrintedLines(const StampEntry& entry, const FieldFlags& selection, PrintedLines& lines) {
    lines.data.clear();
    lines.heading.clear();
    lines.underline.clear();
    for (int column = 0; column < kColumnCount; ++column) {
        if (!selection[column]) continue;
        const Column& layout = kColumns[column];
        // The printed list shows prices as the table does; the export keeps
        // them as the record holds them, for the programs that read it.
        const bool price = column >= kColumnKatalogpreis && column <= kColumnVerkaufspreis;
        const std::string shown = price ? PriceDisplay(ColumnText(entry, column)) : std::string();
        AppendColumn(lines.data, layout, price ? std::string_view(shown) : ColumnText(entry, column),
                     layout.printed);
        lines.heading += layout.heading;
        lines.underline += layout.underline;
    }
}

// Each column writes at most a blank, its width and its field's buffer.
const size_t kExportLineRoom = [] {
    size_t room = 0;
    for (int column = 0; column < kColumnCount; ++column)
        room +=
            1 + static_cast<size_t>(kColumns[column].width) + StampFields()[static_cast<size_t>(column)].size;
    return room;
}();

char* WriteExportLine(const StampEntry& entry, const FieldFlags& selection, char* out) {
    if (selection[kColumnKatalognummer])
        out = WriteExportColumn<kColumnKatalognummer>(out, entry.katalognummer);
    if (selection[kColumnKennung]) out = WriteExportColumn<kColumnKennung>(out, entry.kennung);
    if (selection[kColumnErhaltung]) {
        std::memcpy(out, ErhaltungColumnText(entry.erhaltung[0]), kErhaltungWidth);
        out += kErhaltungWidth;
    }
    if (selection[kColumnMenge]) out = WriteExportColumn<kColumnMenge>(out, entry.menge);
    if (selection[kColumnKatalogpreis]) out = WriteExportColumn<kColumnKatalogpreis>(out, entry.katalogpreis);
    if (selection[kColumnEinkaufspreis])
        out = WriteExportColumn<kColumnEinkaufspreis>(out, entry.einkaufspreis);
    if (selection[kColumnVerkaufspreis])
        out = WriteExportColumn<kColumnVerkaufspreis>(out, entry.verkaufspreis);
    if (selection[kColumnKennzeichen]) out = WriteExportColumn<kColumnKennzeichen>(out, entry.kennzeichen);
    return out;
}
