// The translation of host error numbers into engine statuses.
#include "engine/host/host_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "engine/host/sysfile.h"

namespace {

struct HostErrorCase {
    int hostError;
    EngineStatus status;
};

// Every host number that has a meaning of its own, and a few that have none.
constexpr HostErrorCase kHostErrorCases[] = {
    {ENOENT, kSysFileNotFound},   {ENOTDIR, kSysPathNotFound},   {EMFILE, kSysNoSlot},
    {ENFILE, kSysNoSlot},         {EACCES, kSysAccessDenied},    {EPERM, kSysAccessDenied},
    {ENOMEM, kSysOutOfMemory},    {ENOSPC, kSysDiskFull},        {EDQUOT, kSysDiskFull},
    {EIO, kSysDeviceError},       {EROFS, kSysReadOnlyMedium},   {ETXTBSY, kSysFileInUse},
    {EFBIG, kSysFileTooLarge},    {EOVERFLOW, kSysFileTooLarge}, {EISDIR, kSysIsDirectory},
    {EAGAIN, kSysOtherHostError}, {EBADF, kSysOtherHostError},   {EINVAL, kSysOtherHostError},
    {ENODEV, kSysOtherHostError}, {EINTR, kSysOtherHostError},   {ENXIO, kSysOtherHostError},
};

TEST(HostErrors, EachHostNumberHasItsStatusAndIsKeptForTheMessage) {
    for (const HostErrorCase& c : kHostErrorCases) {
        SCOPED_TRACE(c.hostError);
        EXPECT_EQ(StatusOfHostError(c.hostError), c.status);
        EXPECT_EQ(HostFailure(c.hostError), c.status);
        EXPECT_EQ(DbLastHostError(), c.hostError);
    }
}

// Every host number becomes one of the codes the engine documents, and none
// passes through as itself unless the meanings agree (EIO is 5 and EINTR 4
// on this host, which the file layer's codes give other meanings).
TEST(HostErrors, EveryHostNumberBecomesADocumentedCode) {
    const std::set<EngineStatus> documented = {kSysFileNotFound, kSysPathNotFound,   kSysNoSlot,
                                               kSysAccessDenied, kSysOutOfMemory,    kSysDiskFull,
                                               kSysDeviceError,  kSysReadOnlyMedium, kSysFileInUse,
                                               kSysFileTooLarge, kSysIsDirectory,    kSysOtherHostError};
    for (int hostError = 1; hostError < 4096; ++hostError) {
        const EngineStatus status = StatusOfHostError(hostError);
        EXPECT_TRUE(documented.count(status)) << hostError << " gives " << status;
        EXPECT_TRUE(status != hostError || hostError == ENOENT) << hostError << " passes through";
    }
}

TEST(HostErrors, AFailureThatNamesNoNumberCountsAsAnInputOutputError) {
    EXPECT_EQ(HostFailure(0), kSysDeviceError);
    EXPECT_EQ(DbLastHostError(), EIO);
    errno = 0;
    EXPECT_EQ(HostFailureFromErrno(), kSysDeviceError);
    errno = EROFS;
    EXPECT_EQ(HostFailureFromErrno(), kSysReadOnlyMedium);
    EXPECT_EQ(DbLastHostError(), EROFS);
}

TEST(HostErrors, ALockHeldByAnotherMeansTheFileIsInUse) {
    for (int conflict : {EAGAIN, EACCES}) {
        EXPECT_EQ(LockRefused(conflict), kSysFileInUse) << conflict;
        EXPECT_EQ(DbLastHostError(), conflict);
    }
    EXPECT_EQ(LockRefused(ENOLCK), kSysOtherHostError) << "no lock to be had is no conflict";
}

TEST(HostErrors, TheTestSeamFailsAsTheHostsInputOutputError) {
    EXPECT_EQ(kSysInjectedError, StatusOfHostError(EIO));
}

}  // namespace
