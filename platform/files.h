// Files named the program's way. The program names files in CP1252 bytes;
// names on disk are UTF-8. These calls convert at this edge, and resolve a
// name without regard to letter case where a file with that name exists, so
// that the name as it is on disk is used. A disk name that is not valid
// UTF-8 or holds a character outside CP1252 is never listed or chosen.
#pragma once

#include <string>
#include <string_view>

// The disk name (UTF-8) for a program name: each leading part of the path
// that exists on disk under another letter case is taken as it is there;
// the rest is converted as it stands. For a name the program creates, too.
std::string DiskName(const char* name);

// The program name (CP1252) of a disk name; false when it has none.
bool ProgramNameOf(std::string_view disk_name, std::string& name);

// True when `name` is an ordinary file that can be opened for reading.
bool CanOpenForReading(const char* name);

// The existence test of the file selection box: true when `name` names an
// existing ordinary file; `full_path` then receives its absolute path as on
// disk, in CP1252.
bool FindExistingFile(const char* name, std::string& full_path);

// Makes the directory current; false, nothing changed, when it cannot be.
bool ChangeDirectory(const char* name);
// The current directory in CP1252; empty when it cannot be given in CP1252.
std::string CurrentDirectoryName();
