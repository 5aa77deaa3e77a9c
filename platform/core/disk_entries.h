// What the program can see of the file system: the entries of a directory
// and the current directory under their CP1252 names. A name that is not
// valid UTF-8 or holds a character outside CP1252 is left out here, so that
// the program never lists or chooses it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DiskEntry {
    std::string name;       // CP1252
    std::string disk_name;  // as on disk
    bool directory = false;
    bool regular_file = false;  // symbolic links count as what they name
};

// The entries of the directory `disk_directory` ("" for the current one)
// that have a CP1252 name, "." and ".." left out; empty when it cannot be
// read.
std::vector<DiskEntry> NameableEntries(const std::string& disk_directory);

// The current directory's absolute path in CP1252; none when it has no
// CP1252 form or cannot be found.
std::optional<std::string> CurrentDirectoryInCp1252();

}  // namespace platform
