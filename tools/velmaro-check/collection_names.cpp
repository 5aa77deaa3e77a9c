/*
 * Tries the exact .IDX name first and scans the directory only when that is absent, so an exact
 * match wins over other spellings.
 */
#include "tools/velmaro-check/collection_names.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string IndexPathFor(const std::string& dataPath) {
    fs::path index(dataPath);
    index.replace_extension(".IDX");
    std::error_code error;
    if (fs::exists(index, error)) return index.string();
    const fs::path directory = index.has_parent_path() ? index.parent_path() : fs::path(".");
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        if (strcasecmp(entry.path().filename().c_str(), index.filename().c_str()) == 0)
            return (index.has_parent_path() ? directory / entry.path().filename() : entry.path().filename())
                .string();
    }
    // Also reached when the directory cannot be opened: the iterator then starts at its end
    // instead of throwing.
    return index.string();
}
