// The profile: an INI file of sections and entries, in place of the
// system's WIN.INI: $XDG_CONFIG_HOME/velmaro/win.ini, or
// ~/.config/velmaro/win.ini without XDG_CONFIG_HOME. Section and entry names
// compare without regard to letter case. Without a [windows] Device entry
// the profile answers with the system's default printer, or else a PDF file
// velmaro.pdf in the home folder (platform/profile/default_printer.h).
#pragma once

#include <string>

std::string ProfilePath();
// The entry's value, or `fallback` when there is none.
std::string ProfileString(const char* section, const char* entry, const char* fallback);
// Adds or replaces one entry and keeps the rest of the file as it was; the
// file is replaced atomically. False when it cannot be written.
bool WriteProfileString(const char* section, const char* entry, const char* value);
