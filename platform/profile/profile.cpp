/*
 * Reads and writes single entries of an INI file on disk, which every read and write loads anew,
 * so no state is kept between calls. A lookup tries the file first, then the default printer for
 * the device entry, then the caller's fallback. A write parses the whole file, changes one entry
 * and swaps in the new text.
 */
#include "platform/profile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile/default_printer.h"
#include "platform/profile/ini_file.h"

namespace fs = std::filesystem;

namespace {

platform::IniFile LoadProfile() {
    std::ifstream in(ProfilePath(), std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened yields empty text, so a first run starts from an empty profile.
    text << in.rdbuf();
    return platform::IniFile::Parse(text.str());
}

}  // namespace

std::string ProfilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    // A variable that is set but empty counts as unset.
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home ? home : ".") / ".config";
    }
    return (base / "velmaro" / "win.ini").string();
}

std::string ProfileString(const char* section, const char* entry, const char* fallback) {
    std::string value = fallback ? fallback : "";
    if (section && entry) {
        // An entry found with an empty value still wins over the fallback.
        if (auto found = LoadProfile().Value(section, entry)) {
            value = std::move(*found);
        } else if (platform::IsDeviceEntry(section, entry)) {
            value = platform::DefaultDeviceEntry();
        }
    }
    return value;
}

bool WriteProfileString(const char* section, const char* entry, const char* value) {
    if (!section || !entry || !value) return false;
    platform::IniFile file = LoadProfile();
    file.Set(section, entry, value);
    const fs::path path = ProfilePath();
    std::error_code error;
    // A failure here shows when the temporary file cannot be opened.
    fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << file.Text();
        // Flushing brings out write errors before the stream is tested; the block's end closes the
        // file ahead of the rename.
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}
