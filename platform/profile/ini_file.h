// An INI file held as its lines, so that changing one entry keeps every
// other line (comments, order, unknown sections) as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
public:
    static IniFile Parse(std::string_view text);
    std::string Text() const;

    // Section and entry names compare without regard to letter case; the
    // value is the text after the first '=' with blanks around it removed.
    std::optional<std::string> Value(std::string_view section, std::string_view entry) const;
    // Replaces the entry's value, or adds the entry at the end of its
    // section, or adds the section at the end of the file.
    void Set(std::string_view section, std::string_view entry, std::string_view value);

private:
    // Index of the section's header line, or -1.
    int FindSection(std::string_view section) const;
    // Index of the entry's line within the section starting at `header`, or -1.
    int FindEntry(int header, std::string_view entry) const;

    std::vector<std::string> lines_;
};

}  // namespace platform
