// Program names (CP1252) over a file system of UTF-8 names, resolved
// without regard to letter case as the program's users expect.
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/codepages.h"
#include "platform/core/disk_entries.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

bool EntryExists(const std::string& disk_path) {
    struct stat info;
    return lstat(disk_path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& disk_path) {
    struct stat info;
    return stat(disk_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The disk name of the one entry of `disk_directory` that is `component`
// but for letter case; none when there is no such entry or more than one.
std::optional<std::string> UniqueCaselessMatch(const std::string& disk_directory,
                                               std::string_view component) {
    std::optional<std::string> found;
    for (const DiskEntry& entry : NameableEntries(disk_directory)) {
        if (!codepage::SameIgnoringCase(entry.name, component)) continue;
        if (found) return std::nullopt;
        found = entry.disk_name;
    }
    return found;
}

}  // namespace

std::string DiskName(const char* name) {
    if (!name) return {};
    const std::string_view whole(name);
    std::string disk;
    bool resolving = true;
    for (size_t start = 0;;) {
        const size_t slash = whole.find('/', start);
        const size_t end = slash == std::string_view::npos ? whole.size() : slash;
        const std::string_view component = whole.substr(start, end - start);
        std::string converted = codepage::Cp1252ToUtf8(component);
        if (resolving && !component.empty() && component != "." && component != ".." &&
            !EntryExists(disk + converted)) {
            // Once a part cannot be found, nothing below it can.
            const std::optional<std::string> match = UniqueCaselessMatch(disk, component);
            resolving = match.has_value();
            if (match) converted = *match;
        }
        disk += converted;
        if (end == whole.size()) return disk;
        disk += '/';
        start = end + 1;
    }
}

bool ProgramNameOf(std::string_view disk_name, std::string& name) {
    std::optional<std::string> converted = codepage::Utf8ToCp1252Exact(disk_name);
    if (!converted) return false;
    name = std::move(*converted);
    return true;
}

bool CanOpenForReading(const char* name) {
    if (!name) return false;
    const std::string disk = DiskName(name);
    if (!IsRegularFile(disk)) return false;
    return access(disk.c_str(), R_OK) == 0;
}

bool FindExistingFile(const char* name, std::string& full_path) {
    if (!name) return false;
    const fs::path disk = DiskName(name);
    if (!IsRegularFile(disk.string())) return false;
    // The directory's real path, the file's own name as it is on disk.
    std::error_code error;
    const fs::path directory =
        fs::canonical(disk.has_parent_path() ? disk.parent_path() : fs::path("."), error);
    std::string path;
    if (error || !ProgramNameOf((directory / disk.filename()).string(), path)) return false;
    full_path = std::move(path);
    return true;
}

bool ChangeDirectory(const char* name) {
    if (!name || !*name) return false;
    std::error_code error;
    const fs::path target = fs::canonical(DiskName(name), error);
    if (error || !fs::is_directory(target, error)) return false;
    // A directory the program could not name is not entered either.
    std::string program_name;
    if (!ProgramNameOf(target.string(), program_name)) return false;
    return chdir(target.c_str()) == 0;
}

std::string CurrentDirectoryName() { return CurrentDirectoryInCp1252().value_or(""); }
