#include "engine/mapped_file.h"

#include "engine/host_errors.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Address space is reserved in large steps so that a growing file is
// remapped rarely.
constexpr size_t kMinimumMap = size_t{1} << 20;

#ifdef MADV_POPULATE_READ
constexpr int kPopulateRead = MADV_POPULATE_READ;
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateRead = 22;  // Linux 5.14
constexpr int kPopulateWrite = 23;
#endif

// An opened file is mapped in up to this size (a whole collection as users
// keep them; the start of a larger one), so that opening never reads more
// than this much from the disk.
constexpr uint64_t kMapInAtOpen = uint64_t{64} << 20;
// Of a grown part only the start is about to be written; a growth by a
// large step must not bring all of it into memory.
constexpr uint64_t kMapInGrown = uint64_t{1} << 20;

// Maps the pages of [from, to), at most `limit` bytes of it, in one pass,
// which costs far less than a fault on each page at its first use.  Only a
// speed-up: a kernel without this advice declines, and the pages then fault
// in as usual.
void MapIn(uint8_t* base, uint64_t from, uint64_t to, uint64_t limit, int advice) {
    static const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    const uint64_t first = from / page * page;
    const uint64_t end = std::min(to, first + limit);
    if (end > first) ::madvise(base + first, end - first, advice);
}

size_t MapLengthFor(uint64_t bytes, size_t current) {
    size_t length = std::max(kMinimumMap, current);
    while (length < bytes) length *= 2;
    return length;
}

}  // namespace

MappedFile::~MappedFile() { Detach(); }

bool MappedFile::Attach(int fd, bool writable) {
    Detach();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size_t length = MapLengthFor(static_cast<uint64_t>(st.st_size), 0);
    void* base = ::mmap(nullptr, length, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) return false;
    MapIn(static_cast<uint8_t*>(base), 0, static_cast<uint64_t>(st.st_size), kMapInAtOpen, kPopulateRead);
    fd_ = fd;
    writable_ = writable;
    base_ = static_cast<uint8_t*>(base);
    mapped_ = length;
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

void MappedFile::Detach() {
    if (base_ != nullptr) ::munmap(base_, mapped_);
    base_ = nullptr;
    mapped_ = 0;
    size_ = 0;
    fd_ = -1;
}

void MappedFile::RefreshSize() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || static_cast<uint64_t>(st.st_size) <= size_) return;
    if (Reserve(static_cast<uint64_t>(st.st_size)) == kDbOk) size_ = static_cast<uint64_t>(st.st_size);
}

void MappedFile::Read(uint32_t position, uint32_t count, void* buffer, uint32_t* done) {
    if (static_cast<uint64_t>(position) + count > size_) RefreshSize();
    uint64_t available = position < size_ ? size_ - position : 0;
    auto n = static_cast<uint32_t>(std::min<uint64_t>(count, available));
    if (n != 0) std::memcpy(buffer, base_ + position, n);
    *done = n;
}

EngineStatus MappedFile::Reserve(uint64_t bytes) {
    if (bytes <= mapped_) return kDbOk;
    size_t length = MapLengthFor(bytes, mapped_);
    void* base = ::mremap(base_, mapped_, length, MREMAP_MAYMOVE);
    if (base == MAP_FAILED) return HostFailureFromErrno();
    base_ = static_cast<uint8_t*>(base);
    mapped_ = length;
    return kDbOk;
}

EngineStatus MappedFile::Grow(uint64_t size) {
    // Room on disk for the new part now: a page of the map that finds no
    // room later could only fail with a signal.  A small growth is written
    // as zeros, which reserves the room as well and costs less than
    // allocating blocks; the page it creates is the one about to be used.
    static const uint8_t zeros[kWrittenGrowth] = {};
    if (size - size_ <= kWrittenGrowth) {
        for (uint64_t at = size_; at < size;) {
            ssize_t n = ::pwrite(fd_, zeros, static_cast<size_t>(size - at), static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write that makes no progress has no room left.
                const EngineStatus status = n < 0 ? HostFailureFromErrno() : HostFailure(ENOSPC);
                // A part written before the failure must not stay.
                if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) return HostFailureFromErrno();
                return status;
            }
            at += static_cast<uint64_t>(n);
        }
        return kDbOk;
    }
    int error = ::posix_fallocate(fd_, static_cast<off_t>(size_), static_cast<off_t>(size - size_));
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) return HostFailure(error);
    if (error != 0 && ::ftruncate(fd_, static_cast<off_t>(size)) != 0) return HostFailureFromErrno();
    return kDbOk;
}

EngineStatus MappedFile::Resize(uint32_t size) {
    if (!writable_) return kDbIoError;
    if (size > size_) {
        EngineStatus status = Grow(size);
        if (status != kDbOk) return status;
    } else if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        return HostFailureFromErrno();
    }
    const uint64_t grownFrom = size_;
    size_ = size;
    EngineStatus status = Reserve(size_);
    // A grown part is about to be written.
    if (status == kDbOk) MapIn(base_, grownFrom, size_, kMapInGrown, kPopulateWrite);
    return status;
}

EngineStatus MappedFile::Write(uint32_t position, uint32_t count, const void* buffer) {
    if (!writable_) return kDbIoError;
    uint64_t end = static_cast<uint64_t>(position) + count;
    if (end > 0xFFFFFFFFu) return HostFailure(EFBIG);
    if (end > size_) {
        EngineStatus status = Resize(static_cast<uint32_t>(end));
        if (status != kDbOk) return status;
    }
    if (count != 0) std::memcpy(base_ + position, buffer, count);
    return kDbOk;
}
