// Starting and stopping the engine (DbInit and DbShutdown of db.h).
#pragma once

#include <cstdint>

#include "engine/db.h"

// Closes one open file for DbShutdown, which also runs at exit.  Closing a
// file is the file pairs' step: they hand it down when they open a file.
using FileCloser = EngineStatus (*)(uint16_t handle);
void SetFileCloser(FileCloser close);
