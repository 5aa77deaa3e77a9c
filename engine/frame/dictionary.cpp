#include "engine/frame/dictionary.h"

#include <algorithm>

#include "engine/frame/fieldtypes.h"
#include "engine/frame/frame.h"

namespace {

struct RegistryEntry {
    uint16_t id;
    uint16_t registryClass;
    void* object;
};

// Kept in ascending order of (class, id).
struct Registry {
    RegistryEntry entries[kRegistryCapacity];
    uint16_t count = 0;
};

Registry& TheRegistry() {
    static Registry registry{};
    return registry;
}

uint32_t OrderKey(uint16_t registryClass, uint16_t id) {
    return (static_cast<uint32_t>(registryClass) << 16) | id;
}

// The first entry not below (class, id).
uint16_t LowerBound(const Registry& r, uint16_t registryClass, uint16_t id) {
    uint32_t key = OrderKey(registryClass, id);
    uint16_t i = 0;
    while (i < r.count && OrderKey(r.entries[i].registryClass, r.entries[i].id) < key) ++i;
    return i;
}

constexpr uint16_t kDroppedFileFlags = static_cast<uint16_t>(~0xD3FEu);
constexpr uint16_t kMaxKeyLength = 21846;
constexpr uint16_t kNodeBlockMask = 0x7F;
constexpr uint32_t kBlockBytes = 512;

}  // namespace

int RegistryAdd(uint16_t registryClass, uint16_t id, void* object) {
    Registry& r = TheRegistry();
    uint16_t i = LowerBound(r, registryClass, id);
    if (i < r.count && r.entries[i].registryClass == registryClass && r.entries[i].id == id) {
        r.entries[i].object = object;
        return 1;
    }
    if (r.count == kRegistryCapacity) return 0;
    std::move_backward(r.entries + i, r.entries + r.count, r.entries + r.count + 1);
    r.entries[i] = RegistryEntry{id, registryClass, object};
    ++r.count;
    return 1;
}

void* RegistryFind(uint16_t registryClass, uint16_t id) {
    Registry& r = TheRegistry();
    uint16_t i = LowerBound(r, registryClass, id);
    if (i < r.count && r.entries[i].registryClass == registryClass && r.entries[i].id == id)
        return r.entries[i].object;
    return nullptr;
}

int DbRegisterDictionary(DictEntry* dictionary, uint16_t id) {
    return RegistryAdd(kClassDictionary, id, dictionary);
}

DictEntry* DbFindDictionary(uint16_t id) {
    return static_cast<DictEntry*>(RegistryFind(kClassDictionary, id));
}

DictEntry* DbFindDictEntry(uint16_t dictionaryId, uint16_t entryId) {
    DictEntry* dictionary = DbFindDictionary(dictionaryId);
    if (dictionary == nullptr || (dictionary[0].id == 0 && dictionary[0].type == kTypeEnd)) return nullptr;
    if (entryId == 0) return dictionary;
    for (DictEntry* e = dictionary; e->type != kTypeEnd; ++e) {
        if (e->id == entryId) return e;
    }
    return nullptr;
}

EngineStatus LayOutDictionary(DictEntry* dictionary, bool forIndex, DictionaryLayout* layout) {
    if (dictionary == nullptr || layout == nullptr) return kDbIllegalParameter;
    DictionaryLayout l;
    uint32_t running = 0;
    bool anyEntry = false;
    for (DictEntry* e = dictionary; e->type != kTypeEnd; ++e) {
        anyEntry = true;
        if (e->type == kTypeDataFile) {
            if (l.dataEntry != nullptr) return kDbIllegalParameter;
            e->flags &= static_cast<uint16_t>(~kDroppedFileFlags);
            l.dataEntry = e;
            continue;
        }
        if (e->type == kTypeIndexFile) {
            if (l.indexEntry != nullptr) return kDbIllegalParameter;
            e->flags = static_cast<uint16_t>((e->flags & ~kDroppedFileFlags) | kFileIndex);
            l.indexEntry = e;
            continue;
        }
        if (e->type >= kTypeLimit) return kDbIllegalParameter;
        if (IsTextType(e->type)) e->flags |= kFlagText;
        if (e->id == 0) continue;
        e->offset = static_cast<uint16_t>(running);
        running += e->size;
        if (running > 0xFFFF) return kDbIllegalParameter;  // a record must fit its 16-bit length
        ++l.fieldCount;
        if (e->flags & kFlagKey) {
            if (static_cast<uint32_t>(e->keyLength) + e->keyStart > e->size) return kDbIllegalParameter;
            ++l.keyCount;
            l.longestKey = std::max(l.longestKey, e->keyLength);
        }
    }
    if (!anyEntry) return kDbIllegalParameter;
    l.recordLength = static_cast<uint16_t>(running);
    l.nodeBlocks =
        static_cast<uint16_t>(((3u * l.longestKey + kBlockBytes - 1) / kBlockBytes) & kNodeBlockMask);
    if (forIndex) {
        if (l.indexEntry == nullptr || l.longestKey >= kMaxKeyLength ||
            l.nodeBlocks > g_engine.lastBuffer + 1u)
            return kDbIllegalParameter;
    } else if (l.dataEntry == nullptr || l.fieldCount == 0) {
        return kDbIllegalParameter;
    }
    if (l.dataEntry != nullptr) l.dataEntry->size = l.recordLength;
    if (l.indexEntry != nullptr && (l.indexEntry->size & 0xFF) < l.nodeBlocks)
        l.indexEntry->size = l.nodeBlocks;
    *layout = l;
    return kDbOk;
}
