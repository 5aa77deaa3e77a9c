// The engine frame: process-wide state, the handle table's slots, the
// request block every operation fills and the lookups of a file's entries.
#pragma once

#include <cstdint>
#include <iterator>
#include <new>

#include "engine/db.h"
#include "engine/frame/fileformat.h"

// Compares a searched or entered value (a) with a value in the index (b):
// negative, 0 or positive.
using KeyCompare = int (*)(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength);

// Cursor states.
constexpr uint16_t kCursorOrdinal = 0x01;  // the ordinal is valid
constexpr uint16_t kCursorOnEntry = 0x02;
constexpr uint16_t kCursorNode = 0x04;  // node position and slot are valid
constexpr uint16_t kCursorPositioned = kCursorOrdinal | kCursorOnEntry | kCursorNode;
constexpr uint16_t kCursorBeforeFirst = 0x40;
constexpr uint16_t kCursorAfterLast = 0x80;

// Per-key state of an open index file.
struct KeyCursor {
    KeyCompare compare = nullptr;
    uint16_t indexHandle = 0;
    uint16_t nodeSize = 0;
    uint16_t dataEntry = 0;  // data file entry the key is built from (0 = none)
    uint16_t slot = 0;       // current slot index in the current node
    uint32_t nodePosition = 0;
    uint32_t ordinal = 0;  // 1-based number of the current entry in key order
    uint16_t state = 0;
    // How many insertions in a row went behind the tree's last entry (at
    // most 2): keys entered in ascending order.  A hint, never a position.
    uint8_t insertionsAtEnd = 0;
};

struct HandleSlot {
    uint16_t kind = 0;  // 1 = an open file
    FileControlBlock* fcb = nullptr;
    uint16_t memHandle = 0;  // 0 = slot free
};
constexpr uint16_t kSlotKindFile = 1;
constexpr uint16_t kHandleGrowth = 4;
constexpr uint16_t kMaxHandleSlots = 0xFFF0;

struct RequestBlock {
    RecordBuffer a{};  // key value or record to work on
    RecordBuffer b{};  // second buffer; b.position carries found positions
    FileControlBlock* data = nullptr;
    FileControlBlock* index = nullptr;
    KeyCursor* cursor = nullptr;
    DictEntry* keyEntry = nullptr;
    DictEntry* fieldEntry = nullptr;
    uint16_t dataHandle = 0;
    uint16_t indexHandle = 0;
    uint16_t fieldId = 0;
    uint16_t keyIndex = 0;
    uint16_t keyId = 0;
    uint16_t fieldIndex = 0;
};

struct BufferDescriptor;

struct EngineState {
    uint16_t lastBuffer = 0;  // buffer count - 1; 0 = not initialised
    uint8_t* bufferArea = nullptr;
    uint16_t bufferAreaHandle = 0;  // 0 when the caller supplied the area
    BufferDescriptor* descriptors = nullptr;
    uint16_t descriptorsHandle = 0;
    HandleSlot* handles = nullptr;
    uint16_t handlesMemHandle = 0;
    uint16_t slotCount = 0;
    uint16_t lowestFreeHint = 1;
    uint16_t freeRunHead = 0, freeRunTail = 0;
    uint16_t lruHead = 0, lruTail = 0;  // head = most recently used
    RequestBlock shared;                // cursor operations and single key changes
};

extern EngineState g_engine;

inline bool EngineInitialised() { return g_engine.lastBuffer != 0; }
// The scratch buffer for record transfers: buffer 0 of the cache.
inline uint8_t* ScratchBuffer() { return g_engine.bufferArea; }

// Whether the handle names an open file.
inline bool SlotInUse(uint16_t handle) {
    return handle >= 1 && handle <= g_engine.slotCount && g_engine.handles[handle].memHandle != 0 &&
           g_engine.handles[handle].kind == kSlotKindFile;
}

// The control block of an open file, or null for a handle not in use.
inline FileControlBlock* ControlBlockOf(uint16_t handle) {
    return EngineInitialised() && SlotInUse(handle) ? g_engine.handles[handle].fcb : nullptr;
}

// The first failure of steps that all run, such as the parts of a close.
struct FirstFailure {
    EngineStatus status = kDbOk;
    void Note(EngineStatus step) {
        if (status == kDbOk) status = step;
    }
};

// Runs `step`; memory that the standard containers under it cannot get is
// reported as kSysOutOfMemory instead of escaping to the engine's caller.
template <typename Step>
EngineStatus CatchOutOfMemory(Step&& step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return kSysOutOfMemory;
    }
}

// The position of the first entry with `id` in a file's entry table, or -1.
// Every field of every record is looked up this way, so the place found is
// remembered; a remembered place still holding the id is the first one,
// since the hints are forgotten whenever the table may change.
int FindEntryInTable(FileControlBlock* fcb, uint16_t id);  // the walk after a miss
inline int FindEntry(FileControlBlock* fcb, uint16_t id) {
    const uint16_t hint = fcb->entryHints[id % std::size(fcb->entryHints)];
    if (hint < fcb->entryCount() && fcb->entries()[hint].id == id) return hint;
    return FindEntryInTable(fcb, id);
}

// The entry of field `id` (0 = the data file entry) of a data file, or null.
inline DictEntry* FieldEntry(FileControlBlock* data, uint16_t id, uint16_t& index) {
    if (id == 0) id = data->entries()[0].id;
    const int i = FindEntry(data, id);
    if (i < 0) return nullptr;
    index = static_cast<uint16_t>(i);
    return &data->entries()[i];
}
