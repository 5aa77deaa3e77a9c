#include "engine/host/sysfile.h"

#include <memory>

#include "engine/host/host_errors.h"
#include "engine/host/mapped_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct SystemFileSlot {
    uint16_t owner = 0;  // engine handle, 0xFFFF when none was named; 0 = free
    int fd = -1;
    uint32_t position = 0;  // where the next transfer happens
    uint16_t attribute = 0;
    uint16_t mode = 0;
    std::shared_ptr<MappedFile> map;  // null: positioned transfers
    SysFileStamp opened;              // the file as the slot found it
    bool stampAtClose = false;        // give the file `closingTime` when it closes
    int64_t closingTime = 0;
};

constexpr uint16_t kNoOwner = 0xFFFF;
constexpr uint16_t kShareMask = 0x70;
constexpr uint16_t kShareDenyWrite = 0x10;
constexpr rlim_t kOpenFileCeiling = 255;
constexpr rlim_t kOpenFileStep = 20;

// slots[0] is never used.
std::vector<SystemFileSlot> g_slots;
SysFileCounters g_counters;

struct ArmedFault {
    bool armed = false;
    bool persistent = false;
    bool struck = false;
    SysCall call = SysCall::Read;
    uint64_t remaining = 0;  // calls of that kind still to pass
};
ArmedFault g_fault;

// True when this call is to fail.
bool Faulty(SysCall call) {
    if (!g_fault.armed || g_fault.call != call) return false;
    if (g_fault.remaining > 1) {
        --g_fault.remaining;
        return false;
    }
    g_fault.struck = true;
    if (!g_fault.persistent) g_fault.armed = false;
    return true;
}

// What an armed fault answers.
EngineStatus InjectedFailure() { return HostFailure(EIO); }

SystemFileSlot* SlotOf(uint16_t slot) {
    if (slot == 0 || slot >= g_slots.size() || g_slots[slot].owner == 0) return nullptr;
    return &g_slots[slot];
}

SystemFileSlot TakenBy(uint16_t owner) {
    SystemFileSlot slot;
    slot.owner = owner == 0 ? kNoOwner : owner;
    return slot;
}

EngineStatus TakeSlot(uint16_t owner, uint16_t* slot) {
    if (g_slots.empty()) SysInit(kSysInitialSlots);
    for (size_t i = 1; i < g_slots.size(); ++i) {
        if (g_slots[i].owner == 0) {
            g_slots[i] = TakenBy(owner);
            *slot = static_cast<uint16_t>(i);
            return kDbOk;
        }
    }
    if (g_slots.size() + kSysSlotGrowth > 0xFFFF) {
        *slot = 0;
        return kSysNoSlot;
    }
    size_t first = g_slots.size();
    g_slots.resize(first + kSysSlotGrowth);
    g_slots[first] = TakenBy(owner);
    *slot = static_cast<uint16_t>(first);
    return kDbOk;
}

void FreeSlot(uint16_t slot) { g_slots[slot] = SystemFileSlot{}; }

// Raises the soft limit of open files once, as far as the ceiling allows.
bool RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kOpenFileCeiling) return false;
    rlim_t wanted = std::min(limit.rlim_cur + kOpenFileStep, kOpenFileCeiling);
    if (limit.rlim_max != RLIM_INFINITY) wanted = std::min(wanted, limit.rlim_max);
    if (wanted <= limit.rlim_cur) return false;
    limit.rlim_cur = wanted;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Opening never waits: a pipe named like an engine file would otherwise
// hold the open until another program came to its other end.  No terminal
// opened here becomes the process's own.
int OpenHost(const char* name, int flags) {
    flags |= O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(name, flags, 0666);
    if (fd < 0 && errno == EMFILE && RaiseOpenFileLimit()) fd = ::open(name, flags, 0666);
    return fd;
}

// Only a regular file is an engine file: a pipe, a device or a socket is
// refused as no engine file (a socket, or a device without its driver,
// cannot even be opened), a directory with the host's own answer for it.
// *fd receives the descriptor whenever the open succeeded, for the caller to
// close.  Transfers on a file taken block as usual.
EngineStatus OpenRegularFile(const char* name, int flags, int* fd, struct stat& st) {
    *fd = OpenHost(name, flags);
    if (*fd < 0) return errno == ENXIO || errno == ENODEV ? kDbWrongFormat : HostFailureFromErrno();
    if (::fstat(*fd, &st) != 0) return HostFailureFromErrno();
    if (S_ISDIR(st.st_mode)) return HostFailure(EISDIR);
    if (!S_ISREG(st.st_mode)) return kDbWrongFormat;
    const int taken = ::fcntl(*fd, F_GETFL);
    if (taken < 0 || ::fcntl(*fd, F_SETFL, taken & ~O_NONBLOCK) != 0) return HostFailureFromErrno();
    return kDbOk;
}

constexpr int64_t kNanosecondsPerSecond = 1000000000;

SysFileStamp StampOf(const struct stat& st) {
    return SysFileStamp{static_cast<uint64_t>(st.st_size),
                        static_cast<int64_t>(st.st_mtim.tv_sec) * kNanosecondsPerSecond + st.st_mtim.tv_nsec};
}

// Sets the modification time and leaves the access time alone.
bool SetModifiedTime(int fd, int64_t modified) {
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(modified / kNanosecondsPerSecond),
                                static_cast<long>(modified % kNanosecondsPerSecond)}};
    return ::futimens(fd, times) == 0;
}

// Denying others write access: an open-file-description lock on the whole
// file.  A writer's lock is exclusive, so it conflicts with any other open
// that denies write access; a reader's is shared and only keeps writers out.
bool LockWhole(int fd, bool writer) {
    struct flock lock {};
    lock.l_type = writer ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

EngineStatus AttachHostFile(const char* name, int flags, bool denyWrite, bool empty, uint16_t owner,
                            uint16_t attribute, uint16_t mode, uint16_t* slot) {
    EngineStatus status = TakeSlot(owner, slot);
    if (status != kDbOk) return status;
    ++g_counters.opens;
    int fd = -1;
    struct stat st {};
    status = Faulty(SysCall::Open) ? InjectedFailure() : OpenRegularFile(name, flags, &fd, st);
    if (status == kDbOk && denyWrite && !LockWhole(fd, (flags & O_ACCMODE) != O_RDONLY))
        status = LockRefused(errno);
    // Cutting a file that is empty already would change nothing in it, but on
    // some hosts it marks the file as rewritten, and its close then starts
    // writing everything written since to the disk, at the closer's cost.
    if (status == kDbOk && empty && st.st_size != 0 && (::ftruncate(fd, 0) != 0 || ::fstat(fd, &st) != 0))
        status = HostFailureFromErrno();
    if (status != kDbOk) {
        if (fd >= 0) ::close(fd);
        FreeSlot(*slot);
        *slot = 0;
        return status;
    }
    SystemFileSlot& s = g_slots[*slot];
    s.fd = fd;
    // Transfers go through a shared map where the host allows one.
    auto map = std::make_shared<MappedFile>();
    if (map->Attach(fd, (flags & O_ACCMODE) != O_RDONLY)) s.map = std::move(map);
    s.attribute = attribute;
    s.mode = mode;
    s.opened = StampOf(st);
    return kDbOk;
}

void MakeTemporaryName(char* name) {
    static std::mt19937 random{std::random_device{}()};
    std::memcpy(name, "~TMP~$$$.$$$", 13);
    for (int i = 5; i < 8; ++i) name[i] = static_cast<char>('A' + random() % 26);
    for (int i = 9; i < 12; ++i) name[i] = static_cast<char>('0' + random() % 10);
}

}  // namespace

EngineStatus SysInit(uint16_t initialSlots) {
    if (g_slots.empty()) g_slots.resize(static_cast<size_t>(std::max<uint16_t>(initialSlots, 10)) + 1);
    return kDbOk;
}

SysFileCounters& SysCounters() { return g_counters; }

uint16_t SysSlotCount() { return g_slots.empty() ? 0 : static_cast<uint16_t>(g_slots.size() - 1); }

EngineStatus SysFileCreate(char* name, uint16_t attribute, uint16_t owner, uint16_t* slot) {
    if (slot == nullptr || name == nullptr) return kSysShortTransfer;
    if (name[0] == '\0') MakeTemporaryName(name);
    // Not O_TRUNC: a file that another program holds must not be emptied
    // before the lock proves it is ours.
    return AttachHostFile(name, O_RDWR | O_CREAT, true, true, owner, attribute, kSysModeReadWriteDenyWrite,
                          slot);
}

EngineStatus SysFileOpen(const char* name, uint16_t mode, uint16_t owner, uint16_t* slot) {
    if (slot == nullptr || name == nullptr) return kSysShortTransfer;
    int access = mode & 0x3;
    int flags = access == 2 ? O_RDWR : access == 1 ? O_WRONLY : O_RDONLY;
    bool denyWrite = (mode & kShareMask) == kShareDenyWrite;
    return AttachHostFile(name, flags, denyWrite, false, owner, 0, mode, slot);
}

void SysFileWillRead(uint16_t slotNumber, uint32_t position) {
    SystemFileSlot* s = SlotOf(slotNumber);
    if (s != nullptr && s->map) s->map->WillRead(position);
}

namespace {

EngineStatus ReadFromSlot(SystemFileSlot* s, uint32_t* count, void* buffer) {
    if (s == nullptr || count == nullptr || buffer == nullptr) return kSysShortTransfer;
    uint32_t wanted = *count;
    uint32_t done = 0;
    if (wanted != 0) {
        ++g_counters.reads;
        if (Faulty(SysCall::Read)) {
            *count = 0;
            return InjectedFailure();
        }
    }
    if (s->map) {
        EngineStatus status = s->map->Read(s->position, wanted, buffer, &done);
        *count = done;
        s->position += done;
        if (status != kDbOk) return status;
        return done < wanted ? kSysShortTransfer : kDbOk;
    }
    while (done < wanted) {
        ssize_t n = ::pread(s->fd, static_cast<uint8_t*>(buffer) + done, wanted - done,
                            static_cast<off_t>(s->position) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *count = done;
            s->position += done;
            return HostFailureFromErrno();
        }
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
    }
    *count = done;
    s->position += done;
    return done < wanted ? kSysShortTransfer : kDbOk;
}

EngineStatus WriteToSlot(SystemFileSlot* s, uint32_t* count, const void* buffer) {
    if (s == nullptr || count == nullptr || buffer == nullptr) return kSysShortTransfer;
    uint32_t wanted = *count;
    uint32_t done = 0;
    if (wanted != 0) {
        ++g_counters.writes;
        if (Faulty(SysCall::Write)) {
            *count = 0;
            return InjectedFailure();
        }
    }
    if (s->map) {
        EngineStatus status = s->map->Write(s->position, wanted, buffer);
        if (status != kDbOk) {
            *count = 0;
            return status;
        }
        *count = wanted;
        s->position += wanted;
        return kDbOk;
    }
    while (done < wanted) {
        ssize_t n = ::pwrite(s->fd, static_cast<const uint8_t*>(buffer) + done, wanted - done,
                             static_cast<off_t>(s->position) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *count = done;
            s->position += done;
            return n < 0 ? HostFailureFromErrno() : kSysShortTransfer;
        }
        done += static_cast<uint32_t>(n);
    }
    *count = done;
    s->position += done;
    return kDbOk;
}

// The slot positioned at `position`, for a transfer there.
SystemFileSlot* SlotAt(uint16_t slotNumber, uint32_t position) {
    SystemFileSlot* s = SlotOf(slotNumber);
    if (s != nullptr) s->position = position;
    return s;
}

}  // namespace

EngineStatus SysFileRead(uint16_t slotNumber, uint32_t* count, void* buffer) {
    return ReadFromSlot(SlotOf(slotNumber), count, buffer);
}

EngineStatus SysFileWrite(uint16_t slotNumber, uint32_t* count, const void* buffer) {
    return WriteToSlot(SlotOf(slotNumber), count, buffer);
}

EngineStatus SysFileReadAt(uint16_t slotNumber, uint32_t position, uint32_t* count, void* buffer) {
    return ReadFromSlot(SlotAt(slotNumber, position), count, buffer);
}

EngineStatus SysFileWriteAt(uint16_t slotNumber, uint32_t position, uint32_t* count, const void* buffer) {
    return WriteToSlot(SlotAt(slotNumber, position), count, buffer);
}

EngineStatus SysFileSeek(uint16_t slotNumber, int method, int32_t offset, uint32_t* reached) {
    SystemFileSlot* s = SlotOf(slotNumber);
    if (s == nullptr) return kSysShortTransfer;
    int64_t base = 0;
    if (method == kSeekCurrent) {
        base = s->position;
    } else if (method == kSeekEnd && s->map) {
        uint64_t size = 0;
        EngineStatus status = s->map->Size(&size);
        if (status != kDbOk) return status;
        base = static_cast<int64_t>(size);
    } else if (method == kSeekEnd) {
        struct stat st {};
        if (::fstat(s->fd, &st) != 0) return HostFailureFromErrno();
        base = st.st_size;
    } else if (method != kSeekSet) {
        return kDbIllegalParameter;
    }
    int64_t target = base + offset;
    if (target < 0 || target > 0xFFFFFFFFll) return kDbIllegalParameter;
    s->position = static_cast<uint32_t>(target);
    if (reached != nullptr) *reached = s->position;
    return kDbOk;
}

EngineStatus SysFileSetSize(uint16_t slotNumber, uint32_t size) {
    SystemFileSlot* s = SlotOf(slotNumber);
    if (s == nullptr) return kSysShortTransfer;
    ++g_counters.sizeChanges;
    if (Faulty(SysCall::SetSize)) return InjectedFailure();
    if (s->map) {
        EngineStatus status = s->map->Resize(size);
        if (status != kDbOk) return status;
    } else if (::ftruncate(s->fd, static_cast<off_t>(size)) != 0) {
        return HostFailureFromErrno();
    }
    s->position = size;
    return kDbOk;
}

EngineStatus SysFileClose(uint16_t slotNumber) {
    SystemFileSlot* s = SlotOf(slotNumber);
    if (s == nullptr) return kSysShortTransfer;
    const EngineStatus detached = s->map ? s->map->Detach() : kDbOk;
    s->map.reset();
    // After the map is gone, so that no write through it comes later.  A
    // host that refuses (a file of another owner) keeps the time of the
    // last write, which only makes the file look changed.
    if (s->stampAtClose) static_cast<void>(SetModifiedTime(s->fd, s->closingTime));
    EngineStatus status = ::close(s->fd) == 0 ? detached : HostFailureFromErrno();
    FreeSlot(slotNumber);
    return status;
}

namespace {

constexpr size_t kCopyStep = 8u << 20;

// Copies inside the host, without a pass through this process's memory.
// False when the host cannot copy between these two files at all (another
// kind of file system, an old host): nothing was copied then.
bool CopyInHost(int from, int to, uint32_t size, EngineStatus& status) {
    for (loff_t in = 0, out = 0; static_cast<uint64_t>(in) < size;) {
        ++g_counters.writes;
        if (Faulty(SysCall::Write)) {
            status = InjectedFailure();
            return true;
        }
        const ssize_t n = ::copy_file_range(from, &in, to, &out, std::min<size_t>(kCopyStep, size - in), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && in == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return false;
        if (n <= 0) {
            status = n < 0 ? HostFailureFromErrno() : kSysShortTransfer;
            return true;
        }
    }
    status = kDbOk;
    return true;
}

}  // namespace

EngineStatus SysFileCopy(uint16_t fromSlot, uint16_t toSlot, uint32_t size) {
    SystemFileSlot* from = SlotOf(fromSlot);
    SystemFileSlot* to = SlotOf(toSlot);
    if (from == nullptr || to == nullptr) return kSysShortTransfer;
    // The copy grows behind the target's map, which would not know its size;
    // what the target held is overwritten, so how it was left does not matter.
    if (to->map) static_cast<void>(to->map->Detach());
    to->map.reset();
    EngineStatus status = kDbOk;
    if (CopyInHost(from->fd, to->fd, size, status)) return status;
    std::vector<uint8_t> chunk(kCopyStep);
    for (uint32_t at = 0; at < size && status == kDbOk;) {
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(kCopyStep, size - at));
        status = SysFileReadAt(fromSlot, at, &count, chunk.data());
        if (status == kDbOk) status = SysFileWriteAt(toSlot, at, &count, chunk.data());
        at += count;
    }
    return status;
}

EngineStatus SysFileOpenedStamp(uint16_t slotNumber, SysFileStamp* stamp) {
    SystemFileSlot* s = SlotOf(slotNumber);
    if (s == nullptr || stamp == nullptr) return kSysShortTransfer;
    *stamp = s->opened;
    return kDbOk;
}

EngineStatus SysFileStampByName(const char* name, SysFileStamp* stamp) {
    if (name == nullptr || stamp == nullptr) return kSysShortTransfer;
    struct stat st {};
    if (::stat(name, &st) != 0) return HostFailureFromErrno();
    *stamp = StampOf(st);
    return kDbOk;
}

void SysFileStampAtClose(uint16_t slotNumber, int64_t modified) {
    SystemFileSlot* s = SlotOf(slotNumber);
    if (s == nullptr) return;
    s->stampAtClose = true;
    s->closingTime = modified;
}

EngineStatus SysClusterSize(uint16_t slotNumber, uint32_t* bytes) {
    SystemFileSlot* s = SlotOf(slotNumber);
    if (s == nullptr || bytes == nullptr) return kSysShortTransfer;
    struct stat st {};
    if (::fstat(s->fd, &st) != 0) return HostFailureFromErrno();
    *bytes = st.st_blksize > 0 ? static_cast<uint32_t>(st.st_blksize) : kDefaultCluster;
    return kDbOk;
}

EngineStatus SysDriveOf(const char* name, uint16_t* drive) {
    if (name == nullptr || drive == nullptr) return kSysShortTransfer;
    *drive = 0;
    if (name[0] == '\0' || name[1] != ':') return kDbOk;
    unsigned char letter = static_cast<unsigned char>(name[0]);
    if (letter >= 'a' && letter <= 'z') letter = static_cast<unsigned char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') {
        *drive = static_cast<uint16_t>(letter - 'A' + 1);
        return kDbOk;
    }
    return letter > 'Z' ? kSysBadDrive : kDbOk;
}

EngineStatus SysFileRename(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return kSysShortTransfer;
    if (Faulty(SysCall::Rename)) return InjectedFailure();
    return std::rename(from, to) == 0 ? kDbOk : HostFailureFromErrno();
}

EngineStatus SysFileDelete(const char* name) {
    if (name == nullptr) return kDbIllegalParameter;
    // What an open refuses as no engine file is not deleted as one either; a
    // link goes, not what it names.
    struct stat st {};
    if (::lstat(name, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode))
        return kDbWrongFormat;
    return ::unlink(name) == 0 ? kDbOk : HostFailureFromErrno();
}

namespace {

// Whether another open of the file holds its lock, found as an open finds
// it, so that a holder is not disturbed: a shared lock of our own, which a
// writer's exclusive lock refuses, and a look for a reader's lock that an
// exclusive one would meet. Ours is kept in `*fd` until the file is gone,
// so that no writer takes the file in between. A file that cannot be read
// cannot be tested; its deletion decides.
EngineStatus HoldForDeletion(const char* name, int* fd) {
    *fd = OpenHost(name, O_RDONLY);
    if (*fd < 0) return kDbOk;
    if (!LockWhole(*fd, false)) return LockRefused(errno);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(*fd, F_OFD_GETLK, &probe) != 0) return HostFailureFromErrno();
    return probe.l_type == F_UNLCK ? kDbOk : LockRefused(EAGAIN);
}

}  // namespace

EngineStatus DbDeleteFile(const char* name) {
    if (name == nullptr) return kDbIllegalParameter;
    struct stat st {};
    if (::lstat(name, &st) != 0 || !S_ISREG(st.st_mode)) return SysFileDelete(name);
    int fd = -1;
    EngineStatus status = HoldForDeletion(name, &fd);
    if (status == kDbOk) status = SysFileDelete(name);
    if (fd >= 0) ::close(fd);
    return status;
}

void SysArmFault(SysCall call, uint64_t nth, bool persistent) {
    g_fault = ArmedFault{nth != 0, persistent, false, call, nth};
}

void SysDisarmFault() { g_fault.armed = false; }

bool SysFaultStruck() { return g_fault.struck; }
