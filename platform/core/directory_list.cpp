// Directory listings in list boxes. Directories show as "[name]", the parent
// as "[..]"; there are no drives. Names are the program's CP1252 names;
// entries that have none are not listed.
#include <algorithm>
#include <vector>

#include "common/codepages.h"
#include "platform/core/disk_entries.h"
#include "platform/core/window_system.h"
#include "platform/files.h"

using namespace platform;

namespace {

// Bytes are compared as unsigned, since with a signed char the accented letters above 0x7F would
// sort before "a". Names that differ only in case count as equal, and std::sort promises no order
// between them.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(codepage::Cp1252Lower(x)) <
               static_cast<unsigned char>(codepage::Cp1252Lower(y));
    });
}

// Works by recursion on the rest of both strings. A '*' tries each possible length, including
// none: "*.png" on "a.PNG" fails with nothing skipped, then matches once "a" is skipped. The cost
// can grow steeply with several '*' in one pattern.
bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        for (size_t skip = 0; skip <= name.size(); ++skip) {
            if (Matches(pattern.substr(1), name.substr(skip))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    if (pattern.front() != '?' &&
        codepage::Cp1252Lower(pattern.front()) != codepage::Cp1252Lower(name.front()))
        return false;
    return Matches(pattern.substr(1), name.substr(1));
}

// As on the system the program was made for, "*.*" names every file. A
// pattern may name several, separated by ';' ("*.png;*.jpg").
bool MatchesFileName(std::string_view pattern, std::string_view name) {
    for (size_t start = 0;;) {
        // With no further ';' find gives npos, and std::min turns that into the pattern's length,
        // which marks the last part.
        const size_t end = std::min(pattern.find(';', start), pattern.size());
        const std::string_view one = pattern.substr(start, end - start);
        // "*.*" is tested before Matches, which would insist on a dot and so refuse "README".
        // Empty parts, as in "*.png;;*.jpg", match nothing.
        if (one == "*.*" || (!one.empty() && Matches(one, name))) return true;
        if (end == pattern.size()) return false;
        start = end + 1;
    }
}

std::vector<std::string> SortedNames(bool directories, std::string_view pattern) {
    std::vector<std::string> names;
    for (const DiskEntry& entry : NameableEntries("")) {
        // Names that begin with a dot are left out of both kinds of listing.
        if (entry.name.empty() || entry.name.front() == '.') continue;
        if (directories ? entry.directory : entry.regular_file && MatchesFileName(pattern, entry.name)) {
            names.push_back(entry.name);
        }
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

}  // namespace

bool ListSubdirectories(WindowHandle dialog, int id, const char* directory, int path_id) {
    const WindowObject* list = FindControl(dialog, id);
    if (!list || !list->IsList() || !directory) return false;
    // This moves the whole process to the directory, and SortedNames then reads it as the current
    // one. ChangeDirectory refuses an empty name, hence ".". A failure returns before the list is
    // cleared, so the old lines stay.
    if (!ChangeDirectory(*directory ? directory : ".")) return false;
    const std::optional<std::string> current = CurrentDirectoryInCp1252();
    ListClear(dialog, id);
    // A current directory without a CP1252 form is nullopt, which also differs from "/", so "[..]"
    // is still offered.
    if (current != "/") ListAddLine(dialog, id, "[..]");
    for (const std::string& name : SortedNames(true, {})) ListAddLine(dialog, id, "[" + name + "]");
    if (path_id != 0) SetControlText(dialog, path_id, current.value_or(""));
    return true;
}

// Adds to the lines already there and reads the current directory, so a call after
// ListSubdirectories puts that directory's files below its subdirectories.
void ListAddMatchingFiles(WindowHandle dialog, int id, const char* pattern) {
    if (!pattern) return;
    for (const std::string& name : SortedNames(false, pattern)) ListAddLine(dialog, id, name);
}

// The result tells whether a directory is selected, not whether anything is. "[src]" gives "src/"
// and true, "[..]" gives "../" and true, "a.png" gives "a.png" and false, and no selection gives
// an empty path and false.
bool ListSelectedPath(WindowHandle dialog, int id, std::string& path) {
    const WindowObject* list = FindControl(dialog, id);
    if (!list || !list->IsList() || list->selection < 0) {
        path.clear();
        return false;
    }
    path = list->lines[list->selection];
    const bool directory = path.size() >= 2 && path.front() == '[' && path.back() == ']';
    if (directory) path = path.substr(1, path.size() - 2) + "/";
    return directory;
}
