// The box that shows the picture module's messages (texts in ui/texts.h).
#pragma once

#include "ui/texts.h"

// The text, whatever the length of a file name in it, is shown with the
// warning icon, no owner and the system's caption.
void ShowPictureError(const char* format, ...) __attribute__((format(printf, 1, 2)));
