// Small dialogs and a main window that the platform tests drive through the
// scripted backend.
#pragma once

#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/templates.h"
#include "platform/windows.h"

namespace testing_dialogs {

// The messages a test dialog procedure received, as readable lines.
std::vector<std::string>& Received();

// Ids of the form: two edits, a label, a check box, a list, two buttons.
constexpr int kLabel = 300;
constexpr int kFirstEdit = 301;
constexpr int kSecondEdit = 305;
constexpr int kCheck = 352;
constexpr int kList = 600;
constexpr int kStore = 321;
constexpr int kCancel = 324;

extern const DialogTemplate kForm;

// Fills the list with "zwei", "eins", "drei"; records every command; ends with the result 7 on kCancel;
// answers a colour request for the label with a cyan brush, cyan text background and black text.
intptr_t RecordingProcedure(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);

// Registers a bare main window class, creates the window and runs the
// dialog over it.
int RunFormOverMainWindow();

}  // namespace testing_dialogs
