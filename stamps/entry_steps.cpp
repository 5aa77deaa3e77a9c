#include "stamps/entry_steps.h"

#include <cstdlib>
#include <cstring>

namespace {

EngineStatus PutField(uint16_t handle, uint16_t id, RecordBuffer& record, const void* value, size_t length) {
    RecordBuffer buffer{0, const_cast<void*>(value), static_cast<uint16_t>(length), 0, 0};
    return DbPutField(handle, id, &record, &buffer);
}

// Both buffers were allocated for the collection's data file.
void CopyRecord(const RecordBuffer& from, RecordBuffer& to) {
    to.length = from.length;
    to.position = from.position;
    std::memcpy(to.data, from.data, from.length);
}

EngineStatus StepCursor(StampCollection& collection, int32_t count) {
    return DbStep(collection.Handle(), field::kKatalognummer, &collection.Main(), count);
}

}  // namespace

EngineStatus PutEntry(uint16_t handle, const StampEntry& entry, RecordBuffer& record) {
    EngineStatus first = kDbOk;
    for (const StampField& field : StampFields()) {
        const char* text = FieldText(entry, field);
        EngineStatus status = kDbOk;
        if (field.kind == StampFieldKind::kNumber) {
            const auto number = static_cast<uint32_t>(std::strtol(text, nullptr, 10));
            status = PutField(handle, field.id, record, &number, sizeof number);
        } else {
            status = PutField(handle, field.id, record, text, DbStrLenMax(text, field.width));
        }
        if (first == kDbOk) first = status;
    }
    return first;
}

EngineStatus GetEntryText(uint16_t handle, RecordBuffer& record, uint16_t id, char* text) {
    std::string_view view;
    const EngineStatus status = ViewEntryText(handle, record, id, view);
    if (status == kDbOk) {
        std::memcpy(text, view.data(), view.size());
        text[view.size()] = 0;
    }
    return status;
}

EngineStatus LoadEntry(uint16_t handle, RecordBuffer& record, StampEntry& entry) {
    EngineStatus first = kDbOk;
    for (const StampField& field : StampFields()) {
        char* text = FieldText(entry, field);
        EngineStatus status = kDbOk;
        if (field.kind == StampFieldKind::kNumber) {
            uint32_t number = 0;
            status = GetEntryNumber(handle, record, number);
            if (status == kDbOk) DbLongToText(number, 10, text);
        } else {
            status = GetEntryText(handle, record, field.id, text);
        }
        if (first == kDbOk) first = status;
    }
    return first;
}

EngineStatus InsertEntry(StampCollection& collection, const StampEntry& entry) {
    const EngineStatus put = PutEntry(collection.Handle(), entry, collection.Main());
    if (put != kDbOk) return put;
    return DbInsert(collection.Handle(), &collection.Main());
}

EngineStatus UpdateEntry(StampCollection& collection, const StampEntry& entry) {
    CopyRecord(collection.Main(), collection.Second());
    EngineStatus status = PutEntry(collection.Handle(), entry, collection.Main());
    if (status == kDbOk) status = DbUpdate(collection.Handle(), &collection.Main(), &collection.Second());
    if (status != kDbOk) CopyRecord(collection.Second(), collection.Main());
    return status;
}

EngineStatus DeleteCurrentEntry(StampCollection& collection) {
    return DbDelete(collection.Handle(), &collection.Main());
}

EntryStep StepEntries(StampCollection& collection, int32_t count) {
    const EngineStatus status = StepCursor(collection, count);
    if (status == kDbOk) return EntryStep{StepResult::kRead, kDbOk};
    if (status != kDbNotFound) return EntryStep{StepResult::kUnreadable, status};
    const EngineStatus back = StepCursor(collection, count <= 0 ? 1 : -1);
    return EntryStep{StepResult::kEndOfFile, back == kDbNotFound ? kDbOk : back};
}

EngineStatus RewindEntries(StampCollection& collection) {
    return DbRewind(collection.Handle(), field::kKatalognummer);
}

EngineStatus CountEntries(StampCollection& collection, long& count) {
    RecordBuffer held{0, nullptr, 0, 0, kAllRecords};
    const EngineStatus status = DbReadAt(collection.Handle(), &held);
    if (status == kDbOk) count = static_cast<long>(held.position);
    return status;
}

bool CollectionEmpty(StampCollection& collection) {
    long count = 0;
    return CountEntries(collection, count) == kDbOk && count == 0;
}
