/*
 * Moves through records in the order of a key or in the physical order of the data file, and finds
 * records by key value. DbRewind and DbStep first let ResolveCursor settle the order and fill
 * g_engine.shared, then work on the key's cursor or on the data file's currentPosition, where the
 * place in the walk is kept between calls. DbStep runs the move between BeginOperation and
 * FinishOperation. DbFind searches with a request block of its own, and DbFindRelated builds on it
 * to get from a field value in one record to the record it finds.
 */
#include "engine/btree/btree.h"
#include "engine/frame/bracket.h"
#include "engine/frame/frame.h"
#include "engine/frame/request.h"
#include "engine/records/recordio.h"

namespace {

// DbStep refuses physical steps below this value; steps in key order are not held to it.
constexpr int32_t kLowestPhysicalStep = -2147418112;

enum class Order { Key, Physical };

// An id names a key of the index (key order) or the data file entry
// (physical order); the shared request block is resolved for it.
EngineStatus ResolveCursor(uint16_t handle, uint16_t id, Order& order) {
    RequestBlock& r = g_engine.shared;
    r = RequestBlock{};
    r.indexHandle = handle;
    r.keyId = id;
    // A key is tried first, so an id that resolves as a key never reaches the physical branch.
    if (ValidateRequest(r, kNeedIndex | kKeyLookup) == kDbOk) {
        order = Order::Key;
        return kDbOk;
    }
    r = RequestBlock{};
    r.dataHandle = handle;
    r.fieldId = id;
    EngineStatus status = ValidateRequest(r, kNeedData | kFieldLookup);
    if (status != kDbOk) return status;
    // An ordinary field's id also passes the validation above, but a field gives no order to walk
    // in.
    if (r.fieldEntry->type != kTypeDataFile) return kDbIllegalParameter;
    order = Order::Physical;
    return kDbOk;
}

// How far ahead a walk through the records announces the one it will read,
// so that memory fetches it while the walk goes on.
constexpr int kReadAhead = 4;

EngineStatus StepInKeyOrder(RequestBlock& r, RecordBuffer* record, int32_t step) {
    EngineStatus status = StepCursor(r, step);
    if (status != kDbOk) return status;
    record->position = r.b.position;
    // The position comes from the index, so it is checked against the data file before anything is
    // read there.
    if (!IsRecordPosition(r.data, record->position)) return kDbIllegalParameter;
    if (step == 1 || step == -1) {
        // A step of 1 looks 4 entries ahead and a step of -1 looks 4 back; 0 means there is
        // nothing to announce. Longer steps are not announced.
        if (const uint32_t next = RecordAhead(r, step * kReadAhead)) WillReadRecord(r.data, next);
    }
    SlotHeader header;
    return ReadRecord(r.data, record->position, record, true, header);
}

// Lands on a record in use after counting `step` of them; records not in
// use are passed over.
// A slot inside the data area that cannot be read is a failure of the file,
// never the end of the walk.
EngineStatus StepInPhysicalOrder(FileControlBlock* data, RecordBuffer* record, int32_t step) {
    const uint32_t start = data->dataStart();
    const uint32_t end = data->endOfData();
    SlotHeader header;
    if (step < 0) {
        // Going back needs slots of one size: the start of the slot before cannot be worked out
        // from a length stored in its own header.
        if (IsVariableLength(data)) return kDbIllegalParameter;
        const uint32_t stride = SlotStride(data, data->unitSize());
        // Position 0 is the rewound state, from which a backward walk starts at the end of the
        // data.
        uint32_t position = data->currentPosition != 0 ? data->currentPosition : end;
        int64_t remaining = step;
        for (;;) {
            // Tested before subtracting, as the position is unsigned. With start 1024 and stride
            // 100, position 1124 may still go back to 1024, while 1024 itself ends the walk.
            if (position < start + stride) return kDbNotFound;
            position -= stride;
            // Stored before the slot is read, so after a locked or unreadable slot the next step
            // goes on from there.
            data->currentPosition = record->position = position;
            if (const EngineStatus read = ReadSlotHeader(data, position, header); read != kDbOk) return read;
            if (!header.inUse()) continue;
            if (header.locked()) return kDbRecordLocked;
            // Counts up to zero: for step -2 the first record in use makes it -1 and the second
            // makes it 0 and is read.
            if (++remaining == 0) return ReadRecord(data, position, record, true, header);
        }
    }
    uint32_t position = data->currentPosition;
    if (position != 0 && position >= end) return kDbNotFound;
    int64_t remaining = step;
    // After a rewind the first slot is itself a candidate. Otherwise a nonzero step leaves the
    // current slot first, and step 0 stays on it.
    if (position == 0) {
        position = start;
    } else if (remaining != 0) {
        if (const EngineStatus read = ReadSlotHeader(data, position, header); read != kDbOk) return read;
        position += SlotStride(data, header.length);
    }
    for (;;) {
        if (position >= end) {
            // Keeping the end position makes a further forward step report kDbNotFound again,
            // while a step of -1 starts from the end and can reach the last slot.
            data->currentPosition = position;
            return kDbNotFound;
        }
        data->currentPosition = record->position = position;
        if (const EngineStatus read = ReadSlotHeader(data, position, header); read != kDbOk) return read;
        if (header.inUse()) {
            if (header.locked()) return kDbRecordLocked;
            // Step 3 passes two records in use and reads the third. Step 0 reads the current
            // record again or, if its slot is no longer in use, the next one that is.
            if (remaining <= 1) return ReadRecord(data, position, record, true, header);
            --remaining;
        } else if (remaining == 0) {
            remaining = 1;
        }
        position += SlotStride(data, header.length);
    }
}

}  // namespace

EngineStatus DbRewind(uint16_t handle, uint16_t id) {
    Order order;
    EngineStatus status = ResolveCursor(handle, id, order);
    if (status != kDbOk) return status;
    RequestBlock& r = g_engine.shared;
    if (order == Order::Key)
        r.cursor->state = 0;
    else
        r.data->currentPosition = 0;
    return kDbOk;
}

EngineStatus DbStep(uint16_t handle, uint16_t id, RecordBuffer* record, int32_t step) {
    if (record == nullptr) return kDbIllegalParameter;
    Order order;
    EngineStatus status = ResolveCursor(handle, id, order);
    if (status != kDbOk) return status;
    RequestBlock& r = g_engine.shared;
    if (r.data == nullptr) return kDbIllegalParameter;  // records are read from the data file
    if (order == Order::Physical && step < kLowestPhysicalStep) return kDbIllegalParameter;
    // Copied out because r refers to the shared block; FinishOperation must get the same handle as
    // BeginOperation.
    uint16_t dataHandle = r.dataHandle;
    if ((status = BeginOperation(dataHandle)) != kDbOk) return status;
    status =
        order == Order::Key ? StepInKeyOrder(r, record, step) : StepInPhysicalOrder(r.data, record, step);
    // Reached after a failed step too, so an operation that began is also finished.
    return FinishOperation(dataHandle, status);
}

// On kDbNotFound the found position is set to 0. On kDbWildcardNotFound the current key is still
// copied to found and that status is returned, so callers have to treat it apart from a plain
// failure.
EngineStatus DbFind(uint16_t handle, uint16_t keyId, RecordBuffer* found, RecordBuffer* value) {
    if (found == nullptr || value == nullptr) return kDbIllegalParameter;
    RequestBlock r;
    r.indexHandle = handle;
    r.keyId = keyId;
    EngineStatus status = ValidateRequest(r, kNeedIndex | kKeyLookup);
    if (status != kDbOk) return status;
    r.a.data = value->data;
    r.a.length = value->length;
    r.b.position = 0;
    if ((status = KeyValue(r, KeyUse::Search)) != kDbOk) return status;
    EngineStatus result = SearchKey(r, SearchKind::Find);
    if (result == kDbNotFound) {
        found->position = 0;
        return result;
    }
    if (result != kDbOk && result != kDbWildcardNotFound) return result;
    status = CopyCurrentKey(r, found);
    return status != kDbOk ? status : result;
}

// The id serves twice, as the field read from source and as the key searched. The target is left
// alone unless the search gives a position, and kDbWildcardNotFound is passed on even when the
// record was read.
EngineStatus DbFindRelated(uint16_t handle, uint16_t keyId, RecordBuffer* target, RecordBuffer* source) {
    if (target == nullptr || source == nullptr) return kDbIllegalParameter;
    RecordBuffer value{};
    EngineStatus status = DbGetField(handle, keyId, source, &value);
    if (status != kDbOk) return status;
    RecordBuffer found{};
    EngineStatus result = DbFind(handle, keyId, &found, &value);
    if (result != kDbOk && result != kDbWildcardNotFound) return result;
    target->position = found.position;
    status = DbReadAt(handle, target);
    return status != kDbOk ? status : result;
}
