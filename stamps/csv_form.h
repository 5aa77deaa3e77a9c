// The two forms of the CSV files the program writes: one a German
// spreadsheet opens as it is, and one for everyone else.
#pragma once

#include <string>
#include <string_view>

enum class CsvForm {
    kGerman,         // ';' between fields, decimal comma, UTF-8 with a byte-order mark, CR LF
    kInternational,  // ',' between fields, decimal point, UTF-8 without a mark, LF
};

struct CsvDialect {
    char separator;
    char decimal;
    bool byte_order_mark;
    std::string_view line_end;
};

inline constexpr CsvDialect DialectOf(CsvForm form) {
    return form == CsvForm::kGerman ? CsvDialect{';', ',', true, "\r\n"} : CsvDialect{',', '.', false, "\n"};
}

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Appends `text` as one field: in quotes, its own quotes doubled, when it
// holds the separator, a quote or a line break.
inline void AppendCsvField(std::string& line, std::string_view text, char separator) {
    const char needs_quotes[] = {separator, '"', '\r', '\n'};
    if (text.find_first_of(std::string_view(needs_quotes, sizeof needs_quotes)) == std::string_view::npos) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}
