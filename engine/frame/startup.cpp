/*
 * Builds the engine's global state from the settings and tears it down again. DbInit resets old
 * state, corrects the settings, allocates buffers, descriptors and handle table, and sets the hint
 * to 1 last. DbShutdown closes files through the registered closer, releases the slots still held,
 * then resets the state; it also runs at process exit.
 */
#include "engine/frame/startup.h"

#include <cstdlib>
#include <cstring>

#include "engine/frame/cache.h"
#include "engine/frame/frame.h"
#include "engine/frame/handles.h"
#include "engine/host/memory.h"
#include "engine/host/sysfile.h"

namespace {

constexpr uint16_t kMinBuffers = 10;
constexpr uint16_t kMinHandles = 2;
constexpr uint16_t kMaxHandles = 255;

bool g_systemReady = false;
bool g_atExitRegistered = false;
FileCloser g_closeFile = nullptr;

// Everything returns to its default except lowestFreeHint, which is carried over until DbInit
// succeeds and sets it to 1.
void ResetEngineState() {
    if (EngineInitialised()) {
        MemRelease(&g_engine.bufferAreaHandle);
        MemRelease(&g_engine.descriptorsHandle);
        MemRelease(&g_engine.handlesMemHandle);
    }
    uint16_t hint = g_engine.lowestFreeHint;
    g_engine = EngineState{};
    g_engine.lowestFreeHint = hint;
}

void ShutdownAtExit() { DbShutdown(); }

// Applies the settings rules in their fixed order.
EngineStatus CheckSettings(EngineSettings& s) {
    if (s.handleTableSize < kMinHandles) s.handleTableSize = kMinHandles;
    if (s.growthUnit == 0) s.growthUnit = 1;
    if (s.bufferCount < kMinBuffers) {
        // A caller's buffer area has a fixed size, so the count can't be raised to 10 on its
        // behalf.
        if (s.callerBufferArea != nullptr) return kDbIllegalParameter;
        s.bufferCount = kMinBuffers;
    }
    if (s.handleTableSize > kMaxHandles) return kDbIllegalParameter;
    return kDbOk;
}

EngineStatus AllocateEngineMemory(const EngineSettings& s) {
    size_t areaBytes = static_cast<size_t>(s.bufferCount) * kBlockSize;
    // The caller's area must hold bufferCount blocks, as all of it is zeroed. No memory handle is
    // recorded for it, so the engine doesn't release it.
    if (s.callerBufferArea != nullptr) {
        g_engine.bufferArea = static_cast<uint8_t*>(s.callerBufferArea);
        std::memset(g_engine.bufferArea, 0, areaBytes);
    } else {
        void* area;
        EngineStatus status = MemAllocArray(s.bufferCount, kBlockSize, &g_engine.bufferAreaHandle, &area);
        if (status != kDbOk) return status;
        g_engine.bufferArea = static_cast<uint8_t*>(area);
    }
    void* descriptors;
    EngineStatus status =
        MemAllocArray(s.bufferCount, sizeof(BufferDescriptor), &g_engine.descriptorsHandle, &descriptors);
    if (status != kDbOk) return status;
    g_engine.descriptors = static_cast<BufferDescriptor*>(descriptors);
    void* handles;
    // One extra slot, because handles run from 1 to slotCount and index the table directly.
    status = MemAllocArray(g_engine.slotCount + 1u, sizeof(HandleSlot), &g_engine.handlesMemHandle, &handles);
    if (status != kDbOk) return status;
    g_engine.handles = static_cast<HandleSlot*>(handles);
    return kDbOk;
}

}  // namespace

void SetFileCloser(FileCloser close) { g_closeFile = close; }

EngineStatus DbInit() {
    if (!g_systemReady) {
        SysInit(kSysInitialSlots);
        g_systemReady = true;
    }
    ResetEngineState();
    // Registered once per process; if atexit refuses, the next DbInit tries again.
    if (!g_atExitRegistered) g_atExitRegistered = std::atexit(ShutdownAtExit) == 0;
    EngineSettings& s = DbSettings();
    EngineStatus status = CheckSettings(s);
    if (status != kDbOk) return status;
    g_engine.lastBuffer = static_cast<uint16_t>(s.bufferCount - 1);
    // Must be set before AllocateEngineMemory, which sizes the handle table from it.
    g_engine.slotCount = s.handleTableSize;
    status = AllocateEngineMemory(s);
    if (status != kDbOk) {
        ResetEngineState();
        return status;
    }
    ResetCacheLists();
    g_engine.lowestFreeHint = 1;
    return kDbOk;
}

EngineStatus DbShutdown() {
    if (!EngineInitialised()) return kDbOk;
    if (g_closeFile != nullptr) {
        for (uint16_t h = 1; h <= g_engine.slotCount; ++h) {
            if (SlotInUse(h)) g_closeFile(h);
        }
    }
    // Anything the close left (an index whose close failed) is released here.
    for (uint16_t h = 1; h <= g_engine.slotCount; ++h) {
        if (g_engine.handles[h].memHandle != 0) {
            // ReleaseHandle zeroes the variable it is given, so passing h itself would restart the
            // loop.
            uint16_t handle = h;
            ReleaseHandle(&handle);
        }
    }
    ResetEngineState();
    return kDbOk;
}
