#include "engine/frame/data_end.h"

#include <algorithm>
#include <cstring>

#include "engine/frame/cache.h"
#include "engine/frame/checked_pages.h"
#include "engine/frame/frame.h"
#include "engine/host/memory.h"
#include "engine/host/sysfile.h"

namespace {

constexpr unsigned kBannerOffset = 10;
constexpr size_t kBannerLength = sizeof(kFillerBanner) - 1;

// Makes the file `end` bytes rounded up to its growth unit long.
EngineStatus AllocateFor(FileControlBlock* fcb, uint64_t end) {
    const uint32_t unit = fcb->growthBytes;
    const uint64_t rounded = (end + unit - 1) / unit * unit;
    if (rounded > 0xFFFFFFFFu) return kDbIoError;
    const auto allocated = static_cast<uint32_t>(rounded);
    if (allocated == fcb->allocatedSize()) return kDbOk;
    EngineStatus status = SysFileSetSize(fcb->sysSlot, allocated);
    if (status != kDbOk) return status;
    fcb->Set32(hdr::kAllocatedSize, allocated);
    fcb->state |= kStateSizeChanged;
    return kDbOk;
}

}  // namespace

EngineStatus ReserveDataRoom(uint16_t handle, uint32_t bytes) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return kDbIllegalParameter;
    const uint64_t end = static_cast<uint64_t>(fcb->endOfData()) + bytes;
    return end <= fcb->allocatedSize() ? kDbOk : AllocateFor(fcb, end);
}

EngineStatus SetDataEnd(uint16_t handle, uint32_t newEnd, bool fill) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return kDbIllegalParameter;
    if (newEnd > fcb->allocatedSize() || newEnd < fcb->endOfData()) {
        EngineStatus status = AllocateFor(fcb, newEnd);
        if (status != kDbOk) return status;
    } else if (fill) {
        // Room reserved ahead is given back at the close; a file that
        // cannot shrink keeps it as spare space.
        static_cast<void>(AllocateFor(fcb, newEnd));
    }
    // What the file held past a shrunk end is not what it will hold there.
    if (newEnd < fcb->endOfData()) ForgetChecked(fcb);
    fcb->Set32(hdr::kEndOfData, newEnd);
    uint32_t allocated = fcb->allocatedSize();
    if (!fill || allocated <= newEnd) return kDbOk;

    uint32_t chunk = std::min(kFillerChunk, allocated - newEnd);
    MemBlock temporary;
    uint8_t* buffer = ScratchBuffer();
    if (chunk > kBlockSize) {
        EngineStatus status = temporary.Allocate(chunk);
        if (status != kDbOk) return status;
        buffer = temporary.bytes();
    } else {
        std::memset(buffer, 0, kBlockSize);
        chunk = std::min<uint32_t>(chunk, kBlockSize);
    }
    if (kBannerLength + kBannerOffset < chunk)
        std::memcpy(buffer + kBannerOffset, kFillerBanner, kBannerLength);
    EngineStatus status = kDbOk;
    for (uint32_t at = newEnd; at < allocated; at += chunk)
        status = WriteAt(at, std::min(chunk, allocated - at), buffer, fcb->sysSlot);
    return status;
}
