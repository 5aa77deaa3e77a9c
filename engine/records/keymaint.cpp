#include "engine/records/keymaint.h"

#include <vector>

#include "engine/btree/btree_access.h"
#include "engine/btree/btree_journal.h"
#include "engine/frame/request.h"

namespace {

EngineStatus ChangeEntry(uint16_t indexHandle, uint16_t keyId, const void* value, uint16_t length,
                         uint32_t position, bool enter) {
    RequestBlock& request = g_engine.shared;
    request = RequestBlock{};
    request.indexHandle = indexHandle;
    request.keyId = keyId;
    EngineStatus status = ValidateRequest(request, kNeedIndex | kWriteAccess | kKeyLookup);
    if (status != kDbOk) return status;
    request.a.data = const_cast<void*>(value);
    request.a.length = length;
    request.b.position = position;
    return enter ? InsertKey(request) : DeleteKey(request);
}

// A maintained key with its tree, resolved once per operation as
// ValidateRequest and TreeOf would resolve it for each change.
struct KeyOfRecord {
    const DictEntry* field = nullptr;
    KeyCompare compare = nullptr;
    Tree tree;
    EngineStatus resolved = kDbOk;  // what a change of the key then returns instead
};

// The maintained keys of the pair, in the index's order.
void ListMaintainedKeys(uint16_t indexHandle, const FileControlBlock* data, FileControlBlock* index,
                        std::vector<KeyOfRecord>& keys) {
    keys.clear();
    const bool writable = !((data->mode | index->mode) & kFileReadOnly);
    for (uint16_t i = 2; i < index->entryCount() && i < index->keyCursorCapacity; ++i) {
        uint16_t fieldIndex = index->keyCursors[i].dataEntry;
        if (fieldIndex == 0 || fieldIndex >= data->entryCount()) continue;
        const DictEntry& field = data->entries()[fieldIndex];
        if ((field.flags & (kFlagKey | kFlagNotMaintained)) != kFlagKey) continue;
        KeyOfRecord& key = keys.emplace_back();
        key.field = &field;
        key.compare = index->keyCursors[i].compare;
        key.resolved =
            writable ? TreeOfKey(indexHandle, index, index->entries()[i].id, key.tree) : kDbIoError;
    }
}

// The change of one key's entry for the record at `position`.
EngineStatus ChangeKeyEntry(const KeyOfRecord& key, const RecordBuffer& value, uint32_t position,
                            bool enter) {
    if (key.resolved != kDbOk) return key.resolved;
    RequestBlock request;
    request.keyEntry = key.tree.key;
    request.a = value;
    request.b.position = position;
    EngineStatus status = KeyValue(request, KeyUse::Entry);
    if (status != kDbOk) return status;
    return enter ? InsertTreeEntry(key.tree, request) : DeleteTreeEntry(key.tree, request);
}

// The keys of the pair being worked on.  Kept from one operation to the
// next so that an operation allocates nothing; operations run one at a time.
struct KeyWork {
    std::vector<KeyOfRecord> keys;
};

KeyWork& TheKeyWork() {
    static KeyWork work;
    return work;
}

}  // namespace

bool HasMaintainedKeys(const FileControlBlock* data) {
    return data->partner != 0 && !(data->mode & kFileNoKeyMaintenance);
}

EngineStatus InsertKeyEntry(uint16_t indexHandle, uint16_t keyId, const void* value, uint16_t length,
                            uint32_t position) {
    return ChangeEntry(indexHandle, keyId, value, length, position, true);
}

EngineStatus DeleteKeyEntry(uint16_t indexHandle, uint16_t keyId, const void* value, uint16_t length,
                            uint32_t position) {
    return ChangeEntry(indexHandle, keyId, value, length, position, false);
}

EngineStatus MaintainKeys(uint16_t dataHandle, const uint8_t* oldRecord, const uint8_t* newRecord,
                          uint32_t position, IndexJournal& journal) {
    FileControlBlock* data = ControlBlockOf(dataHandle);
    uint16_t indexHandle = data->partner;
    FileControlBlock* index = ControlBlockOf(indexHandle);
    if (index == nullptr) return kDbOk;
    KeyWork& work = TheKeyWork();
    ListMaintainedKeys(indexHandle, data, index, work.keys);
    // A key that cannot be changed takes back the changes to the keys
    // before it: the record stays keyed as it was under every key.  Every
    // failure is taken back here, so the trees' own journals are covered.
    const JournalCover cover(journal);
    RecordBuffer oldValue, newValue;
    for (const KeyOfRecord& key : work.keys) {
        if (oldRecord != nullptr) RecordKeyValue(*key.field, oldRecord, oldValue);
        if (newRecord != nullptr) RecordKeyValue(*key.field, newRecord, newValue);
        if (oldRecord != nullptr && newRecord != nullptr && key.compare != nullptr &&
            key.compare(static_cast<const uint8_t*>(newValue.data), newValue.length,
                        static_cast<const uint8_t*>(oldValue.data), oldValue.length) == 0)
            continue;
        EngineStatus status = kDbOk;
        if (oldRecord != nullptr) status = ChangeKeyEntry(key, oldValue, position, false);
        if (status == kDbOk && newRecord != nullptr) status = ChangeKeyEntry(key, newValue, position, true);
        if (status != kDbOk) {
            static_cast<void>(journal.Undo());
            return status;
        }
    }
    return kDbOk;
}
