/*
 * Keeps an INI text as a list of raw lines and searches them afresh on each lookup, with no index
 * to keep in step. Value and Set both find the section's header line first and then the entry
 * between it and the next header. Set changes or inserts single lines, and Text joins the list
 * again, so untouched lines come back as they were read.
 */
#include "platform/profile/ini_file.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {

namespace {

std::string_view Trim(std::string_view text) {
    // Counting '\r' as blank lets headers and values from files with CRLF line ends match, since
    // Parse splits at '\n' alone.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The name of a "[section]" line, or nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return Trim(line.substr(1, line.size() - 2));
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
    IniFile file;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        file.lines_.emplace_back(text.substr(0, end));
        // A final '\n' leaves no empty last line: "a\nb\n" and "a\nb" both give two lines, and
        // Text ends both with a newline.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return file;
}

std::string IniFile::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
}

int IniFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        // The first match wins, so entries under a later header of the same name are not found.
        if (name && SameName(*name, section)) return static_cast<int>(i);
    }
    return -1;
}

int IniFile::FindEntry(int header, std::string_view entry) const {
    // `header` must be a valid index, not -1. The search ends at the next header, so an equal name
    // in another section is not taken.
    for (size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
        const size_t equals = lines_[i].find('=');
        if (equals != std::string::npos &&
            SameName(Trim(std::string_view(lines_[i]).substr(0, equals)), entry)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view entry) const {
    const int header = FindSection(section);
    if (header < 0) return std::nullopt;
    const int line = FindEntry(header, entry);
    if (line < 0) return std::nullopt;
    const std::string_view text = lines_[line];
    // Only the first '=' separates: "a=b=c" gives "b=c". FindEntry returns only lines that hold
    // one, so find succeeds here.
    return std::string(Trim(text.substr(text.find('=') + 1)));
}

void IniFile::Set(std::string_view section, std::string_view entry, std::string_view value) {
    std::string line(entry);
    line += '=';
    line += value;
    int header = FindSection(section);
    if (header < 0) {
        // Sets the new section off with an empty line, unless the file is empty or already ends in
        // a blank one.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
        std::string heading = "[";
        heading += section;
        heading += ']';
        lines_.push_back(std::move(heading));
        lines_.push_back(line);
        return;
    }
    if (const int existing = FindEntry(header, entry); existing >= 0) {
        lines_[existing] = line;
        return;
    }
    // After the section's last non-blank line.
    size_t insert = header + 1;
    // Blank lines before the next header stay behind the new entry: with the header at 0, entries
    // at 1 and 2, a blank at 3 and the next header at 4, insert ends as 3.
    for (size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
        if (!Trim(lines_[i]).empty()) insert = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(insert), line);
}

}  // namespace platform
