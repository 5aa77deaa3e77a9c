// Directory listings in list boxes. Directories show as "[name]", the parent
// as "[..]"; there are no drives. Names are the file system's bytes.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/window_system.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        for (size_t skip = 0; skip <= name.size(); ++skip) {
            if (Matches(pattern.substr(1), name.substr(skip))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    if (pattern.front() != '?' && !SameLetter(pattern.front(), name.front())) return false;
    return Matches(pattern.substr(1), name.substr(1));
}

// As on the system the program was made for, "*.*" names every file.
bool MatchesFileName(std::string_view pattern, std::string_view name) {
    return pattern == "*.*" || Matches(pattern, name);
}

std::vector<std::string> SortedNames(bool directories, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code kind_error;
        const bool is_directory = entry.is_directory(kind_error);
        if (directories ? is_directory
                        : entry.is_regular_file(kind_error) && MatchesFileName(pattern, name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

}  // namespace

bool ListSubdirectories(WindowHandle dialog, int id, const char* directory, int path_id) {
    const WindowObject* list = FindControl(dialog, id);
    if (!list || !list->IsList() || !directory) return false;
    std::error_code error;
    fs::current_path(*directory ? fs::path(directory) : fs::path("."), error);
    if (error) return false;
    ListClear(dialog, id);
    const fs::path current = fs::current_path(error);
    if (!error && current.has_relative_path()) ListAddLine(dialog, id, "[..]");
    for (const std::string& name : SortedNames(true, {})) ListAddLine(dialog, id, "[" + name + "]");
    if (path_id != 0 && !error) SetControlText(dialog, path_id, current.string());
    return true;
}

void ListAddMatchingFiles(WindowHandle dialog, int id, const char* pattern) {
    if (!pattern) return;
    for (const std::string& name : SortedNames(false, pattern)) ListAddLine(dialog, id, name);
}

bool ListSelectedPath(WindowHandle dialog, int id, char* buffer, int size) {
    const WindowObject* list = FindControl(dialog, id);
    if (!list || !list->IsList() || list->selection < 0) {
        if (buffer && size >= 1) buffer[0] = '\0';
        return false;
    }
    std::string line = list->lines[list->selection];
    const bool directory = line.size() >= 2 && line.front() == '[' && line.back() == ']';
    if (directory) line = line.substr(1, line.size() - 2) + "/";
    if (buffer && size >= 1) {
        const int count = std::min<int>(static_cast<int>(line.size()), size - 1);
        std::copy_n(line.begin(), count, buffer);
        buffer[count] = '\0';
    }
    return directory;
}
