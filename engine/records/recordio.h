// Record slots of a data file: reading and writing a record behind its
// record header, with check values and enciphering as the file asks.
#pragma once

#include <cstdint>

#include "engine/frame/frame.h"

inline bool IsVariableLength(const FileControlBlock* data) { return (data->mode & kFileVariableLength) != 0; }
inline uint32_t RecordHeaderSize(const FileControlBlock* data) {
    return IsVariableLength(data) ? rec::kHeaderVariable : rec::kHeaderFixed;
}

struct SlotHeader {
    uint32_t link = 0;  // check value of a record; next deleted slot of a free one
    uint8_t status = 0;
    uint16_t length = 0;  // the stored record length
    bool inUse() const { return (status & rec::kStatusInUse) != 0; }
    bool locked() const { return (status & rec::kStatusLocked) != 0; }
};

// Reads the slot header at `position`.
[[nodiscard]] EngineStatus ReadSlotHeader(FileControlBlock* data, uint32_t position, SlotHeader& header);

// Reads the record at `position` into `record` (record->data may be null:
// then only its length is set).  A length of 0 means the record length; a
// shorter length delivers the first bytes without a check value test.
// With lockCheck a locked record is kDbRecordLocked.  `header` receives the
// slot header.  kDbCheckValueError when the stored check value differs; the
// bytes then stay as stored.
[[nodiscard]] EngineStatus ReadRecord(FileControlBlock* data, uint32_t position, RecordBuffer* record,
                                      bool lockCheck, SlotHeader& header);

// A hint that the record at `position` will be read soon.
void WillReadRecord(const FileControlBlock* data, uint32_t position);

// Writes `record` (record->length bytes) as a record in use at `position`.
// The caller's bytes are left as they were.
[[nodiscard]] EngineStatus WriteRecord(FileControlBlock* data, uint32_t position, RecordBuffer* record);

// Writes the header of a deleted slot that links to `next`.
[[nodiscard]] EngineStatus WriteFreeSlot(FileControlBlock* data, uint32_t position, uint32_t next);

// Distance from a slot to the next: header plus record length.
inline uint32_t SlotStride(const FileControlBlock* data, uint16_t length) {
    return RecordHeaderSize(data) + length;
}

// A position that names a slot of the data area.  Fixed-length slots start
// at whole strides from the data start; anything else would read or write
// across two records.
inline bool IsRecordPosition(const FileControlBlock* data, uint32_t position) {
    if (position < data->dataStart() || position >= data->endOfData()) return false;
    return IsVariableLength(data) || (position - data->dataStart()) % SlotStride(data, data->unitSize()) == 0;
}
