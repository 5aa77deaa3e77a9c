#include "engine/frame/frame.h"

#include <iterator>

EngineState g_engine;

EngineSettings& DbSettings() {
    static EngineSettings settings;
    return settings;
}

int FindEntryInTable(FileControlBlock* fcb, uint16_t id) {
    const DictEntry* entries = fcb->entries();
    const uint16_t count = fcb->entryCount();
    for (uint16_t i = 0; i < count; ++i) {
        if (entries[i].id == id) {
            fcb->entryHints[id % std::size(fcb->entryHints)] = i;
            return i;
        }
    }
    return -1;
}
