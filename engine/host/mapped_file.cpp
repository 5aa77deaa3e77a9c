#include "engine/host/mapped_file.h"

#include "engine/host/host_errors.h"

#include <fcntl.h>
#include <pthread.h>
#include <setjmp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// A page of a map past the end of a file that another program cut short
// raises SIGBUS when touched.  Every copy to or from a map runs under a
// guard; the handler turns a fault inside the guarded bytes into a failed
// copy instead of the end of the process.  Saving the signal mask at each
// copy would cost a system call, so the handler unblocks SIGBUS itself.
struct GuardedCopy {
    sigjmp_buf resume;
    const uint8_t* first;  // the mapped bytes the copy touches
    const uint8_t* end;
};

// The copy in progress (the engine is single-threaded); null between copies.
GuardedCopy* volatile g_guardedCopy = nullptr;
struct sigaction g_previousBusAction {};

// A fault that is none of ours goes where it went before we came.
void ForwardBusError(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = g_previousBusAction;
    const bool sent = info->si_code <= 0;  // by kill() or the like, not by a fault
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else if (!(sent && previous.sa_handler == SIG_IGN)) {
        // The default action: a fault recurs once the handler returns and
        // then takes it (the host lets no fault be ignored); a sent signal
        // is raised again and delivered on return.
        ::sigaction(signal, &previous, nullptr);
        if (sent) ::raise(signal);
    }
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    GuardedCopy* copy = g_guardedCopy;
    const auto* address = static_cast<const uint8_t*>(info->si_addr);
    if (copy == nullptr || info->si_code <= 0 || address < copy->first || address >= copy->end) {
        ForwardBusError(signal, info, context);
        return;
    }
    g_guardedCopy = nullptr;
    sigset_t bus;
    sigemptyset(&bus);
    sigaddset(&bus, SIGBUS);
    pthread_sigmask(SIG_UNBLOCK, &bus, nullptr);
    siglongjmp(copy->resume, 1);
}

void CatchBusErrors() {
    static bool installed = false;
    if (installed) return;
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    installed = ::sigaction(SIGBUS, &action, &g_previousBusAction) == 0;
}

// memcpy of `count` bytes, `mapped` of which are the map's side; false when
// a page of the map was gone.
bool CopyGuarded(void* to, const void* from, size_t count, const uint8_t* mapped) {
    GuardedCopy copy;
    copy.first = mapped;
    copy.end = mapped + count;
    if (sigsetjmp(copy.resume, 0) != 0) return false;
    g_guardedCopy = &copy;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(to, from, count);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_guardedCopy = nullptr;
    return true;
}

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

// The zeros a growth reserves ahead: an eighth of the file, within these
// bounds, so that a small collection holds little spare room and a large
// one grows in few steps.
constexpr uint64_t kLeastAhead = uint64_t{64} << 10;
constexpr uint64_t kMostAhead = uint64_t{1} << 20;

// Where a growth that reserves ahead stops: never past the largest engine
// file, nor past the host's limit on this process's file sizes (a write
// beyond that would end the process).
uint64_t ReserveTarget(uint64_t size) {
    static const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    const uint64_t ahead = std::clamp<uint64_t>(size / 8, kLeastAhead, kMostAhead);
    uint64_t target = std::min<uint64_t>((size + ahead) / page * page, 0xFFFFFFFFu);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        target = std::min<uint64_t>(target, limit.rlim_cur);
    return std::max(target, size);
}

// Writes up to `count` zeros at `at` in one call; as pwrite.
ssize_t WriteZeros(int fd, uint64_t at, uint64_t count) {
    constexpr size_t kChunk = 64 * 1024;
    static const uint8_t zeros[kChunk] = {};
    iovec pieces[16];
    int used = 0;
    for (; used < 16 && count != 0; ++used) {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(count, kChunk));
        pieces[used] = iovec{const_cast<uint8_t*>(zeros), length};
        count -= length;
    }
    return ::pwritev(fd, pieces, used, static_cast<off_t>(at));
}

size_t MapLengthFor(uint64_t bytes, size_t current) {
    size_t length = std::max(kMinimumMap, current);
    while (length < bytes) length *= 2;
    return length;
}

}  // namespace

MappedFile::~MappedFile() { static_cast<void>(Detach()); }

bool MappedFile::Attach(int fd, bool writable) {
    static_cast<void>(Detach());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    CatchBusErrors();
    size_t length = MapLengthFor(static_cast<uint64_t>(st.st_size), 0);
    void* base = ::mmap(nullptr, length, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) return false;
    MapIn(static_cast<uint8_t*>(base), 0, static_cast<uint64_t>(st.st_size), kMapInAtOpen, kPopulateRead);
    fd_ = fd;
    writable_ = writable;
    base_ = static_cast<uint8_t*>(base);
    mapped_ = length;
    size_ = static_cast<uint64_t>(st.st_size);
    reserved_ = size_;
    return true;
}

EngineStatus MappedFile::Detach() {
    EngineStatus status = kDbOk;
    if (base_ != nullptr) {
        ::munmap(base_, mapped_);
        // Only zeros of our own are cut off: a file cut or grown by another
        // since is left as it is.
        struct stat st {};
        if (reserved_ > size_ && !cut_ && ::fstat(fd_, &st) == 0 &&
            static_cast<uint64_t>(st.st_size) > size_ && static_cast<uint64_t>(st.st_size) <= reserved_ &&
            ::ftruncate(fd_, static_cast<off_t>(size_)) != 0)
            status = HostFailureFromErrno();
    }
    base_ = nullptr;
    mapped_ = 0;
    size_ = 0;
    reserved_ = 0;
    cut_ = false;
    fd_ = -1;
    return status;
}

EngineStatus MappedFile::Cut() {
    cut_ = true;
    return HostFailure(EIO);
}

EngineStatus MappedFile::RefreshSize() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return HostFailureFromErrno();
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size < size_) return Cut();
    // Any other size than the one left here is another program's doing.
    if (size != reserved_ && Reserve(size) == kDbOk) size_ = reserved_ = size;
    return kDbOk;
}

EngineStatus MappedFile::Size(uint64_t* size) {
    *size = 0;
    if (cut_) return Cut();
    EngineStatus status = RefreshSize();
    if (status == kDbOk) *size = size_;
    return status;
}

EngineStatus MappedFile::Read(uint32_t position, uint32_t count, void* buffer, uint32_t* done) {
    *done = 0;
    if (cut_) return Cut();
    if (static_cast<uint64_t>(position) + count > size_) {
        EngineStatus status = RefreshSize();
        if (status != kDbOk) return status;
    }
    uint64_t available = position < size_ ? size_ - position : 0;
    auto n = static_cast<uint32_t>(std::min<uint64_t>(count, available));
    if (n != 0 && !CopyGuarded(buffer, base_ + position, n, base_ + position)) return Cut();
    *done = n;
    return kDbOk;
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

EngineStatus MappedFile::Extend(uint64_t size) {
    // Room on disk for the new part now: a page of the map that finds no
    // room later could only fail with a signal.  A small growth is written
    // as zeros, which reserves the room as well and costs less than
    // allocating blocks; the pages it creates are the ones about to be used.
    if (size - reserved_ <= kWrittenGrowth) {
        for (uint64_t at = reserved_; at < size;) {
            ssize_t n = WriteZeros(fd_, at, size - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write that makes no progress has no room left.
                const EngineStatus status = n < 0 ? HostFailureFromErrno() : HostFailure(ENOSPC);
                // A part written before the failure must not stay.
                if (::ftruncate(fd_, static_cast<off_t>(reserved_)) != 0) return HostFailureFromErrno();
                return status;
            }
            at += static_cast<uint64_t>(n);
        }
        return kDbOk;
    }
    int error = ::posix_fallocate(fd_, static_cast<off_t>(reserved_), static_cast<off_t>(size - reserved_));
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) return HostFailure(error);
    if (error != 0 && ::ftruncate(fd_, static_cast<off_t>(size)) != 0) return HostFailureFromErrno();
    return kDbOk;
}

EngineStatus MappedFile::Grow(uint64_t size) {
    if (size <= reserved_) return kDbOk;
    // A disk without room for the zeros ahead may still have room for what
    // is asked.
    const uint64_t target = ReserveTarget(size);
    uint64_t reached = target;
    if (target == size || Extend(target) != kDbOk) {
        EngineStatus status = Extend(size);
        if (status != kDbOk) return status;
        reached = size;
    }
    const uint64_t grownFrom = reserved_;
    reserved_ = reached;
    EngineStatus status = Reserve(reserved_);
    // The grown part is about to be written.
    if (status == kDbOk) MapIn(base_, grownFrom, reserved_, kMapInGrown, kPopulateWrite);
    return status;
}

EngineStatus MappedFile::Resize(uint32_t size) {
    if (!writable_) return kDbIoError;
    if (cut_) return Cut();
    // A file cut by another must not be made whole again with zeros: the
    // last byte that is to stay must still be there.  Touching it costs far
    // less than asking the host for the size.
    const uint64_t kept = std::min<uint64_t>(size, size_);
    uint8_t last = 0;
    if (kept != 0 && !CopyGuarded(&last, base_ + kept - 1, 1, base_ + kept - 1)) return Cut();
    if (size > size_) {
        EngineStatus status = Grow(size);
        if (status != kDbOk) return status;
    } else if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        return HostFailureFromErrno();
    } else {
        reserved_ = size;
    }
    size_ = size;
    return kDbOk;
}

EngineStatus MappedFile::Write(uint32_t position, uint32_t count, const void* buffer) {
    if (!writable_) return kDbIoError;
    if (cut_) return Cut();
    uint64_t end = static_cast<uint64_t>(position) + count;
    if (end > 0xFFFFFFFFu) return HostFailure(EFBIG);
    if (end > size_) {
        EngineStatus status = Resize(static_cast<uint32_t>(end));
        if (status != kDbOk) return status;
    }
    if (count != 0 && !CopyGuarded(base_ + position, buffer, count, base_ + position)) return Cut();
    return kDbOk;
}
