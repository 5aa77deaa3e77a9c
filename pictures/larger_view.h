// The larger view of a picture file, opened by a double click on a picture
// area: the picture at up to the screen's size in a window of its own.
#pragma once

#include <string>

#include "platform/types.h"

// Shows the picture file `path` (CP1252) over `owner`; a file that cannot be
// read shows its message instead.
void ShowLargerPicture(WindowHandle owner, const std::string& path);
