// The owner data of a collection: 214 bytes in the user-data area of its
// data file header, the dialog that writes them and the two displays.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "stamps/list_kind.h"
#include "stamps/owner_data.h"

bool ReadOwnerData(WindowHandle owner);
void WriteOwnerData(WindowHandle owner);
// Runs DATEIDATEN over the open collection (the edit brush prepared by the caller).
void RunOwnerDataDialog(WindowHandle owner);
void ShowOwnerData();
void ShowFileInfo();

intptr_t INFODLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
