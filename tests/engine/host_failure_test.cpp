// Real failures of the host, brought about through the public calls: each
// must come back as the status that says what happened, with the host's
// number kept for the message.
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <fstream>

#include "engine/frame/fileformat.h"
#include "engine/host/sysfile.h"
#include "tests/engine/host_conditions.h"
#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

// Each test brings one host failure about and checks the status, the kept host number and what is
// left of the collection. MakePair closes its pair, so a test can change permissions or the medium
// before reopening. The growth tests run in a fixed order: InsertUpToTheDataFilesGrowth, then the
// refusal is set up, then InsertUntilRefused with the same running count, and last ExpectIntact
// with that count.
class HostFailureTest : public FilePairTest {
protected:
    // A closed pair of `count` records.
    void MakePair(const std::string& name, int count) {
        // A failing ASSERT leaves only this helper, not the test that called it.
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection(name, &handle), kDbOk);
        for (int i = 1; i <= count; ++i) ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1')), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
    }

    EngineStatus OpenWithOptions(const std::string& name, uint16_t options, uint16_t* handle) {
        OpenRequest request{};
        // The same bits go into mask and values, so this helper cannot put a bit in the mask with
        // a zero value.
        request.modeMask = request.modeValues = options;
        return OpenCollection(name, handle, &request);
    }

    // Inserts records until the next one needs the data file to grow while
    // the index still has room for the nodes an insertion may add, so that
    // the data file is the one that meets a refusal of the host.  The number
    // of records inserted; 0 when no such point came.
    static int InsertUpToTheDataFilesGrowth(uint16_t handle) {
        // What one more record takes in the data file: its bytes plus the fixed record header.
        constexpr uint32_t kSlotBytes = kStampRecordBytes + rec::kHeaderFixed;
        for (int inserted = 0; inserted < 5000; ++inserted) {
            const Header data = HeaderOf(handle, 2), index = HeaderOf(handle, 2 + 0x40);
            // Both conditions must hold at once. With an index unit size of 512, the index needs 4
            // * 512 = 2048 spare bytes; if it has fewer while the data file is short, inserting
            // goes on to a later point.
            if (data.spare() < kSlotBytes && index.spare() >= 4u * index.unitSize) return inserted;
            // Records are numbered from 1 without gaps, so InsertUntilRefused can carry on at the
            // returned count plus one and repeat no number.
            const int n = inserted + 1;
            if (InsertStamp(handle, StampRecord(n, NumberedKennung(n), '2')) != kDbOk) return 0;
        }
        return 0;
    }

    static EngineStatus InsertOneMore(uint16_t handle) {
        return InsertStamp(handle, StampRecord(99999, "NEU", '3'));
    }

    // Inserts more records until the host refuses one; the room the files
    // took ahead is used up first.  The refusal's status; *records counts
    // the records taken before it.
    static EngineStatus InsertUntilRefused(uint16_t handle, int* records) {
        for (int more = 0; more < 20000; ++more) {
            const int n = *records + 1;
            const EngineStatus status = InsertStamp(handle, StampRecord(n, NumberedKennung(n), '3'));
            // The count moves on only after a success, so on a refusal it is exactly what
            // ExpectIntact must find.
            if (status != kDbOk) return status;
            *records = n;
        }
        // Nothing was refused within the bound; the callers expect a failure status, so this fails
        // their check.
        return kDbOk;
    }

    // After a refused insertion the collection holds what it held before.
    static void ExpectIntact(uint16_t handle, int records) {
        EXPECT_EQ(RecordsOf(handle).size(), static_cast<size_t>(records));
        const IntegrityReport report = CheckPair(handle);
        // The message is built only when the check fails, so front() is not called on an empty
        // report.
        EXPECT_TRUE(report.empty()) << report.front();
    }

private:
    struct Header {
        uint32_t allocated, end, unitSize;
        // Unsigned: this holds only while the end does not lie past the allocated size.
        uint32_t spare() const { return allocated - end; }
    };
    static Header HeaderOf(uint16_t handle, uint16_t infoCode) {
        std::vector<uint8_t> head(hdr::kInfoLength);
        RecordBuffer info{0, head.data(), static_cast<uint16_t>(head.size()), 0, 0};
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(DbReadInfo(handle, &info, infoCode), kDbOk);
        return {Le32(head, hdr::kAllocatedSize), Le32(head, hdr::kEndOfData), Le16(head, hdr::kUnitSize)};
    }
};

// Writes a file of zeros at `path` until the medium has no room left.
void FillTheMedium(const std::string& path) {
    std::ofstream filler(path, std::ios::binary);
    // The stream buffers, so the loop flushes after each block to make the medium's refusal show;
    // the failed flush then makes the next write fail and ends the loop. The file stays behind and
    // keeps the room taken.
    const std::vector<char> block(4096, 0);
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
}

struct PathCase {
    const char* what;
    const char* name;                                   // of the collection, below the scratch directory
    void (*prepare)(const std::filesystem::path& dir);  // null: nothing to prepare
    EngineStatus status;
    int hostError;
};

// All rows run in one scratch directory, one after another, so each needs names that no other
// row's preparation creates.
const PathCase kPathCases[] = {
    {"a missing directory", "FEHLT/SAMMLUNG", nullptr, kSysFileNotFound, ENOENT},
    {"a file where a directory belongs", "DATEI/SAMMLUNG",
     [](const std::filesystem::path& dir) { WriteFileBytes((dir / "DATEI").string(), {1}); },
     kSysPathNotFound, ENOTDIR},
    {"a directory named as the data file", "ORDNER",
     [](const std::filesystem::path& dir) { std::filesystem::create_directory(dir / "ORDNER.ZBK"); },
     kSysIsDirectory, EISDIR},
};

TEST_F(HostFailureTest, APathThatCannotHoldTheCollectionSaysWhy) {
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.what);
        if (c.prepare != nullptr) c.prepare(dir_.path());
        uint16_t handle = 0;
        EXPECT_EQ(OpenCollection(c.name, &handle), c.status);
        EXPECT_EQ(DbLastHostError(), c.hostError);
        EXPECT_EQ(handle, 0);
        EXPECT_FALSE(std::filesystem::exists(indexPath_)) << "nothing is created beside it";
    }
}

TEST_F(HostFailureTest, AMissingFileThatMustExistIsNotFoundAndNotCreated) {
    uint16_t handle = 0;
    // Here the engine answers with its own status for a missing collection, while deleting the
    // same path below gives the host's status and number.
    EXPECT_EQ(OpenWithOptions("FEHLT", kOpenMustExist, &handle), kDbNotFound);
    EXPECT_FALSE(std::filesystem::exists(dataPath_));
    EXPECT_EQ(DbDeleteFile(dataPath_.c_str()), kSysFileNotFound);
    EXPECT_EQ(DbLastHostError(), ENOENT);
}

TEST_F(HostFailureTest, AWriteProtectedCollectionIsAccessDeniedAndLeftAlone) {
    MakePair("SCHUTZ", 2);
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    // The other user must be able to pass through the directory to reach the files, or the refusal
    // would come from the directory and not from their write protection.
    std::filesystem::permissions(
        dir_.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                         std::filesystem::perms::others_exec);
    // The owner loses write permission too, so the case also holds when the tests do not run as
    // root and BecomeUnprivileged has nothing to drop.
    for (const std::string& path : {dataPath_, indexPath_}) ::chmod(path.c_str(), 0444);
    struct Outcome {
        EngineStatus status;
        int hostError;
    };
    const auto seen = ResultInChildProcess<Outcome>([&]() -> std::optional<Outcome> {
        if (!BecomeUnprivileged()) return std::nullopt;
        uint16_t handle = 0;
        const EngineStatus status = OpenCollection("SCHUTZ", &handle);
        // The host number is fetched in the child, since what the child records in its memory
        // never reaches this process.
        return Outcome{status, DbLastHostError()};
    });
    if (!seen) GTEST_SKIP() << "no unprivileged user to try it as";
    EXPECT_EQ(seen->status, kSysAccessDenied);
    EXPECT_EQ(seen->hostError, EACCES);
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
}

TEST_F(HostFailureTest, ACollectionOnAReadOnlyMediumCannotBeOpenedForWritingOrCreated) {
    ScratchMount medium(dir_.path() / "medium", "1m");
    if (!medium.mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    MakePair("medium/SAMMLUNG", 3);
    // The host refuses this remount while a file on the medium is open for writing, so the pair
    // has to be closed by now.
    ASSERT_TRUE(medium.MakeReadOnly());
    uint16_t handle = 0;
    EXPECT_EQ(OpenCollection("medium/SAMMLUNG", &handle), kSysReadOnlyMedium);
    EXPECT_EQ(DbLastHostError(), EROFS);
    EXPECT_EQ(OpenCollection("medium/NEU", &handle), kSysReadOnlyMedium);
    EXPECT_EQ(handle, 0);
    ASSERT_EQ(OpenWithOptions("medium/SAMMLUNG", kFileReadOnly | kOpenMustExist, &handle), kDbOk)
        << "reading it still works";
    EXPECT_EQ(RecordsOf(handle).size(), 3u);
    DbClose(handle);
}

TEST_F(HostFailureTest, AnInsertOnAFullMediumSaysTheMediumIsFullAndLosesNothing) {
    ScratchMount medium(dir_.path() / "medium", "1m");
    if (!medium.mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("medium/SAMMLUNG", &handle), kDbOk);
    int records = InsertUpToTheDataFilesGrowth(handle);
    ASSERT_GT(records, 0);
    // Filled only once the data file is about to grow and the index still has spare room; filled
    // earlier, the index could be the first to meet the refusal.
    FillTheMedium(dir_.File("medium/FUELLER"));
    EXPECT_EQ(InsertUntilRefused(handle, &records), kSysDiskFull);
    EXPECT_EQ(DbLastHostError(), ENOSPC);
    ExpectIntact(handle, records);
    DbClose(handle);
}

TEST_F(HostFailureTest, AnInsertBeyondTheLargestFileSizeSaysTheFileIsTooLarge) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("GROSS", &handle), kDbOk);
    int records = InsertUpToTheDataFilesGrowth(handle);
    ASSERT_GT(records, 0);
    EngineStatus status = kDbOk;
    {
        // The limit is the data file's present size: at 65536 bytes, rewriting below that offset
        // still works, but a write starting at 65536 fails with EFBIG. It holds for every file
        // this process writes, and the block ends it before the checks and the close.
        FileSizeLimit limit(std::filesystem::file_size(dataPath_));
        status = InsertUntilRefused(handle, &records);
    }
    EXPECT_EQ(status, kSysFileTooLarge);
    EXPECT_EQ(DbLastHostError(), EFBIG);
    ExpectIntact(handle, records);
    DbClose(handle);
}

TEST_F(HostFailureTest, ACollectionAnotherProgramHoldsIsInUse) {
    MakePair("GETEILT", 2);
    // The child reports over `ready` that its open is done, and waits on `release` until it may
    // close.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        uint16_t handle = 0;
        const EngineStatus opened = OpenCollection("GETEILT", &handle);
        char byte = opened == kDbOk ? 1 : 0;
        if (::write(ready[1], &byte, 1) == 1 && ::read(release[0], &byte, 1) == 1) DbClose(handle);
        ::_exit(0);
    }
    ASSERT_GT(other, 0);
    char held = 0;
    // Blocks until the child has tried its open, so the attempts below cannot run ahead of it.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 1) << "the other program opened the collection";
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_);

    uint16_t handle = 0;
    EXPECT_EQ(OpenCollection("GETEILT", &handle), kSysFileInUse);
    EXPECT_EQ(handle, 0);
    // Asking only to read is refused as well.
    EXPECT_EQ(OpenWithOptions("GETEILT", kFileReadOnly | kOpenMustExist, &handle), kSysFileInUse);
    EXPECT_EQ(ReadFileBytes(dataPath_), data) << "the other program's file is left alone";

    // Any byte will do, as the child only waits for one to arrive. Waiting for its exit afterwards
    // makes sure the collection is closed before it is opened again.
    ASSERT_EQ(::write(release[1], &held, 1), 1);
    ::waitpid(other, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    ASSERT_EQ(OpenCollection("GETEILT", &handle), kDbOk) << "free again once the other closed it";
    DbClose(handle);
}

TEST_F(HostFailureTest, AFailingDiskIsAnInputOutputErrorOfTheMedium) {
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("DEFEKT", &handle), kDbOk);
    // Armed after the open and disarmed right after the insertion, so that neither the open nor
    // the close runs with the fault set.
    SysArmFault(SysCall::Write, 1, true);
    const EngineStatus status = InsertOneMore(handle);
    SysDisarmFault();
    EXPECT_EQ(status, kSysDeviceError);
    EXPECT_EQ(DbLastHostError(), EIO);
    DbClose(handle);
}

}  // namespace
}  // namespace enginetest
