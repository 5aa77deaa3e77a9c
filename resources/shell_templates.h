// The main window's menu and the about box.
#pragma once

#include <span>

#include "platform/templates.h"

// Menu resource 1 of the main window class.
std::span<const MenuItem> MainMenu();

extern const DialogTemplate kAboutBoxTemplate;
