// The collections opened last, which Datei offers again as 1 to 4. The
// profile keeps them between runs.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Full paths (CP1252), newest first; at most four.
std::vector<std::string> RecentCollections();
// Puts the path first, without repeating it, and forgets the fifth. A
// profile that cannot be written is told to `owner` (once a run).
void RememberRecentCollection(WindowHandle owner, const std::string& path);
