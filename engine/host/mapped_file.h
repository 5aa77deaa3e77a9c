// A host file seen through a shared memory map, so that the engine's many
// small positioned transfers cost a memory copy instead of a system call.
//
// The map is shared with the host's page cache: every byte written is at
// once what another program reading the file sees, and what a crash leaves
// behind, exactly as with a positioned write.  Growth gets its room on disk
// first, so a full disk is a status, not a fault on a page.
//
// A growing file takes its room ahead in steps larger than the engine's
// growth unit, as zeros past the size the engine gave it: the host's cost of
// a growth falls on a step, not on each unit.  Reads and every size told
// stop at the engine's size, and detaching cuts the zeros off again, so the
// file keeps the exact size the engine gave it once it is no longer mapped.
// Only a process that dies with the file mapped leaves zeros behind its end.
//
// Another program may still cut the file short while it is mapped (copying
// an older backup over it, say); the pages past its new end then fault.
// Such a fault marks the file as cut: that access and every later one fails
// with kSysDeviceError (host error EIO), so nothing is read from or written
// to the part that is gone.  A size change first touches the last byte that
// is to stay, so a cut file is never made long again with zeros.  Only
// within the last page of a cut file does the host not fault (reads there
// see zeros, writes are not kept), so such an access goes unnoticed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/db.h"

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file cannot be mapped; the caller then transfers with
    // positioned reads and writes.
    bool Attach(int fd, bool writable);
    // Cuts the zeros reserved ahead off; a host that refuses leaves them
    // (its status), and the map is gone either way.
    EngineStatus Detach();
    bool attached() const { return base_ != nullptr; }

    // The file's size as the engine gave it, or as another program grew it;
    // statuses as Read.
    EngineStatus Size(uint64_t* size);

    // Copies up to `count` bytes at `position`; *done receives how many
    // lay inside the file.  0, kSysDeviceError for a cut file, or the kSys...
    // status of the host's refusal to tell the size of a file read past its
    // known end.
    EngineStatus Read(uint32_t position, uint32_t count, void* buffer, uint32_t* done);
    // Starts bringing the bytes at `position` into the processor's cache.
    void WillRead(uint32_t position) const {
        if (position < size_) __builtin_prefetch(base_ + position);
    }
    // Writes `count` bytes at `position`, growing the file when they reach
    // past its end; 0, kDbIoError for a read-only map, kSysDeviceError for a
    // cut file, or the kSys... status of the host's refusal.
    EngineStatus Write(uint32_t position, uint32_t count, const void* buffer);
    // Makes the file exactly `size` bytes long; statuses as Write.
    EngineStatus Resize(uint32_t size);

private:
    // Growth up to this many bytes is written as zeros rather than allocated.
    static constexpr uint64_t kWrittenGrowth = uint64_t{2} << 20;

    EngineStatus Reserve(uint64_t bytes);
    // Makes the host file at least `size` bytes long with room on disk for
    // all of them, with zeros reserved ahead where the disk has the room.
    EngineStatus Grow(uint64_t size);
    // Extends the host file from `reserved_` to `size` bytes; on a failure
    // the host file is as it was.
    EngineStatus Extend(uint64_t size);
    // Takes the file's size from the host again, for a file grown by another;
    // a file found shorter is cut.
    EngineStatus RefreshSize();
    // Marks the file as cut and returns the status of every access from now on.
    EngineStatus Cut();

    int fd_ = -1;
    bool writable_ = false;
    uint8_t* base_ = nullptr;
    size_t mapped_ = 0;      // bytes of address space mapped
    uint64_t size_ = 0;      // bytes in the file as the engine sees it
    uint64_t reserved_ = 0;  // bytes in the host file: size_ and the zeros ahead
    bool cut_ = false;       // another program cut the file short
};
