#include "engine/records/recordio.h"

#include <cstring>

#include "common/le_bytes.h"
#include "engine/frame/cache.h"
#include "engine/frame/crypto.h"

namespace {

uint16_t CheckValueOf(const uint8_t* bytes, size_t length) {
    RecordCheckHook hook = DbSettings().checkValue;
    return hook != nullptr ? hook(bytes, length, 0) : RecordCheckValue(bytes, length, 0);
}

[[nodiscard]] EngineStatus Cipher(uint8_t* bytes, size_t length, uint32_t position, int direction) {
    RecordCipherHook hook = DbSettings().cipher;
    return hook != nullptr ? hook(bytes, bytes, length, position, direction)
                           : RecordCipher(bytes, bytes, length, position, direction);
}

constexpr int kEncipher = 1;
constexpr int kDecipher = 0;

SlotHeader DecodeHeader(const FileControlBlock* data, const uint8_t* bytes) {
    SlotHeader header;
    header.link = Load32(bytes);
    header.status = bytes[rec::kStatusOffset];
    header.length = IsVariableLength(data) ? Load16(bytes + rec::kLengthOffset) : data->unitSize();
    return header;
}

}  // namespace

EngineStatus ReadSlotHeader(FileControlBlock* data, uint32_t position, SlotHeader& header) {
    uint8_t bytes[rec::kHeaderVariable];
    EngineStatus status = ReadAt(position, RecordHeaderSize(data), bytes, data->sysSlot);
    if (status != kDbOk) return status;
    header = DecodeHeader(data, bytes);
    return kDbOk;
}

void WillReadRecord(const FileControlBlock* data, uint32_t position) {
    if (IsRecordPosition(data, position)) WillReadAt(position, data->sysSlot);
}

EngineStatus ReadRecord(FileControlBlock* data, uint32_t position, RecordBuffer* record, bool lockCheck,
                        SlotHeader& header) {
    const uint32_t headerSize = RecordHeaderSize(data);
    const bool wantBytes = record->data != nullptr;
    // Header and bytes of a short fixed-length record come in one transfer.
    const bool together = wantBytes && !IsVariableLength(data) && headerSize + data->unitSize() <= kBlockSize;
    uint8_t* scratch = ScratchBuffer();
    EngineStatus status =
        ReadAt(position, together ? headerSize + data->unitSize() : headerSize, scratch, data->sysSlot);
    if (status != kDbOk) return status;
    header = DecodeHeader(data, scratch);
    if (lockCheck && header.locked()) return kDbRecordLocked;
    if (!wantBytes) {
        record->length = header.length;
        return kDbOk;
    }
    if (record->length == 0) record->length = data->unitSize();
    auto* bytes = static_cast<uint8_t*>(record->data);
    const bool partial = record->length < header.length;
    if (!partial) record->length = header.length;
    if (together) {
        std::memcpy(bytes, scratch + headerSize, record->length);
    } else {
        status = ReadAt(position + headerSize, record->length, bytes, data->sysSlot);
        if (status != kDbOk) return status;
    }
    if (!partial && (data->mode & kFileCheckValue) &&
        CheckValueOf(bytes, record->length) != static_cast<uint16_t>(header.link))
        return kDbCheckValueError;
    if (data->mode & kFileEnciphered) return Cipher(bytes, record->length, position, kDecipher);
    return kDbOk;
}

EngineStatus WriteRecord(FileControlBlock* data, uint32_t position, RecordBuffer* record) {
    const uint32_t headerSize = RecordHeaderSize(data);
    const uint16_t length = record->length;
    auto* bytes = static_cast<uint8_t*>(record->data);
    uint8_t header[rec::kHeaderVariable] = {};
    header[rec::kStatusOffset] = rec::kStatusInUse;
    if (IsVariableLength(data)) Store16(header + rec::kLengthOffset, length);
    const bool enciphers = data->mode & kFileEnciphered;
    const bool checks = data->mode & kFileCheckValue;

    // A record the cipher refuses is not written: it would be stored plain.
    if (headerSize + length > kBlockSize) {
        // The caller's bytes are enciphered in place and given back deciphered.
        EngineStatus status = enciphers ? Cipher(bytes, length, position, kEncipher) : kDbOk;
        if (status != kDbOk) return status;
        if (checks) Store16(header, CheckValueOf(bytes, length));
        status = WriteAt(position, headerSize, header, data->sysSlot);
        if (status == kDbOk) status = WriteAt(position + headerSize, length, bytes, data->sysSlot);
        if (!enciphers) return status;
        EngineStatus restored = Cipher(bytes, length, position, kDecipher);
        return status != kDbOk ? status : restored;
    }
    uint8_t* scratch = ScratchBuffer();
    std::memcpy(scratch, header, headerSize);
    std::memcpy(scratch + headerSize, bytes, length);
    if (enciphers) {
        EngineStatus status = Cipher(scratch + headerSize, length, position, kEncipher);
        if (status != kDbOk) return status;
    }
    if (checks) Store16(scratch, CheckValueOf(scratch + headerSize, length));
    return WriteAt(position, headerSize + length, scratch, data->sysSlot);
}

EngineStatus WriteFreeSlot(FileControlBlock* data, uint32_t position, uint32_t next) {
    uint8_t header[rec::kHeaderFixed] = {};
    Store32(header, next);
    return WriteAt(position, sizeof header, header, data->sysSlot);
}
