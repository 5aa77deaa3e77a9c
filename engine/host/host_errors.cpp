/*
 * Maps host error numbers to engine statuses through a table and remembers the last failure. The
 * functions that report a failure store its number; the pure translations leave it alone.
 */
#include "engine/host/host_errors.h"

#include <cerrno>

namespace {

struct HostErrorStatus {
    int hostError;
    EngineStatus status;
};

// Several host errors may share a status, so the mapping can't be reversed: ENOSPC and EDQUOT both
// give kSysDiskFull.
constexpr HostErrorStatus kHostErrorStatuses[] = {
    {ENOENT, kSysFileNotFound}, {ENOTDIR, kSysPathNotFound},   {EMFILE, kSysNoSlot},
    {ENFILE, kSysNoSlot},       {EACCES, kSysAccessDenied},    {EPERM, kSysAccessDenied},
    {ENOMEM, kSysOutOfMemory},  {ENOSPC, kSysDiskFull},        {EDQUOT, kSysDiskFull},
    {EIO, kSysDeviceError},     {EROFS, kSysReadOnlyMedium},   {ETXTBSY, kSysFileInUse},
    {EFBIG, kSysFileTooLarge},  {EOVERFLOW, kSysFileTooLarge}, {EISDIR, kSysIsDirectory},
};

int g_lastHostError = 0;

}  // namespace

EngineStatus StatusOfHostError(int hostError) {
    for (const HostErrorStatus& entry : kHostErrorStatuses)
        if (entry.hostError == hostError) return entry.status;
    return kSysOtherHostError;
}

EngineStatus HostFailure(int hostError) {
    // A 0 becomes EIO, so a failure is reported as kSysDeviceError.
    g_lastHostError = hostError != 0 ? hostError : EIO;
    return StatusOfHostError(g_lastHostError);
}

EngineStatus HostFailureFromErrno() { return HostFailure(errno); }

EngineStatus LockRefused(int hostError) {
    // The host answers a lock held by another with either of these.
    if (hostError != EAGAIN && hostError != EACCES) return HostFailure(hostError);
    // Handled apart from the table, where EACCES would give kSysAccessDenied.
    g_lastHostError = hostError;
    return kSysFileInUse;
}

// Stays 0 until the first failure, and a later success doesn't clear it.
int DbLastHostError() { return g_lastHostError; }

EngineStatus DbStatusOfHostError(int hostError) { return StatusOfHostError(hostError); }
