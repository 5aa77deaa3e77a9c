// The operation bracket: every operation on a file pair runs between
// BeginOperation and EndOperation, which decide when header images are
// refreshed from disk and written back.
#pragma once

#include <cstdint>

#include "engine/db.h"

enum class LockOperation { Lock, Unlock };

EngineStatus BeginOperation(uint16_t handle);
EngineStatus EndOperation(uint16_t handle);
// Region locking is not offered: always kDbLockedByOther.
EngineStatus LockRegion(uint16_t handle, LockOperation operation);
