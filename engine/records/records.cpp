#include <algorithm>
#include <cstring>
#include <optional>

#include "common/le_bytes.h"
#include "engine/btree/btree.h"
#include "engine/btree/btree_journal.h"
#include "engine/frame/bracket.h"
#include "engine/frame/cache.h"
#include "engine/frame/data_end.h"
#include "engine/frame/frame.h"
#include "engine/frame/request.h"
#include "engine/host/memory.h"
#include "engine/records/keymaint.h"
#include "engine/records/recordio.h"

namespace {

constexpr uint16_t kFreePositionKey = 0x7001;
constexpr uint16_t kFreeLengthKey = 0x7002;

// Resolves the pair of a record operation.
EngineStatus ResolvePair(uint16_t handle, unsigned flags, RequestBlock& request) {
    request.dataHandle = handle;
    return ValidateRequest(request, kNeedData | flags);
}

// Where the last key value of a record ends: keys are read from the
// record's bytes, so a shorter variable-length record cannot be keyed.
uint32_t KeyedEnd(const FileControlBlock* data) {
    uint32_t end = 0;
    for (uint16_t i = 2; i < data->entryCount(); ++i) {
        const DictEntry& field = data->entries()[i];
        if (field.flags & kFlagKey)
            end = std::max<uint32_t>(end, field.offset + field.keyStart + field.keyLength);
    }
    return end;
}

// The record length a buffer asks for, checked against the file.  A buffer
// shorter than a fixed-length record would have memory beyond it stored.
EngineStatus CheckLength(const FileControlBlock* data, RecordBuffer* record) {
    if (!IsVariableLength(data)) {
        if (record->length != 0 && record->length < data->unitSize()) return kDbIllegalParameter;
        record->length = data->unitSize();
        return kDbOk;
    }
    if (record->length == 0) return kDbIllegalParameter;
    if (record->length > data->unitSize()) {
        if (!(data->mode & kFileEnciphered)) return kDbIllegalParameter;
        record->length = data->unitSize();
    }
    if (HasMaintainedKeys(data) && record->length < KeyedEnd(data)) return kDbIllegalParameter;
    return kDbOk;
}

// Bytes of a record read into memory of the engine's own, which is had
// from the memory layer so that its lack is a status.
class OwnedRecord {
public:
    EngineStatus Read(FileControlBlock* data, uint32_t position, uint16_t length) {
        // Room for the whole record: its keys are read from these bytes
        // even when a damaged slot stores a shorter length.
        EngineStatus status = block_.Allocate(std::max(length, data->unitSize()));
        if (status != kDbOk) return status;
        RecordBuffer buffer{0, block_.bytes(), length, 0, position};
        SlotHeader header;
        return ReadRecord(data, position, &buffer, false, header);
    }
    const uint8_t* data() const { return block_.bytes(); }

private:
    MemBlock block_;
};

// Slots cut off the data area may stay in the file as spare space; they are
// marked free there, so that a repair looking for records written behind a
// stale end of data never brings a deleted record back.
EngineStatus ClearRetiredSlots(FileControlBlock* data, uint32_t from, uint32_t to) {
    const uint32_t end = std::min(to, data->allocatedSize());
    uint8_t* zeros = ScratchBuffer();
    std::memset(zeros, 0, kBlockSize);
    EngineStatus status = kDbOk;
    for (uint32_t at = from; at < end && status == kDbOk; at += kBlockSize)
        status = WriteAt(at, std::min(kBlockSize, end - at), zeros, data->sysSlot);
    return status;
}

// Ends the data area before its last slot.
EngineStatus RetireLastSlot(uint16_t dataHandle, FileControlBlock* data, uint32_t position) {
    const uint32_t oldEnd = data->endOfData();
    EngineStatus status = SetDataEnd(dataHandle, position, false);
    if (status != kDbOk) return status;
    if (position < data->allocatedSize()) status = WriteFreeSlot(data, position, 0);
    if (status != kDbOk) SetDataEnd(dataHandle, oldEnd, false);
    return status;
}

EngineStatus EmptyPair(uint16_t dataHandle) {
    FileControlBlock* data = ControlBlockOf(dataHandle);
    const uint32_t oldEnd = data->endOfData();
    EngineStatus status = SetDataEnd(dataHandle, data->dataStart(), false);
    if (status != kDbOk) return status;
    data->Set32(hdr::kRecordCount, 0);
    data->Set32(hdr::kFreeChain, 0);
    data->currentPosition = 0;
    data->state |= kStateModified | kStateWriteHeader;
    status = ClearRetiredSlots(data, data->dataStart(), oldEnd);
    if (FileControlBlock* index = ControlBlockOf(data->partner)) {
        FlushPages(data->partner, kFlushDropAll);
        for (uint16_t i = 0; i < index->entryCount(); ++i) {
            index->entries()[i].root = 0;
            if (i < index->keyCursorCapacity) {
                KeyCursor& cursor = index->keyCursors[i];
                cursor.state = 0;
                cursor.ordinal = 0;
                cursor.slot = 0;
                cursor.nodePosition = 0;
            }
        }
        index->Set32(hdr::kFreeChain, 0);
        SetDataEnd(data->partner, index->dataStart(), false);
        index->state |= kStateModified | kStateWriteHeader;
    }
    return status;
}

// Runs a change of the pair, given the journal of the index opened before
// it, to take back what it cannot finish.  When the standard containers under
// the key code cannot grow, the index and the data file's end, free chain and
// record count are put back as they were and kSysOutOfMemory is reported:
// a record's slot is written only after all its keys, so it is untouched.
template <typename Change>
EngineStatus GuardedChange(uint16_t dataHandle, Change&& change) {
    FileControlBlock* data = ControlBlockOf(dataHandle);
    const uint32_t end = data->endOfData(), freeChain = data->freeChain(), count = data->recordCount();
    std::optional<IndexJournal> journal;
    try {
        journal.emplace(data->partner);
        return change(*journal);
    } catch (const std::bad_alloc&) {
        if (journal) static_cast<void>(journal->Undo());
        data->Set32(hdr::kEndOfData, end);
        data->Set32(hdr::kFreeChain, freeChain);
        data->Set32(hdr::kRecordCount, count);
        return kSysOutOfMemory;
    }
}

// Where a new record goes.
struct Place {
    uint32_t position = 0;
    bool appended = false;
    uint32_t oldEnd = 0;
    uint32_t oldFreeHead = 0;
};

// A deleted slot of exactly `length` bytes, found through the free-space keys.
uint32_t ReuseFreeSpace(FileControlBlock* data, uint16_t length) {
    RequestBlock& request = g_engine.shared;
    request = RequestBlock{};
    request.indexHandle = data->partner;
    request.keyId = kFreeLengthKey;
    if (ValidateRequest(request, kNeedIndex | kWriteAccess | kKeyLookup) != kDbOk) return 0;
    uint8_t value[2];
    Store16(value, length);
    request.a.data = value;
    request.a.length = sizeof value;
    if (SearchKey(request, SearchKind::Find) != kDbOk) return 0;
    uint32_t position = request.b.position;
    if (DeleteKeyEntry(data->partner, kFreeLengthKey, value, sizeof value, position) != kDbOk) return 0;
    uint8_t positionValue[4];
    Store32(positionValue, position);
    DeleteKeyEntry(data->partner, kFreePositionKey, positionValue, sizeof positionValue, length);
    return position;
}

EngineStatus ChoosePlace(uint16_t dataHandle, FileControlBlock* data, uint16_t length, Place& place) {
    place.oldEnd = data->endOfData();
    place.oldFreeHead = data->freeChain();
    if (place.oldFreeHead != 0 && !IsVariableLength(data)) {
        SlotHeader header;
        EngineStatus status = ReadSlotHeader(data, place.oldFreeHead, header);
        if (status != kDbOk) return status;
        place.position = place.oldFreeHead;
        data->Set32(hdr::kFreeChain, header.link);
        return kDbOk;
    }
    if (place.oldFreeHead != 0 && data->partner != 0) place.position = ReuseFreeSpace(data, length);
    if (place.position != 0) return kDbOk;
    place.position = place.oldEnd;
    place.appended = true;
    return SetDataEnd(dataHandle, place.oldEnd + SlotStride(data, length), false);
}

// Gives a chosen place back when the record could not be stored there.
void ReturnPlace(uint16_t dataHandle, FileControlBlock* data, const Place& place) {
    if (place.appended)
        SetDataEnd(dataHandle, place.oldEnd, false);
    else
        data->Set32(hdr::kFreeChain, place.oldFreeHead);
}

// A record that does not reach the file leaves the index as it was when
// `journal` was opened.
EngineStatus InsertWithinBracket(uint16_t dataHandle, RecordBuffer* record, IndexJournal& journal) {
    FileControlBlock* data = ControlBlockOf(dataHandle);
    Place place;
    EngineStatus status = ChoosePlace(dataHandle, data, record->length, place);
    if (status != kDbOk) return status;
    record->position = place.position;
    data->state |= kStateModified;
    const auto* bytes = static_cast<const uint8_t*>(record->data);
    if (HasMaintainedKeys(data)) status = MaintainKeys(dataHandle, nullptr, bytes, place.position, journal);
    if (status == kDbOk) status = WriteRecord(data, place.position, record);
    if (status != kDbOk) {
        static_cast<void>(journal.Undo());
        ReturnPlace(dataHandle, data, place);
        return status;
    }
    data->Set32(hdr::kRecordCount, data->recordCount() + 1);
    return kDbOk;
}

// Enters a freed slot of a variable-length file into the free-space keys.
void RememberFreeSpace(FileControlBlock* data, uint32_t position, uint16_t length) {
    uint8_t positionValue[4], lengthValue[2];
    Store32(positionValue, position);
    Store16(lengthValue, length);
    InsertKeyEntry(data->partner, kFreePositionKey, positionValue, sizeof positionValue, length);
    InsertKeyEntry(data->partner, kFreeLengthKey, lengthValue, sizeof lengthValue, position);
}

// The slot at `position` as a record about to change: refused when it is
// locked or not in use; the file is marked modified.
EngineStatus TakeRecordInUse(FileControlBlock* data, uint32_t position, SlotHeader& header) {
    EngineStatus status = ReadSlotHeader(data, position, header);
    if (status != kDbOk) return status;
    if (header.locked()) return kDbRecordLocked;
    if (!header.inUse()) return kDbNotFound;
    data->state |= kStateModified;
    return kDbOk;
}

// A record that stays in the file stays keyed as it was when `journal` was
// opened.
EngineStatus DeleteWithinBracket(uint16_t dataHandle, RecordBuffer* record, IndexJournal& journal) {
    FileControlBlock* data = ControlBlockOf(dataHandle);
    uint32_t position = record->position;
    if (position == kAllRecords) return EmptyPair(dataHandle);
    if (!IsRecordPosition(data, position)) return kDbIllegalParameter;
    SlotHeader header;
    EngineStatus status = TakeRecordInUse(data, position, header);
    if (status != kDbOk) return status;

    OwnedRecord stored;
    const uint8_t* bytes = nullptr;
    if (HasMaintainedKeys(data)) {
        if (record->data != nullptr && record->length >= std::max<uint32_t>(header.length, KeyedEnd(data))) {
            bytes = static_cast<const uint8_t*>(record->data);
        } else {
            if ((status = stored.Read(data, position, header.length)) != kDbOk) return status;
            bytes = stored.data();
        }
        if ((status = MaintainKeys(dataHandle, bytes, nullptr, position, journal)) != kDbOk) return status;
        if (IsVariableLength(data)) RememberFreeSpace(data, position, header.length);
    }

    uint32_t stride = SlotStride(data, header.length);
    if (position + stride == data->endOfData()) {
        status = RetireLastSlot(dataHandle, data, position);
    } else {
        status = WriteFreeSlot(data, position, data->freeChain());
        if (status == kDbOk) data->Set32(hdr::kFreeChain, position);
    }
    if (status != kDbOk) {
        static_cast<void>(journal.Undo());
        return status;
    }
    if (data->currentPosition == position) data->currentPosition = position + stride;
    data->Set32(hdr::kRecordCount, data->recordCount() - 1);
    // The record is gone either way: an empty pair that cannot be shrunk
    // keeps its free slots, which is as consistent.
    if (data->recordCount() == 0) EmptyPair(dataHandle);
    return kDbOk;
}

// A record left as it was in the file stays keyed under its old values, as
// when `journal` was opened.
EngineStatus UpdateWithinBracket(uint16_t dataHandle, RecordBuffer* record, const uint8_t* oldBytes,
                                 IndexJournal& journal) {
    FileControlBlock* data = ControlBlockOf(dataHandle);
    uint32_t position = record->position;
    SlotHeader header;
    EngineStatus status = TakeRecordInUse(data, position, header);
    if (status != kDbOk) return status;
    OwnedRecord stored;
    if (oldBytes == nullptr) {
        if ((status = stored.Read(data, position, header.length)) != kDbOk) return status;
        oldBytes = stored.data();
    }
    if (header.length != record->length) {
        // Each part takes back only its own changes when it fails.
        RecordBuffer old{0, const_cast<uint8_t*>(oldBytes), header.length, 0, position};
        {
            IndexJournal deletion(data->partner);
            status = DeleteWithinBracket(dataHandle, &old, deletion);
        }
        if (status != kDbOk) return status;
        IndexJournal insertion(data->partner);
        return InsertWithinBracket(dataHandle, record, insertion);
    }
    const auto* newBytes = static_cast<const uint8_t*>(record->data);
    if (HasMaintainedKeys(data)) status = MaintainKeys(dataHandle, oldBytes, newBytes, position, journal);
    if (status == kDbOk) status = WriteRecord(data, position, record);
    if (status != kDbOk) static_cast<void>(journal.Undo());
    return status;
}

bool IsTextField(const DictEntry& field) { return (field.flags & kFlagText) != 0; }

// Whether the field is the last of a variable-length record, whose length
// then ends with the field's value.
bool IsOpenEndedField(const DataField& field) {
    return IsVariableLength(field.data) && field.index + 1u == field.data->entryCount();
}

// The field's offset in the record: the data file entry stands for the
// whole record, at offset 0.
uint16_t FieldOffset(const DataField& field) { return field.index == 0 ? 0 : field.entry->offset; }

// Whether a record buffer reaches the field's end (length 0 = the record
// length): a shorter one must not be read or written past.
bool RecordHoldsField(const DataField& field, const RecordBuffer* record, uint16_t offset) {
    return record->length == 0 || IsOpenEndedField(field) ||
           record->length >= static_cast<uint32_t>(offset) + field.entry->size;
}

}  // namespace

EngineStatus DbAllocBuffer(uint16_t handle, uint16_t fieldIdOrLength, RecordBuffer* buffer) {
    if (buffer == nullptr) return kDbIllegalParameter;
    *buffer = RecordBuffer{};
    uint32_t size = fieldIdOrLength;
    if (handle != 0) {
        DataField field;
        EngineStatus status = ResolveDataField(handle, fieldIdOrLength, field);
        if (status != kDbOk) return status;
        buffer->length = field.entry->size;
        size = field.entry->size + ((IsTextField(*field.entry) && field.index != 0) ? 1u : 0u);
    } else {
        buffer->length = fieldIdOrLength;
    }
    EngineStatus status = MemAlloc(size, MemKind::FixedZeroed, &buffer->memHandle);
    if (status != kDbOk) {
        buffer->length = 0;
        return status;
    }
    buffer->data = MemLock(buffer->memHandle);
    return kDbOk;
}

EngineStatus DbFreeBuffer(RecordBuffer* buffer) {
    if (buffer == nullptr) return kDbIllegalParameter;
    MemRelease(&buffer->memHandle);
    buffer->data = nullptr;
    return kDbOk;
}

EngineStatus DbPutField(uint16_t handle, uint16_t fieldId, RecordBuffer* record, RecordBuffer* value) {
    if (record == nullptr || record->data == nullptr || value == nullptr || value->data == nullptr)
        return kDbIllegalParameter;
    DataField resolved;
    EngineStatus status = ResolveDataField(handle, fieldId, resolved);
    if (status != kDbOk) return status;
    const DictEntry& field = *resolved.entry;
    const uint16_t offset = FieldOffset(resolved);
    if (!RecordHoldsField(resolved, record, offset)) return kDbIllegalParameter;
    // A value length other than 0 is what may be read at its data.
    size_t n = field.size;
    if (value->length != 0 && value->length < n) n = value->length;
    if (IsTextField(field)) n = DbStrLenMax(static_cast<const char*>(value->data), n);
    auto* target = static_cast<uint8_t*>(record->data) + offset;
    std::memcpy(target, value->data, n);
    if (IsOpenEndedField(resolved))
        record->length = static_cast<uint16_t>(offset + n);
    else
        std::memset(target + n, 0, field.size - n);
    return kDbOk;
}

EngineStatus DbGetField(uint16_t handle, uint16_t fieldId, RecordBuffer* record, RecordBuffer* value) {
    if (record == nullptr || record->data == nullptr || value == nullptr) return kDbIllegalParameter;
    DataField resolved;
    EngineStatus status = ResolveDataField(handle, fieldId, resolved);
    if (status != kDbOk) return status;
    const DictEntry& field = *resolved.entry;
    const uint16_t offset = FieldOffset(resolved);
    if (!RecordHoldsField(resolved, record, offset)) return kDbIllegalParameter;
    uint32_t available = field.size;
    if (IsOpenEndedField(resolved)) available = record->length > offset ? record->length - offset : 0;
    auto* source = static_cast<uint8_t*>(record->data) + offset;
    if (value->data == nullptr) {
        value->length = static_cast<uint16_t>(
            IsTextField(field) ? DbStrLenMax(reinterpret_cast<const char*>(source), available) : available);
        value->data = source;
        return kDbOk;
    }
    auto* target = static_cast<uint8_t*>(value->data);
    if (!IsTextField(field)) {
        std::memcpy(target, source, available);
        value->length = static_cast<uint16_t>(available);
        return kDbOk;
    }
    // Texts are short: copied up to their first zero in one pass.
    uint32_t length = 0;
    for (; length < available && source[length] != 0; ++length) target[length] = source[length];
    target[length] = 0;
    value->length = static_cast<uint16_t>(length);
    return kDbOk;
}

EngineStatus DbInsert(uint16_t handle, RecordBuffer* record) {
    if (record == nullptr || record->data == nullptr) return kDbIllegalParameter;
    RequestBlock request;
    EngineStatus status = ResolvePair(handle, kWriteAccess, request);
    if (status != kDbOk) return status;
    if ((status = CheckLength(request.data, record)) != kDbOk) return status;
    if ((status = BeginOperation(request.dataHandle)) != kDbOk) return status;
    status = GuardedChange(request.dataHandle, [&](IndexJournal& journal) {
        return InsertWithinBracket(request.dataHandle, record, journal);
    });
    return FinishOperation(request.dataHandle, status);
}

EngineStatus DbUpdate(uint16_t handle, RecordBuffer* record, RecordBuffer* previous) {
    if (record == nullptr) return kDbIllegalParameter;
    RequestBlock request;
    EngineStatus status = ResolvePair(handle, kWriteAccess, request);
    if (status != kDbOk) return status;
    FileControlBlock* data = request.data;
    if (record->position == kAllRecords) {
        record->position = data->recordCount();
        record->length = data->unitSize();
        return kDbOk;
    }
    if (record->data == nullptr) return kDbIllegalParameter;
    const uint8_t* oldBytes = nullptr;
    if (previous != nullptr && previous != record && previous->data != nullptr &&
        !(data->mode & kFileShared) && previous->length >= KeyedEnd(data))
        oldBytes = static_cast<const uint8_t*>(previous->data);
    if ((status = CheckLength(data, record)) != kDbOk) return status;
    if (!IsRecordPosition(data, record->position)) return kDbIllegalParameter;
    if ((status = BeginOperation(request.dataHandle)) != kDbOk) return status;
    status = GuardedChange(request.dataHandle, [&](IndexJournal& journal) {
        return UpdateWithinBracket(request.dataHandle, record, oldBytes, journal);
    });
    return FinishOperation(request.dataHandle, status);
}

EngineStatus DbDelete(uint16_t handle, RecordBuffer* record) {
    if (record == nullptr) return kDbIllegalParameter;
    RequestBlock request;
    EngineStatus status = ResolvePair(handle, kWriteAccess, request);
    if (status != kDbOk) return status;
    if ((status = BeginOperation(request.dataHandle)) != kDbOk) return status;
    status = GuardedChange(request.dataHandle, [&](IndexJournal& journal) {
        return DeleteWithinBracket(request.dataHandle, record, journal);
    });
    return FinishOperation(request.dataHandle, status);
}

EngineStatus DbReadAt(uint16_t handle, RecordBuffer* record) {
    if (record == nullptr) return kDbIllegalParameter;
    RequestBlock request;
    EngineStatus status = ResolvePair(handle, 0, request);
    if (status != kDbOk) return status;
    FileControlBlock* data = request.data;
    if (record->position == kAllRecords) {
        record->position = data->recordCount();
        record->length = data->unitSize();
        return kDbOk;
    }
    if ((status = BeginOperation(request.dataHandle)) != kDbOk) return status;
    SlotHeader header;
    status = IsRecordPosition(data, record->position)
                 ? ReadRecord(data, record->position, record, true, header)
                 : kDbIllegalParameter;
    return FinishOperation(request.dataHandle, status);
}
