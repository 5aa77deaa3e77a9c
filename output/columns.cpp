#include "output/columns.h"

#include <cstring>
#include <string_view>

#include "records/record_texts.h"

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

template <size_t N>
std::string_view Text(const char (&buffer)[N]) {
    return std::string_view(buffer, strnlen(buffer, N));
}

std::string_view ColumnText(int column) {
    switch (column) {
        case kColumnKatalognummer:
            return Text(RecordTexts.katalognummer);
        case kColumnKennung:
            return Text(RecordTexts.kennung);
        case kColumnErhaltung:
            return ErhaltungColumnText(RecordTexts.erhaltung[0]);
        case kColumnMenge:
            return Text(RecordTexts.menge);
        case kColumnKatalogpreis:
            return Text(RecordTexts.katalogpreis);
        case kColumnEinkaufspreis:
            return Text(RecordTexts.einkaufspreis);
        case kColumnVerkaufspreis:
            return Text(RecordTexts.verkaufspreis);
        default:
            return Text(RecordTexts.kennzeichen);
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
    if (code < '0' || code > '8') return "           ";
    return kTexts[code - '0'];
}

void FormatPrintedLines(const FieldFlags& selection, PrintedLines& lines) {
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

void FormatExportLine(const FieldFlags& selection, std::string& line) {
    line.clear();
    for (int column = 0; column < kColumnCount; ++column) {
        if (selection[column])
            AppendColumn(line, kColumns[column], ColumnText(column), kColumns[column].exported);
    }
}
