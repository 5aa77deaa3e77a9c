/*
 * Moves stamp entries between their texts and the engine's records, and walks the records in key
 * order. Main() is shared by nearly all of it: a step reads a record into it, LoadEntry takes the
 * texts out, and a change or deletion acts on what it holds. A caller therefore has to reach a
 * record before changing it. Steps follow the collection's StepOrder(), while PlaceCursorOnRecord
 * is told its order.
 */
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
    // Only the bytes in use are copied; what lies past `length` in the target stays as it was.
    to.length = from.length;
    to.position = from.position;
    std::memcpy(to.data, from.data, from.length);
}

EngineStatus StepCursor(StampCollection& collection, int32_t count) {
    return DbStep(collection.Handle(), OrderKey(collection.StepOrder()), &collection.Main(), count);
}

// A step that ran off an end: the cursor back to the nearest record.
EntryStep BackFromTheEnd(StampCollection& collection, int32_t towards) {
    const EngineStatus back = StepCursor(collection, towards);
    // Finding no record on the way back either is still a plain end, not a failure, so kDbNotFound
    // becomes kDbOk; other codes are passed on.
    return EntryStep{StepResult::kEndOfFile, back == kDbNotFound ? kDbOk : back};
}

}  // namespace

EngineStatus PutEntry(uint16_t handle, const StampEntry& entry, RecordBuffer& record) {
    EngineStatus first = kDbOk;
    for (const StampField& field : StampFields()) {
        const char* text = FieldText(entry, field);
        EngineStatus status = kDbOk;
        if (field.kind == StampFieldKind::kNumber) {
            // A text without leading digits, an empty one included, is stored as 0.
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
        // The view carries no end of its own, so a value of 3 bytes writes 4 into `text`.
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
            // The reverse of PutEntry: the stored binary number becomes decimal text.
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
    // Nothing is inserted after a failed put, though Main() may already hold some of the new
    // fields.
    if (put != kDbOk) return put;
    return DbInsert(collection.Handle(), &collection.Main());
}

EngineStatus UpdateEntry(StampCollection& collection, const StampEntry& entry) {
    // The copy must come before PutEntry writes into Main(): DbUpdate is given it as the old
    // record, and a failure restores from it.
    CopyRecord(collection.Main(), collection.Second());
    EngineStatus status = PutEntry(collection.Handle(), entry, collection.Main());
    if (status == kDbOk) status = DbUpdate(collection.Handle(), &collection.Main(), &collection.Second());
    if (status != kDbOk) CopyRecord(collection.Second(), collection.Main());
    return status;
}

EngineStatus DeleteCurrentEntry(StampCollection& collection) {
    // Acts on the record in Main(), so the step before must have ended in kRead.
    return DbDelete(collection.Handle(), &collection.Main());
}

EntryStep StepEntries(StampCollection& collection, int32_t count) {
    const EngineStatus status = StepCursor(collection, count);
    if (status == kDbOk) return EntryStep{StepResult::kRead, kDbOk};
    if (status != kDbNotFound) return EntryStep{StepResult::kUnreadable, status};
    // The way back is opposite to the step: after +5 it is -1, after -5 it is 1.
    return BackFromTheEnd(collection, count <= 0 ? 1 : -1);
}

EntryStep ReadNextEntry(StampCollection& collection, StampEntry& entry) {
    const EntryStep step = StepEntries(collection, 1);
    if (step.result != StepResult::kRead) return step;
    // Cleared first, so that a field that fails to read does not show the previous entry's text.
    entry.Clear();
    const EngineStatus loaded = LoadEntry(collection.Handle(), collection.Main(), entry);
    return loaded == kDbOk ? step : EntryStep{StepResult::kUnreadable, loaded};
}

EngineStatus RewindEntries(StampCollection& collection) {
    return DbRewind(collection.Handle(), OrderKey(collection.StepOrder()));
}

EngineStatus PlaceOfStepCursor(StampCollection& collection, EntryPlace& place) {
    return DbKeyPosition(collection.Handle(), OrderKey(collection.StepOrder()), &place.ordinal, &place.count);
}

EntryStep StepToOrdinal(StampCollection& collection, uint32_t ordinal) {
    const EngineStatus status =
        DbStepToOrdinal(collection.Handle(), OrderKey(collection.StepOrder()), &collection.Main(), ordinal);
    if (status == kDbOk) return EntryStep{StepResult::kRead, kDbOk};
    if (status != kDbNotFound) return EntryStep{StepResult::kUnreadable, status};
    // Ordinal 0 lies before the first entry and turns forward; one that is too high turns back.
    // With 10 entries, 11 comes back to the tenth.
    return BackFromTheEnd(collection, ordinal == 0 ? 1 : -1);
}

// A key can hold many entries of one value, so the search goes in two stages: find the value that
// the record itself holds, then walk on until the record position matches.
EngineStatus PlaceCursorOnRecord(StampCollection& collection, EntryOrder order, uint32_t position) {
    const uint16_t handle = collection.Handle();
    const uint16_t key = OrderKey(order);
    RecordBuffer& main = collection.Main();
    main.position = position;
    EngineStatus status = DbReadAt(handle, &main);
    if (status != kDbOk) return status;
    // The record's own key value, copied: the steps below read into Main().
    uint8_t value[kStampRecordLength] = {};
    RecordBuffer field{0, nullptr, 0, 0, 0};
    if ((status = DbGetField(handle, key, &main, &field)) != kDbOk) return status;
    uint16_t length = field.length;
    // A text ends at its first zero byte. The catalogue number is binary and keeps its full
    // length, as a small number such as 7 contains zero bytes.
    if (key != field::kKatalognummer)
        length = static_cast<uint16_t>(strnlen(static_cast<const char*>(field.data), length));
    std::memcpy(value, field.data, length);
    int32_t step = 1;
    if (length == 0) {
        // An empty text is the smallest value: its entries come first.
        status = DbRewind(handle, key);
    } else {
        RecordBuffer search{0, value, length, 0, 0};
        RecordBuffer found{};
        status = DbFind(handle, key, &found, &search);
        // This status is accepted as well, because the position test in the loop decides whether
        // the record was reached.
        if (status == kDbWildcardNotFound) status = kDbOk;
        // The find has already put the cursor on an entry, so the first step is 0 and reads that
        // one; after a rewind it must be 1.
        step = 0;
    }
    // Entries of equal values follow each other by record position.
    for (; status == kDbOk; step = 1) {
        if ((status = DbStep(handle, key, &main, step)) != kDbOk) return status;
        if (main.position == position) return kDbOk;
        // For position 40 among equal values at 12, 40 and 57, the walk reads 12, then stops at
        // 40. Without an entry for 40 it meets 57, which proves the record absent.
        if (main.position > position) return kDbNotFound;
    }
    // Reached only when the rewind or the find failed, since the loop returns by itself.
    return status;
}

EngineStatus CountEntries(StampCollection& collection, long& count) {
    // With kAllRecords the read needs no data buffer, and the record count comes back in
    // `position`.
    RecordBuffer held{0, nullptr, 0, 0, kAllRecords};
    const EngineStatus status = DbReadAt(collection.Handle(), &held);
    if (status == kDbOk) count = static_cast<long>(held.position);
    return status;
}

bool CollectionEmpty(StampCollection& collection) {
    long count = 0;
    // `count` is still 0 after a failed read, so the status has to be tested too.
    return CountEntries(collection, count) == kDbOk && count == 0;
}
