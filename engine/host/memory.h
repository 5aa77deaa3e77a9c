// Memory layer: heap blocks named by 16-bit handles (0 = none).
//
// Blocks never move, so "locking" only hands out the pointer; the handle
// discipline is kept because control blocks and record buffers store handles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/db.h"

enum class MemKind { FixedZeroed, Movable };

[[nodiscard]] EngineStatus MemAlloc(uint32_t size, MemKind kind, uint16_t* handle);
void* MemLock(uint16_t handle);
[[nodiscard]] EngineStatus MemUnlock(uint16_t handle);
[[nodiscard]] EngineStatus MemFree(uint16_t handle);

// count * elementSize zero-initialised bytes; both outs 0 on failure.
[[nodiscard]] EngineStatus MemAllocArray(uint32_t count, uint32_t elementSize, uint16_t* handle,
                                         void** pointer);
// A new array holding the first min(newCount, oldCount) elements of the old
// one, which is freed; on failure the old array stays.
[[nodiscard]] EngineStatus MemResizeArray(uint32_t newCount, uint32_t elementSize, uint16_t* handle,
                                          void** pointer, uint32_t oldCount);
// Frees a non-zero handle and sets it to 0.  Always 0.
EngineStatus MemRelease(uint16_t* handle);
// A movable block holding a copy of `text` with its terminating zero.
[[nodiscard]] EngineStatus MemCopyText(const char* text, uint16_t* handle);

// A zeroed block that is freed when it goes out of scope.
class MemBlock {
public:
    MemBlock() = default;
    MemBlock(const MemBlock&) = delete;
    MemBlock& operator=(const MemBlock&) = delete;
    ~MemBlock() { MemRelease(&handle_); }
    EngineStatus Allocate(uint32_t size) {
        MemRelease(&handle_);
        void* pointer = nullptr;
        EngineStatus status = MemAllocArray(size, 1, &handle_, &pointer);
        bytes_ = static_cast<uint8_t*>(pointer);
        return status;
    }
    uint8_t* bytes() const { return bytes_; }

private:
    uint16_t handle_ = 0;
    uint8_t* bytes_ = nullptr;
};

// Number of live blocks; lets tests prove that nothing leaks.
size_t MemLiveBlocks();

// Test seam: the n-th allocation from now on (1 = the next) fails with
// kSysOutOfMemory; with `persistent` every later one fails too.
void MemArmFault(uint64_t nth, bool persistent);
void MemDisarmFault();
// Whether the armed fault has struck since it was armed.
bool MemFaultStruck();
