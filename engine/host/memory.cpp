#include "engine/host/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// blocks[h] is the block of handle h; slot 0 is never used.  Both tables
// are never destroyed: the engine's at-exit shutdown frees blocks after
// static destructors may already have run.
std::vector<void*>& Blocks() {
    static auto* blocks = new std::vector<void*>(1, nullptr);
    return *blocks;
}
std::vector<uint16_t>& FreeHandles() {
    static auto* handles = new std::vector<uint16_t>;
    return *handles;
}
size_t g_live = 0;

// The test seam: the allocation numbered `failAt` (counted from arming)
// fails, and with `persistent` every later one too.
struct AllocationFault {
    bool armed = false;
    bool persistent = false;
    bool struck = false;
    uint64_t failAt = 0;
    uint64_t count = 0;
} g_fault;

bool AllocationFails() {
    if (!g_fault.armed) return false;
    ++g_fault.count;
    if (g_fault.count < g_fault.failAt || (g_fault.count > g_fault.failAt && !g_fault.persistent))
        return false;
    g_fault.struck = true;
    return true;
}

constexpr size_t kMaxHandles = 0xFFFF;

void* BlockOf(uint16_t handle) {
    auto& blocks = Blocks();
    return handle < blocks.size() ? blocks[handle] : nullptr;
}

}  // namespace

EngineStatus MemAlloc(uint32_t size, MemKind kind, uint16_t* handle) {
    if (handle == nullptr) return kSysShortTransfer;
    *handle = 0;
    auto& blocks = Blocks();
    auto& freeHandles = FreeHandles();
    if (freeHandles.empty() && blocks.size() > kMaxHandles) return kSysOutOfMemory;
    if (AllocationFails()) return kSysOutOfMemory;
    // A zero-size block still needs a distinct, non-null address.
    size_t bytes = size == 0 ? 1 : size;
    void* block = kind == MemKind::FixedZeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    if (block == nullptr) return kSysOutOfMemory;
    uint16_t h;
    if (!freeHandles.empty()) {
        h = freeHandles.back();
        freeHandles.pop_back();
        blocks[h] = block;
    } else {
        // The tables grow here only, and the free list as far as the blocks
        // do, so that freeing never needs memory.
        try {
            freeHandles.reserve(blocks.size());
            blocks.push_back(block);
        } catch (const std::bad_alloc&) {
            std::free(block);
            return kSysOutOfMemory;
        }
        h = static_cast<uint16_t>(blocks.size() - 1);
    }
    ++g_live;
    *handle = h;
    return kDbOk;
}

void* MemLock(uint16_t handle) { return BlockOf(handle); }

EngineStatus MemUnlock(uint16_t handle) { return BlockOf(handle) ? kDbOk : kSysBadHandle; }

EngineStatus MemFree(uint16_t handle) {
    void* block = BlockOf(handle);
    if (block == nullptr) return kSysBadHandle;
    std::free(block);
    Blocks()[handle] = nullptr;
    FreeHandles().push_back(handle);
    --g_live;
    return kDbOk;
}

EngineStatus MemAllocArray(uint32_t count, uint32_t elementSize, uint16_t* handle, void** pointer) {
    if (handle == nullptr || pointer == nullptr) return kSysShortTransfer;
    *pointer = nullptr;
    uint64_t size = static_cast<uint64_t>(count) * elementSize;
    if (size > 0xFFFFFFFFu) {
        *handle = 0;
        return kSysOutOfMemory;
    }
    EngineStatus status = MemAlloc(static_cast<uint32_t>(size), MemKind::FixedZeroed, handle);
    if (status == kDbOk) *pointer = MemLock(*handle);
    return status;
}

EngineStatus MemResizeArray(uint32_t newCount, uint32_t elementSize, uint16_t* handle, void** pointer,
                            uint32_t oldCount) {
    if (handle == nullptr || pointer == nullptr) return kSysShortTransfer;
    uint16_t newHandle;
    void* newPointer;
    EngineStatus status = MemAllocArray(newCount, elementSize, &newHandle, &newPointer);
    if (status != kDbOk) return status;
    if (*pointer != nullptr) {
        uint32_t kept = newCount < oldCount ? newCount : oldCount;
        std::memcpy(newPointer, *pointer, static_cast<size_t>(kept) * elementSize);
    }
    MemRelease(handle);
    *handle = newHandle;
    *pointer = newPointer;
    return kDbOk;
}

EngineStatus MemRelease(uint16_t* handle) {
    if (handle != nullptr && *handle != 0) {
        // A handle that names no block has nothing left to free.
        static_cast<void>(MemFree(*handle));
        *handle = 0;
    }
    return kDbOk;
}

EngineStatus MemCopyText(const char* text, uint16_t* handle) {
    if (text == nullptr || handle == nullptr) return kSysShortTransfer;
    size_t length = std::strlen(text);
    if (length >= 0xFFFFFFFFu) return kSysOutOfMemory;
    EngineStatus status = MemAlloc(static_cast<uint32_t>(length + 1), MemKind::Movable, handle);
    if (status == kDbOk) std::memcpy(MemLock(*handle), text, length + 1);
    return status;
}

size_t MemLiveBlocks() { return g_live; }

void MemArmFault(uint64_t nth, bool persistent) {
    g_fault = AllocationFault{true, persistent, false, nth, 0};
}

void MemDisarmFault() { g_fault.armed = false; }

bool MemFaultStruck() { return g_fault.struck; }
