/*
 * Keeps an index in step with a change to one record of its data file. MaintainKeys works out the
 * old and new value of the maintained keys, takes the old entry out and puts the new one in, and
 * reverses what it did when a step fails. Both kinds of change pass through ChangeEntry, which
 * overwrites g_engine.shared, so a caller cannot rely on that block afterwards. The lists of keys,
 * values and progress live in one static object, so MaintainKeys must not be entered again while
 * it runs.
 */
#include "engine/keymaint.h"

#include <vector>

#include "engine/btree.h"

namespace {

enum class Change : uint8_t { None, Removed, Entered, Moved };

EngineStatus ChangeEntry(uint16_t indexHandle, uint16_t keyId, const void* value, uint16_t length,
                         uint32_t position, bool enter) {
    RequestBlock& request = g_engine.shared;
    request = RequestBlock{};
    request.indexHandle = indexHandle;
    request.keyId = keyId;
    EngineStatus status = ValidateRequest(request, kNeedIndex | kWriteAccess | kKeyLookup);
    if (status != kDbOk) return status;
    // The request takes the caller's pointer, not a copy made here, so the value must stay valid
    // until the call returns.
    request.a.data = const_cast<void*>(value);
    request.a.length = length;
    request.b.position = position;
    return enter ? InsertKey(request) : DeleteKey(request);
}

// The field pointer leads into the data file's entry table, so an element is good only while that
// table stays in place; the list is rebuilt for each record operation.
struct KeyOfRecord {
    uint16_t keyId = 0;
    KeyCompare compare = nullptr;
    const DictEntry* field = nullptr;
};

// The maintained keys of the pair, in the index's order.
void ListMaintainedKeys(const FileControlBlock* data, const FileControlBlock* index,
                        std::vector<KeyOfRecord>& keys) {
    keys.clear();
    // Entries 0 and 1 of an index are its internal keys, which belong to no field.
    for (uint16_t i = 2; i < index->entryCount() && i < index->keyCursorCapacity; ++i) {
        uint16_t fieldIndex = index->keyCursors[i].dataEntry;
        // LinkPair stores field numbers from 2 up, so 0 marks a key that was not matched to a
        // field.
        if (fieldIndex == 0 || fieldIndex >= data->entryCount()) continue;
        const DictEntry& field = data->entries()[fieldIndex];
        if ((field.flags & (kFlagKey | kFlagNotMaintained)) != kFlagKey) continue;
        keys.push_back({index->entries()[i].id, index->keyCursors[i].compare, &field});
    }
}

// What one record operation does to its keys.  Kept from one operation to
// the next so that an operation allocates nothing; operations run one at a
// time.
struct KeyWork {
    std::vector<KeyOfRecord> keys;
    // Runs parallel to keys: element k tells how far key k got, which is what the undo goes by.
    std::vector<Change> done;
    std::vector<RecordBuffer> oldValues, newValues;
};

KeyWork& TheKeyWork() {
    static KeyWork work;
    return work;
}

}  // namespace

// Looks at the pair as a whole, not at single keys, so it can be true where MaintainKeys then
// finds none to change.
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

// A null oldRecord means the record is new, a null newRecord that it goes away; with both given it
// is an update at the same position.
EngineStatus MaintainKeys(uint16_t dataHandle, const uint8_t* oldRecord, const uint8_t* newRecord,
                          uint32_t position) {
    FileControlBlock* data = ControlBlockOf(dataHandle);
    uint16_t indexHandle = data->partner;
    FileControlBlock* index = ControlBlockOf(indexHandle);
    if (index == nullptr) return kDbOk;
    KeyWork& work = TheKeyWork();
    ListMaintainedKeys(data, index, work.keys);
    const std::vector<KeyOfRecord>& keys = work.keys;
    std::vector<Change>& done = work.done;
    std::vector<RecordBuffer>& oldValues = work.oldValues;
    std::vector<RecordBuffer>& newValues = work.newValues;
    done.assign(keys.size(), Change::None);
    oldValues.assign(keys.size(), RecordBuffer{});
    newValues.assign(keys.size(), RecordBuffer{});

    EngineStatus failure = kDbOk;
    size_t k = 0;
    for (; k < keys.size(); ++k) {
        const KeyOfRecord& key = keys[k];
        if (oldRecord != nullptr) RecordKeyValue(*key.field, oldRecord, oldValues[k]);
        if (newRecord != nullptr) RecordKeyValue(*key.field, newRecord, newValues[k]);
        const RecordBuffer& oldValue = oldValues[k];
        const RecordBuffer& newValue = newValues[k];
        // An update that leaves the key equal in the index's own order needs no change, as the
        // position is the same too. Without a compare function the entry is replaced.
        if (oldRecord != nullptr && newRecord != nullptr && key.compare != nullptr &&
            key.compare(static_cast<const uint8_t*>(newValue.data), newValue.length,
                        static_cast<const uint8_t*>(oldValue.data), oldValue.length) == 0)
            continue;
        if (oldRecord != nullptr) {
            failure = DeleteKeyEntry(indexHandle, key.keyId, oldValue.data, oldValue.length, position);
            if (failure != kDbOk) break;
            done[k] = Change::Removed;
        }
        if (newRecord != nullptr) {
            failure = InsertKeyEntry(indexHandle, key.keyId, newValue.data, newValue.length, position);
            if (failure != kDbOk) break;
            done[k] = done[k] == Change::Removed ? Change::Moved : Change::Entered;
        }
    }
    if (failure == kDbOk) return kDbOk;
    // Undo, the failing key included: an update whose new value was refused
    // gets its old entry back.
    for (size_t i = 0; i <= k && i < keys.size(); ++i) {
        const KeyOfRecord& key = keys[i];
        if (done[i] == Change::Entered || done[i] == Change::Moved)
            DeleteKeyEntry(indexHandle, key.keyId, newValues[i].data, newValues[i].length, position);
        if (done[i] == Change::Removed || done[i] == Change::Moved)
            InsertKeyEntry(indexHandle, key.keyId, oldValues[i].data, oldValues[i].length, position);
    }
    return failure;
}
