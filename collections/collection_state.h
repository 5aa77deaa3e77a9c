// The collection files the file selection box chose.
#pragma once

#include <string>

// Full path of the last file chosen in the file selection box.
extern std::string ChosenPath;
