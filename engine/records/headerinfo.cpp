#include <algorithm>
#include <cstring>

#include "common/le_bytes.h"
#include "engine/frame/bracket.h"
#include "engine/frame/cache.h"
#include "engine/frame/crypto.h"
#include "engine/frame/frame.h"
#include "engine/frame/request.h"

namespace {

constexpr uint16_t kInfoSlot = 1;
constexpr uint16_t kInfoHeader = 2;
constexpr uint16_t kInfoEntryTable = 3;
constexpr uint16_t kInfoUserData = 4;
constexpr uint16_t kInfoIndexFile = 0x40;
constexpr uint16_t kInfoCodeMask = 0x3F;
constexpr size_t kPasswordLength = 8;

// Resolves the file an info code names; `fcb` and `handle` are set on success.
EngineStatus ResolveInfoFile(uint16_t handle, uint16_t infoCode, bool write, FileControlBlock** fcb,
                             uint16_t* fileHandle) {
    RequestBlock request;
    bool index = infoCode & kInfoIndexFile;
    unsigned flags = index ? kNeedIndex : kNeedData;
    if (write) flags |= kWriteAccess;
    if (index)
        request.indexHandle = handle;
    else
        request.dataHandle = handle;
    EngineStatus status = ValidateRequest(request, flags);
    if (status != kDbOk) return status;
    *fileHandle = index ? request.indexHandle : request.dataHandle;
    *fcb = index ? request.index : request.data;
    return *fcb != nullptr ? kDbOk : kDbIllegalParameter;
}

// The value of a fixed-size code must have room for all of it.
bool HasRoom(const RecordBuffer* value, unsigned size) { return value->length >= size; }

EngineStatus ReadInfo(FileControlBlock* fcb, RecordBuffer* value, uint16_t code) {
    auto* out = static_cast<uint8_t*>(value->data);
    switch (code) {
        case kInfoSlot:
            if (out == nullptr) {
                value->length = fcb->sysSlot;
                return kDbOk;
            }
            if (!HasRoom(value, sizeof(uint16_t))) return kDbIllegalParameter;
            Store16(out, fcb->sysSlot);
            return kDbOk;
        case kInfoHeader:
            if (out == nullptr) {
                value->length = hdr::kInfoLength;
                return kDbOk;
            }
            if (!HasRoom(value, hdr::kInfoLength)) return kDbIllegalParameter;
            std::memcpy(out, fcb->image(), hdr::kInfoLength);
            return kDbOk;
        // The value's length is the room at its data: a table or an area
        // larger than that (another program's, or a damaged header's) is
        // copied only as far as it reaches.  The length then gives the size.
        case kInfoEntryTable: {
            const uint16_t size = fcb->Get16(hdr::kEntryTableSize);
            const uint16_t room = value->length;
            value->length = size;
            if (out != nullptr) std::memcpy(out, fcb->entries(), std::min(size, room));
            return kDbOk;
        }
        case kInfoUserData: {
            const uint16_t size = fcb->Get16(hdr::kUserDataLength);
            const uint16_t count = std::min(size, value->length);
            value->length = size;
            if (out == nullptr || count == 0) return kDbOk;
            return ReadAt(fcb->dataStart() - size, count, out, fcb->sysSlot);
        }
        default:
            return kDbIllegalParameter;
    }
}

// The 60 header bytes; bytes at the password check that differ from the
// stored ones are a new password, whose check value is stored instead.
void WriteHeaderBytes(FileControlBlock* fcb, const uint8_t* bytes) {
    uint8_t check[kPasswordLength];
    std::memcpy(check, fcb->image() + hdr::kPasswordCheck, kPasswordLength);
    std::memcpy(fcb->image(), bytes, hdr::kInfoLength);
    const uint8_t* supplied = bytes + hdr::kPasswordCheck;
    if (std::memcmp(supplied, check, kPasswordLength) != 0) {
        char password[kPasswordLength + 1] = {};
        std::memcpy(password, supplied, kPasswordLength);
        MakePasswordCheck(fcb->image() + hdr::kPasswordCheck, password);
    }
}

EngineStatus WriteUserData(FileControlBlock* fcb, const RecordBuffer* value) {
    uint32_t length = value->length;
    uint32_t tableEnd = hdr::kFixedSize + fcb->Get16(hdr::kEntryTableSize);
    uint32_t dataStart = fcb->dataStart();
    if (tableEnd + length > dataStart || (length != 0 && value->data == nullptr)) return kDbIllegalParameter;
    uint32_t at = dataStart - length;
    if (length != 0) {
        EngineStatus status = WriteAt(at, length, value->data, fcb->sysSlot);
        if (status != kDbOk) return status;
        // Keep the header image, which is written back whole, in step.
        if (at < fcb->imageLength) {
            uint32_t inImage = std::min<uint32_t>(length, fcb->imageLength - at);
            std::memcpy(fcb->image() + at, value->data, inImage);
        }
    }
    fcb->Set16(hdr::kUserDataLength, static_cast<uint16_t>(length));
    return kDbOk;
}

EngineStatus WriteInfo(FileControlBlock* fcb, RecordBuffer* value, uint16_t code) {
    // The header bytes hold the entry count, the entry table the ids.
    fcb->ForgetEntryHints();
    switch (code) {
        case kInfoHeader:
            if (value->data == nullptr || !HasRoom(value, hdr::kInfoLength)) return kDbIllegalParameter;
            WriteHeaderBytes(fcb, static_cast<const uint8_t*>(value->data));
            return kDbOk;
        case kInfoEntryTable:
            if (value->data == nullptr || value->length != fcb->Get16(hdr::kEntryTableSize))
                return kDbIllegalParameter;
            std::memcpy(fcb->entries(), value->data, value->length);
            return kDbOk;
        case kInfoUserData:
            return WriteUserData(fcb, value);
        default:
            return kDbIllegalParameter;
    }
}

EngineStatus TransferInfo(uint16_t handle, RecordBuffer* value, uint16_t infoCode, bool write) {
    if (value == nullptr) return kDbIllegalParameter;
    FileControlBlock* fcb = nullptr;
    uint16_t fileHandle = 0;
    EngineStatus status = ResolveInfoFile(handle, infoCode, write, &fcb, &fileHandle);
    if (status != kDbOk) return status;
    uint16_t code = infoCode & kInfoCodeMask;
    if (code == kInfoSlot) return ReadInfo(fcb, value, code);
    if (code < kInfoHeader || code > kInfoUserData) return kDbIllegalParameter;
    status = BeginOperation(fileHandle);
    if (status != kDbOk) return status;
    status = write ? WriteInfo(fcb, value, code) : ReadInfo(fcb, value, code);
    if (write && status == kDbOk) fcb->state |= kStateModified | kStateWriteHeader;
    return FinishOperation(fileHandle, status);
}

}  // namespace

EngineStatus DbReadInfo(uint16_t handle, RecordBuffer* value, uint16_t infoCode) {
    return TransferInfo(handle, value, infoCode, false);
}

EngineStatus DbWriteInfo(uint16_t handle, RecordBuffer* value, uint16_t infoCode) {
    return TransferInfo(handle, value, infoCode, true);
}
