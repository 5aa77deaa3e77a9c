// Pictures of what a window shows, for checks of the Qt backend.
#pragma once

#include <QImage>

#include "platform/types.h"

// The window with its children as it shows now; a null image when it has
// no widget.
QImage GrabWindow(WindowHandle window);
