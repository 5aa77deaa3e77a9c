// The box that shows the picture module's messages (texts in shell/texts.h).
#pragma once

#include <cstddef>

#include "shell/texts.h"

// A message is formatted into this many characters.
inline constexpr size_t kPictureMessageSize = 128;

// The text is formatted into kPictureMessageSize characters (cut there,
// whatever the length of a file name) and shown with the warning icon, no owner and the
// system's caption.
void ShowPictureError(const char* format, ...) __attribute__((format(printf, 1, 2)));
