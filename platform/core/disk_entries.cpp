/*
 * Reads directory entries and the current path through std::filesystem and converts the names to
 * CP1252. The calls that touch the disk take error codes, so their failures end in a shorter or
 * empty list or in nullopt rather than an exception.
 */
#include "platform/core/disk_entries.h"

#include <filesystem>
#include <system_error>

#include "common/codepages.h"

namespace fs = std::filesystem;

namespace platform {

std::vector<DiskEntry> NameableEntries(const std::string& disk_directory) {
    std::vector<DiskEntry> entries;
    std::error_code error;
    fs::directory_iterator it(disk_directory.empty() ? fs::path(".") : fs::path(disk_directory), error);
    // A read error part way ends the listing with what was read.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        DiskEntry entry;
        entry.disk_name = it->path().filename().string();
        std::optional<std::string> name = codepage::Utf8ToCp1252Exact(entry.disk_name);
        if (!name) continue;
        entry.name = std::move(*name);
        // A failed query leaves its flag false, as for a link whose target is gone; the entry is
        // still listed.
        std::error_code kind_error;
        entry.directory = it->is_directory(kind_error);
        entry.regular_file = it->is_regular_file(kind_error);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::string> CurrentDirectoryInCp1252() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) return std::nullopt;
    return codepage::Utf8ToCp1252Exact(current.string());
}

}  // namespace platform
