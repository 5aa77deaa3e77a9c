// Names of a collection's two files.
#pragma once

#include <string>

// The index file beside `dataPath`: the extension of its last path
// component replaced by ".IDX".  A file of that name in another letter case
// is taken as it is on disk, as names compare without regard to case.
std::string IndexPathFor(const std::string& dataPath);
