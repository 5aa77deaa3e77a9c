#include "engine/frame/controlblock.h"

#include <cstring>
#include <new>

#include "engine/frame/fieldtypes.h"
#include "engine/frame/frame.h"
#include "engine/host/memory.h"

EngineStatus AllocControlBlock(uint16_t handle, uint16_t entryCount) {
    HandleSlot& slot = g_engine.handles[handle];
    uint16_t imageLength = HeaderImageLength(entryCount);
    if (slot.fcb == nullptr || slot.fcb->imageLength < imageLength) {
        uint16_t memHandle;
        void* block;
        EngineStatus status = MemAllocArray(sizeof(FileControlBlock) + imageLength, 1, &memHandle, &block);
        if (status != kDbOk) return status;
        auto* fcb = new (block) FileControlBlock;
        if (slot.fcb != nullptr) {
            std::memcpy(block, slot.fcb, sizeof(FileControlBlock) + slot.fcb->imageLength);
            MemRelease(&slot.memHandle);
        }
        fcb->imageLength = imageLength;
        slot.fcb = fcb;
        slot.memHandle = memHandle;
    }
    FileControlBlock* fcb = slot.fcb;
    fcb->Set16(hdr::kEntryTableOffset, hdr::kFixedSize);
    fcb->Set16(hdr::kEntryTableSize, static_cast<uint16_t>(hdr::kEntrySize * entryCount));
    fcb->Set16(hdr::kEntryCount, entryCount);
    fcb->ForgetEntryHints();
    return kDbOk;
}

EngineStatus AllocKeyCursors(uint16_t handle) {
    FileControlBlock* fcb = g_engine.handles[handle].fcb;
    uint16_t count = fcb->entryCount();
    if (fcb->keyCursors != nullptr && fcb->keyCursorCapacity >= count) return kDbOk;
    void* cursors = fcb->keyCursors;
    EngineStatus status =
        MemResizeArray(count, sizeof(KeyCursor), &fcb->cursorsHandle, &cursors, fcb->keyCursorCapacity);
    if (status != kDbOk) return status;
    fcb->keyCursors = static_cast<KeyCursor*>(cursors);
    fcb->keyCursorCapacity = count;
    return kDbOk;
}

void RemoveKeyCursors(uint16_t handle) {
    FileControlBlock* fcb = g_engine.handles[handle].fcb;
    if (fcb == nullptr) return;
    MemRelease(&fcb->cursorsHandle);
    fcb->keyCursors = nullptr;
    fcb->keyCursorCapacity = 0;
}

EngineStatus SetUpKeyCursor(uint16_t handle, const DictEntry& entry, uint16_t i) {
    FileControlBlock* fcb = g_engine.handles[handle].fcb;
    uint16_t nodeSize = fcb->unitSize();
    if (nodeSize < 3u * entry.keyLength || i >= fcb->keyCursorCapacity) return kDbIllegalParameter;
    KeyCursor& cursor = fcb->keyCursors[i];
    cursor.nodeSize = nodeSize;
    cursor.indexHandle = handle;
    cursor.compare = CompareForType(entry.type);
    return cursor.compare != nullptr ? kDbOk : kSysShortTransfer;
}
