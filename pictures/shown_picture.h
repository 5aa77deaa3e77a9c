// Loading a picture to show it, as the picture control and the picture box
// do: a file that is not there shows nothing and no message.
#pragma once

#include "platform/picture_reader.h"
#include "platform/types.h"

enum class ShownPictureLoad { kFileMissing, kFailed, kLoaded };

// Names the picture to load next (CP1252).
void SetShownPicture(const char* name);

// Sets the shown picture to `name` (CP1252) and, when
// that file can be opened for reading, loads it under the wait cursor. A
// failed load has shown its message and left PalettePresent clear.
ShownPictureLoad LoadShownPicture(WindowHandle window, const char* name);
// The same, fitted into `room` rather than the window's client area.
ShownPictureLoad LoadShownPicture(const char* name, PictureRoom room);
