// The handle table's slots: each open file's handle and control block.
#pragma once

#include <cstdint>

#include "engine/db.h"

// Takes the lowest free handle and gives it a control block for `entryCount`
// entries; *handle is 0 on failure.
[[nodiscard]] EngineStatus AllocateHandle(uint16_t entryCount, uint16_t* handle);
// Frees the control block, its cursors and name copy; sets *handle to 0.
void ReleaseHandle(uint16_t* handle);
