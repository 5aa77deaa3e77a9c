/*
 * Keeps a short list of paths in numbered profile entries. Remembering a path reads the whole
 * list, moves the path to the front and writes all the entries back.
 */
#include "collections/recent_collections.h"

#include <algorithm>

#include "platform/profile.h"
#include "ui/commands.h"
#include "ui/profile_failure.h"

namespace {

constexpr char kSection[] = "Velmaro";

// Entries count from 1: index 0 is "Datei1".
std::string EntryName(int index) { return "Datei" + std::to_string(index + 1); }

}  // namespace

std::vector<std::string> RecentCollections() {
    std::vector<std::string> paths;
    for (int index = 0; index < command::kRecentCount; ++index) {
        std::string path = ProfileString(kSection, EntryName(index).c_str(), "");
        // Blank entries are skipped, so a gap in the profile closes up.
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

void RememberRecentCollection(WindowHandle owner, const std::string& path) {
    std::vector<std::string> paths = RecentCollections();
    // A path already in front changes nothing, which saves the writes.
    if (!paths.empty() && paths.front() == path) return;
    std::erase(paths, path);
    paths.insert(paths.begin(), path);
    bool written = true;
    for (int index = 0; index < command::kRecentCount; ++index) {
        const size_t at = static_cast<size_t>(index);
        const std::string value = at < paths.size() ? paths[at] : std::string();
        // The write stands before && so that one failure does not skip the remaining entries.
        // Entries beyond the list are written empty.
        written = WriteProfileString(kSection, EntryName(index).c_str(), value.c_str()) && written;
    }
    if (!written) TellProfileNotWritten(owner);
}
