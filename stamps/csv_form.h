// The two forms of the CSV files the program writes: one a German
// spreadsheet opens as it is, and one for everyone else.
#pragma once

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
