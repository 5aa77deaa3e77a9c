/*
 * Hands out and takes back slots of the global handle table, which are numbered from 1. Both
 * functions share lowestFreeHint: allocation takes that slot and moves the hint on, release pulls
 * it back when a lower slot comes free.
 */
#include "engine/frame/handles.h"

#include "engine/frame/checked_pages.h"
#include "engine/frame/controlblock.h"
#include "engine/frame/frame.h"
#include "engine/host/memory.h"

EngineStatus AllocateHandle(uint16_t entryCount, uint16_t* handle) {
    *handle = 0;
    uint16_t h = g_engine.lowestFreeHint;
    while (g_engine.slotCount < h) {
        if (g_engine.slotCount + kHandleGrowth > kMaxHandleSlots) return kDbOverflow;
        void* table = g_engine.handles;
        EngineStatus status = MemResizeArray(g_engine.slotCount + kHandleGrowth + 1u, sizeof(HandleSlot),
                                             &g_engine.handlesMemHandle, &table, g_engine.slotCount + 1u);
        if (status != kDbOk) return status;
        g_engine.handles = static_cast<HandleSlot*>(table);
        g_engine.slotCount = static_cast<uint16_t>(g_engine.slotCount + kHandleGrowth);
    }
    // With 4 slots all taken, the hint ends at 5, one past the table, and the next call grows the
    // table before using slot 5.
    do {
        ++g_engine.lowestFreeHint;
    } while (g_engine.lowestFreeHint <= g_engine.slotCount &&
             g_engine.handles[g_engine.lowestFreeHint].memHandle != 0);
    g_engine.handles[h].kind = kSlotKindFile;
    EngineStatus status = AllocControlBlock(h, entryCount);
    if (status != kDbOk) {
        g_engine.handles[h] = HandleSlot{};
        if (h < g_engine.lowestFreeHint) g_engine.lowestFreeHint = h;
        return status;
    }
    *handle = h;
    return kDbOk;
}

void ReleaseHandle(uint16_t* handle) {
    uint16_t h = *handle;
    if (h < 1 || h > g_engine.slotCount || g_engine.handles[h].memHandle == 0) return;
    HandleSlot& slot = g_engine.handles[h];
    RemoveKeyCursors(h);
    ForgetChecked(slot.fcb);
    // The name's handle lives in the control block, so it is released before the block's own
    // memory.
    MemRelease(&slot.fcb->nameHandle);
    MemRelease(&slot.memHandle);
    if (h < g_engine.lowestFreeHint) g_engine.lowestFreeHint = h;
    slot = HandleSlot{};
    *handle = 0;
}
