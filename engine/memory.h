// Memory layer: heap blocks named by 16-bit handles (0 = none).
//
// Blocks never move, so "locking" only hands out the pointer; the handle
// discipline is kept because control blocks and record buffers store handles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/db.h"

enum class MemKind { FixedZeroed, Movable };

EngineStatus MemAlloc(uint32_t size, MemKind kind, uint16_t* handle);
void* MemLock(uint16_t handle);
EngineStatus MemUnlock(uint16_t handle);
EngineStatus MemFree(uint16_t handle);

// count * elementSize zero-initialised bytes; both outs 0 on failure.
EngineStatus MemAllocArray(uint32_t count, uint32_t elementSize, uint16_t* handle, void** pointer);
// A new array holding the first min(newCount, oldCount) elements of the old
// one, which is freed; on failure the old array stays.
EngineStatus MemResizeArray(uint32_t newCount, uint32_t elementSize, uint16_t* handle, void** pointer,
                            uint32_t oldCount);
// Frees a non-zero handle and sets it to 0.  Always 0.
EngineStatus MemRelease(uint16_t* handle);
// A movable block holding a copy of `text` with its terminating zero.
EngineStatus MemCopyText(const char* text, uint16_t* handle);

// Number of live blocks; lets tests prove that nothing leaks.
size_t MemLiveBlocks();
