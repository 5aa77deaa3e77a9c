// Where the main window comes back at the next start: at the place and size
// it was left, kept in the profile.
#pragma once

#include "platform/windows.h"

// The place kept in the profile while it still fits on the screen (the
// screen may have changed since); else maximised, with a restore place that
// fits.
WindowPlacement StartingPlacement();
// Keeps the main window's place for the next start. A profile that cannot
// be written is told (once a run).
void RememberPlacement(WindowHandle main_window);
