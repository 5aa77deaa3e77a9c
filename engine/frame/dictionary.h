// The definition registry and the layout of a dictionary into records and keys.
#pragma once

#include <cstdint>

#include "engine/db.h"

constexpr uint16_t kRegistryCapacity = 127;
constexpr uint16_t kClassDictionary = 3;

int RegistryAdd(uint16_t registryClass, uint16_t id, void* object);
void* RegistryFind(uint16_t registryClass, uint16_t id);

// What a dictionary lays out to.  The walk completes the caller's entries in
// place: text flags, field offsets, file entry flags and the data entry's
// record length.
struct DictionaryLayout {
    DictEntry* dataEntry = nullptr;
    DictEntry* indexEntry = nullptr;
    uint16_t fieldCount = 0;
    uint16_t keyCount = 0;
    uint16_t recordLength = 0;
    uint16_t longestKey = 0;
    uint16_t nodeBlocks = 0;  // blocks a node needs for three of the longest keys
};

// kDbIllegalParameter for a broken dictionary, or when the file asked for
// (index or data) cannot be built from it.
[[nodiscard]] EngineStatus LayOutDictionary(DictEntry* dictionary, bool forIndex, DictionaryLayout* layout);
