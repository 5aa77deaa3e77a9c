// Memory of an open file: its control block (with the header image) and its
// array of key cursors.
#pragma once

#include <cstdint>

#include "engine/db.h"

// Gives the handle's slot a control block for `entryCount` entries: kept when
// its header image is already long enough, else replaced by a larger copy.
// The image's entry table offset, size and count are set for `entryCount`.
[[nodiscard]] EngineStatus AllocControlBlock(uint16_t handle, uint16_t entryCount);
// Makes the index file's cursor array hold one cursor per entry.
[[nodiscard]] EngineStatus AllocKeyCursors(uint16_t handle);
void RemoveKeyCursors(uint16_t handle);
// Binds cursor i to its entry: comparison, owner and node size.  kDbIllegalParameter
// when the node cannot hold three keys; kSysShortTransfer for a type without an order.
[[nodiscard]] EngineStatus SetUpKeyCursor(uint16_t handle, const DictEntry& entry, uint16_t i);
