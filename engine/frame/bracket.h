// The operation bracket: every operation on a file pair runs between
// BeginOperation and EndOperation, which decide when header images are
// refreshed from disk and written back.
#pragma once

#include <cstdint>

#include "engine/db.h"

enum class LockOperation { Lock, Unlock };

// A header that cannot be read or written fails the operation; it is tried
// again by the next one.
[[nodiscard]] EngineStatus BeginOperation(uint16_t handle);
[[nodiscard]] EngineStatus EndOperation(uint16_t handle);
// Ends the operation; its own `status`, or the end's failure after success.
[[nodiscard]] EngineStatus FinishOperation(uint16_t handle, EngineStatus status);
// Region locking is not offered: always kDbLockedByOther.
EngineStatus LockRegion(uint16_t handle, LockOperation operation);
