// Reading CSV bytes as RFC 4180 has them: fields between a separator,
// quoted fields with doubled quotes, separators and line breaks inside
// them, CR LF, LF or CR between records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CsvReader {
public:
    // `bytes` must outlive the reader; a UTF-8 byte-order mark is skipped.
    CsvReader(std::string_view bytes, char separator);

    // The next record's fields (as their bytes are, quotes taken off) and
    // the line it starts on; false at the end.  An empty line is no record.
    bool NextRecord(std::vector<std::string>& fields, long& line);

private:
    std::string_view bytes_;
    size_t at_ = 0;
    long line_ = 1;
    char separator_;
};

// The separator of a file: the one of ';', ',' and tab that its first line
// holds most often outside quotes (';' when none).
char DetectSeparator(std::string_view bytes);
// True when the bytes are UTF-8 (a byte-order mark, or nothing that is not
// valid UTF-8); else they are taken for CP1252.
bool LooksLikeUtf8(std::string_view bytes);
