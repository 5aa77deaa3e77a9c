// The items of the main window's menu that follow the program's state: the
// graphics switch's check mark and the collections opened last.
#pragma once

#include "platform/types.h"

void ShowMenuState(WindowHandle main_window);
