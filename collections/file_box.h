// The one file selection box of every command that works on an existing
// collection file: it returns only files that exist, as full paths.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

// Chooses the template and help code of the next box; set by the caller.
inline constexpr uint16_t kFileBoxOpen = 1;
inline constexpr uint16_t kFileBoxDelete = 2;
inline constexpr uint16_t kFileBoxPrint = 3;
inline constexpr uint16_t kFileBoxFilterOrExport = 4;
inline constexpr uint16_t kFileBoxComparison = 5;
extern uint16_t FileBoxMode;
// Set when the user cancelled the box; callers clear it before showing it.
extern bool FileBoxCancelled;

// Low 16 bits: the open mode of the existence test; bit 16: the file must exist.
inline constexpr uint32_t kFileBoxMustExist = 0x10000;
inline constexpr uint32_t kFileBoxFlags = 0x114000;

// Runs the box of the current FileBoxMode. 0 when cancelled (FileBoxCancelled
// is set) or when a missing file ends a box without kFileBoxMustExist;
// `result` is then unchanged. Otherwise the existence test's result, and
// `result` holds the full path, also copied to Program().chosen_path.
// A directory the user changed into stays the current directory.
uint16_t ShowFileBox(WindowHandle owner, const char* title, uint32_t flags, const char* pattern,
                     std::string& result);

intptr_t DLGFNAUF(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
