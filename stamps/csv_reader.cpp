/*
 * Cuts a byte string into CSV records in one forward pass. The reader's offset and line count live
 * on between NextRecord calls, so records come in file order and a second pass needs a new reader.
 * DetectSeparator and LooksLikeUtf8 look at the bytes alone, so they can run before a reader is
 * built.
 */
#include "stamps/csv_reader.h"

#include <array>

#include "common/codepages.h"
#include "stamps/csv_form.h"

CsvReader::CsvReader(std::string_view bytes, char separator) : bytes_(bytes), separator_(separator) {
    if (bytes_.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) at_ = kUtf8ByteOrderMark.size();
}

bool CsvReader::NextRecord(std::vector<std::string>& fields, long& line) {
    fields.clear();
    // Empty lines between records are passed over.
    while (at_ < bytes_.size() && (bytes_[at_] == '\r' || bytes_[at_] == '\n')) {
        // CR LF counts as one line: its CR is passed over uncounted and the LF adds the 1.
        if (bytes_[at_] == '\n' ||
            (bytes_[at_] == '\r' && (at_ + 1 >= bytes_.size() || bytes_[at_ + 1] != '\n')))
            ++line_;
        ++at_;
    }
    if (at_ >= bytes_.size()) return false;
    line = line_;
    std::string field;
    bool quoted = false;
    while (at_ < bytes_.size()) {
        const char c = bytes_[at_++];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside quotes stands for one, so "a""b" in quotes reads as a"b;
                // a single one ends the quoted part.
                if (at_ < bytes_.size() && bytes_[at_] == '"') {
                    field += '"';
                    ++at_;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line_;
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator_) {
            fields.push_back(std::move(field));
            // A moved-from string has no specified content, so it is emptied before the next
            // field.
            field.clear();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
            ++line_;
            break;
        } else {
            field += c;
        }
    }
    // No separator follows the last field, so it is stored here: "a;" gives two fields, "a" and an
    // empty one.
    fields.push_back(std::move(field));
    return true;
}

char DetectSeparator(std::string_view bytes) {
    constexpr std::array<char, 3> kCandidates{';', ',', '\t'};
    std::array<long, 3> counts{};
    bool quoted = false;
    for (const char c : bytes) {
        // A doubled quote flips the state twice and so leaves it unchanged.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\r' || c == '\n') break;
        for (size_t i = 0; i < kCandidates.size(); ++i) counts[i] += c == kCandidates[i];
    }
    size_t best = 0;
    for (size_t i = 1; i < kCandidates.size(); ++i)
        if (counts[i] > counts[best]) best = i;
    return kCandidates[best];
}

bool LooksLikeUtf8(std::string_view bytes) {
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) return true;
    return codepage::IsValidUtf8(bytes);
}
