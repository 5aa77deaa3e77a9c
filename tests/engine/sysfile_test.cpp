/*
 * Exercises the slot-based host file calls on real files in a temporary directory, from opening
 * and creating to seeking, transfers, resizing, locking and deleting. A successful open or create
 * yields a slot number, which the later calls take until it is closed, while 0 stands for no slot.
 * Each slot has its own file position, so the expected bytes often depend on the seek or transfer
 * just before. Failures are checked as engine statuses, and in places also as the host's errno
 * kept by DbLastHostError. An armed fault outlives the call it strikes, so the test that arms one
 * also disarms it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <regex>
#include <vector>

#include "engine/frame/cache.h"
#include "engine/host/sysfile.h"
#include "tests/engine/test_support.h"

namespace {

using enginetest::ReadFileBytes;
using enginetest::TempDir;
using enginetest::WriteFileBytes;

class SysFileTest : public ::testing::Test {
protected:
    void SetUp() override { SysInit(kSysInitialSlots); }

    // Opens with write access, denying other writers. A wrong status is recorded without stopping
    // the caller, and the slot stays 0 unless the open sets it, so callers can test for 0.
    uint16_t OpenExisting(const std::string& path, EngineStatus expected = kDbOk) {
        uint16_t slot = 0;
        EXPECT_EQ(SysFileOpen(path.c_str(), kSysModeReadWriteDenyWrite, 0, &slot), expected);
        return slot;
    }

    TempDir dir_;
};

TEST_F(SysFileTest, OpeningMoreFilesThanSlotsGrowsTheTableByTen) {
    uint16_t before = SysSlotCount();
    std::vector<uint16_t> slots;
    // Opens one file more than the table has slots and keeps them all open, so the last cannot fit
    // without growth. The names differ because a second writing open of the same file would be
    // refused.
    for (int i = 0; i < before + 1; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        std::string path = dir_.File(name);
        WriteFileBytes(path, {1});
        slots.push_back(OpenExisting(path));
        ASSERT_NE(slots.back(), 0);
    }
    EXPECT_GE(SysSlotCount(), before + kSysSlotGrowth);
    for (uint16_t slot : slots) EXPECT_EQ(SysFileClose(slot), kDbOk);
}

TEST_F(SysFileTest, EmptyNameCreatesATemporaryFile) {
    auto cwd = std::filesystem::current_path();
    // The generated name has no directory part, so the file lands in the working directory. That
    // is restored before the first ASSERT, which would otherwise return early and leave later
    // tests running in here.
    std::filesystem::current_path(dir_.path());
    // Exactly fits the name written back: five characters of ~TMP~, three letters, a dot and three
    // digits make 12, plus the terminator.
    char name[13] = "";
    uint16_t slot = 0;
    EngineStatus status = SysFileCreate(name, 0, 0, &slot);
    std::filesystem::current_path(cwd);
    ASSERT_EQ(status, kDbOk);
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(~TMP~[A-Z]{3}\.[0-9]{3})"))) << name;
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / name));
    EXPECT_EQ(SysFileClose(slot), kDbOk);
}

TEST_F(SysFileTest, ShortReadAtTheEndGivesThirteen) {
    std::string path = dir_.File("data");
    WriteFileBytes(path, std::vector<uint8_t>(100, 7));
    uint16_t slot = OpenExisting(path);
    // Position 80 of 100: a read of 60 finds only 20 bytes, and count is changed from the size
    // asked for to the size delivered.
    ASSERT_EQ(SysFileSeek(slot, kSeekEnd, -20, nullptr), kDbOk);
    uint8_t buffer[60];
    uint32_t count = sizeof buffer;
    EXPECT_EQ(SysFileRead(slot, &count, buffer), kSysShortTransfer);
    EXPECT_EQ(count, 20u);
    // Asking for nothing at the end of the file is no short transfer.
    count = 0;
    EXPECT_EQ(SysFileRead(slot, &count, buffer), kDbOk);
    EXPECT_EQ(SysFileClose(slot), kDbOk);
}

TEST_F(SysFileTest, SetSizeCutsAndExtends) {
    std::string path = dir_.File("sized");
    WriteFileBytes(path, std::vector<uint8_t>(100, 9));
    uint16_t slot = OpenExisting(path);
    ASSERT_EQ(SysFileSetSize(slot, 40), kDbOk);
    EXPECT_EQ(std::filesystem::file_size(path), 40u);
    ASSERT_EQ(SysFileSetSize(slot, 1000), kDbOk);
    uint32_t end = 0;
    ASSERT_EQ(SysFileSeek(slot, kSeekEnd, 0, &end), kDbOk);
    // The end seen through the slot is the size that was set, even if the file on disk is larger
    // for now.
    EXPECT_EQ(end, 1000u);
    EXPECT_GE(std::filesystem::file_size(path), 1000u) << "room may be taken ahead while open";
    EXPECT_EQ(SysFileClose(slot), kDbOk);
    auto bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.size(), 1000u) << "but not kept at the close";
    EXPECT_EQ(bytes[39], 9);
    // Byte 40 held 9 before the cut to 40 bytes; growing again must give zeros there, not the old
    // content.
    EXPECT_EQ(bytes[40], 0);
}

TEST_F(SysFileTest, WriteThenReadAtSeekPositions) {
    std::string path = dir_.File("rw");
    WriteFileBytes(path, {});
    uint16_t slot = OpenExisting(path);
    uint32_t reached = 0;
    // Seeking past the end of the empty file is allowed. The write then covers 10 to 12 and leaves
    // the position at 13, so going back 2 reaches 11, where 'b' stands.
    ASSERT_EQ(SysFileSeek(slot, kSeekSet, 10, &reached), kDbOk);
    EXPECT_EQ(reached, 10u);
    const uint8_t text[] = {'a', 'b', 'c'};
    uint32_t count = 3;
    ASSERT_EQ(SysFileWrite(slot, &count, text), kDbOk);
    ASSERT_EQ(SysFileSeek(slot, kSeekCurrent, -2, &reached), kDbOk);
    EXPECT_EQ(reached, 11u);
    uint8_t back[2];
    count = 2;
    ASSERT_EQ(SysFileRead(slot, &count, back), kDbOk);
    EXPECT_EQ(back[0], 'b');
    // A target before the start of the file is refused; the pointer for the reached position may
    // be null.
    EXPECT_EQ(SysFileSeek(slot, kSeekSet, -1, nullptr), kDbIllegalParameter);
    EXPECT_EQ(SysFileClose(slot), kDbOk);
}

// File positions are 32-bit and unsigned: a file of more than 2 GB (here a
// sparse one) must be read and written above 2^31 too.
TEST_F(SysFileTest, TransfersReachPastTwoGigabytes) {
    std::string path = dir_.File("big");
    WriteFileBytes(path, {});
    // 2,684,354,560 bytes, which would turn negative in a signed 32-bit position.
    const uint32_t size = 0xA0000000u;
    std::filesystem::resize_file(path, size);
    uint16_t slot = OpenExisting(path);
    // 256 bytes below the end, so the write stays inside the file and its size must be unchanged
    // after the close.
    const uint32_t high = 0x9FFFFF00u;
    const uint8_t text[] = {'x', 'y', 'z'};
    ASSERT_EQ(WriteAt(high, 3, text, slot), kDbOk);
    uint8_t back[4] = {};
    // Starts one byte early: the untouched hole reads as 0, then come the three written bytes.
    ASSERT_EQ(ReadAt(high - 1, 4, back, slot), kDbOk);
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(back[1], 'x');
    EXPECT_EQ(back[3], 'z');
    uint32_t reached = 0;
    ASSERT_EQ(SysFileSeek(slot, kSeekCurrent, 0, &reached), kDbOk);
    EXPECT_EQ(reached, high + 3) << "the slot stands behind the bytes read";
    EXPECT_EQ(SysFileClose(slot), kDbOk);
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

TEST_F(SysFileTest, DeletingAMissingFileReportsTheHostError) {
    EXPECT_EQ(DbDeleteFile(dir_.File("missing").c_str()), kSysFileNotFound);
    EXPECT_EQ(DbLastHostError(), ENOENT);
    std::string path = dir_.File("present");
    WriteFileBytes(path, {1});
    EXPECT_EQ(DbDeleteFile(path.c_str()), kDbOk);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SysFileTest, AFileThatAnOpenHoldsIsNotDeletedAndItsHolderGoesOn) {
    // Both modes deny writing to others, one while writing itself and one while only reading;
    // either must block a delete.
    const struct {
        const char* holder;
        uint16_t mode;
    } cases[] = {{"writer", kSysModeReadWriteDenyWrite}, {"reader", kSysModeReadDenyWrite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        const std::string path = dir_.File(c.holder);
        WriteFileBytes(path, {1, 2, 3});
        uint16_t slot = 0;
        ASSERT_EQ(SysFileOpen(path.c_str(), c.mode, 0, &slot), kDbOk);

        EXPECT_EQ(DbDeleteFile(path.c_str()), kSysFileInUse);
        EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
        // The holder's lock is still its own: a writer is refused as before.
        uint16_t writer = 0;
        EXPECT_EQ(SysFileOpen(path.c_str(), kSysModeReadWriteDenyWrite, 0, &writer), kSysFileInUse);
        uint8_t byte = 0;
        uint32_t count = 1;
        EXPECT_EQ(SysFileReadAt(slot, 2, &count, &byte), kDbOk);
        EXPECT_EQ(byte, 3);

        // With the holder gone the same delete succeeds, so the refusal came from the open file
        // alone.
        EXPECT_EQ(SysFileClose(slot), kDbOk);
        EXPECT_EQ(DbDeleteFile(path.c_str()), kDbOk);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(SysFileTest, ClusterSizeIsTheFileSystemBlockSize) {
    std::string path = dir_.File("c");
    WriteFileBytes(path, {1});
    // The expected value is asked of the host for this very file, as it differs between file
    // systems.
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    uint16_t slot = OpenExisting(path);
    uint32_t cluster = 0;
    ASSERT_EQ(SysClusterSize(slot, &cluster), kDbOk);
    EXPECT_EQ(cluster, static_cast<uint32_t>(st.st_blksize));
    EXPECT_EQ(SysFileClose(slot), kDbOk);
}

// The test seam: the n-th read after arming fails, once or from then on.
TEST_F(SysFileTest, AnArmedFaultFailsTheNthCallOnceOrFromThenOn) {
    const std::string path = dir_.File("seam");
    WriteFileBytes(path, std::vector<uint8_t>(64, 7));
    uint16_t slot = OpenExisting(path);
    struct Case {
        bool persistent;
        std::vector<EngineStatus> results;  // of five reads in a row
    };
    for (const Case& c :
         {Case{false, {kDbOk, kDbOk, kSysInjectedError, kDbOk, kDbOk}},
          Case{true, {kDbOk, kDbOk, kSysInjectedError, kSysInjectedError, kSysInjectedError}}}) {
        // Counts only reads, so the seek before each one does not use up the three. Reads 1 and 2
        // pass and 3 fails; read 4 passes again unless the fault is persistent.
        SysArmFault(SysCall::Read, 3, c.persistent);
        for (EngineStatus expected : c.results) {
            uint8_t byte = 0;
            uint32_t count = 1;
            EXPECT_EQ(SysFileSeek(slot, kSeekSet, 0, nullptr), kDbOk);
            EXPECT_EQ(SysFileRead(slot, &count, &byte), expected) << c.persistent;
            // A failed read must report no bytes transferred.
            EXPECT_EQ(count, expected == kDbOk ? 1u : 0u);
            if (expected != kDbOk) {
                EXPECT_EQ(DbLastHostError(), EIO) << "the host's reason of a failing disk";
            }
        }
        // Still true after the later successful reads of the one-time case; asked before
        // disarming.
        EXPECT_TRUE(SysFaultStruck());
        SysDisarmFault();
    }
    SysArmFault(SysCall::Write, 1, false);  // another kind of call passes
    uint8_t byte = 1;
    uint32_t count = 1;
    EXPECT_EQ(SysFileRead(slot, &count, &byte), kDbOk);
    EXPECT_FALSE(SysFaultStruck());
    SysDisarmFault();
    EXPECT_EQ(SysFileClose(slot), kDbOk);
}

TEST(SysDrive, DriveLetterRule) {
    // Letters of either case count from 1 to 26, and a name without a drive letter gives 0. A
    // digit before the colon is no drive and no error, while '[', the character after 'Z' in
    // ASCII, is refused.
    struct Case {
        const char* name;
        EngineStatus status;
        uint16_t drive;
    } cases[] = {{"A:SAMMLUNG.ZBK", kDbOk, 1},
                 {"c:\\x.zbk", kDbOk, 3},
                 {"z:x", kDbOk, 26},
                 {"sammlung.zbk", kDbOk, 0},
                 {"1:x", kDbOk, 0},
                 {"[:x", kSysBadDrive, 0},
                 {"", kDbOk, 0}};
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a result of 0 must really have been written, even
        // on refusal.
        uint16_t drive = 99;
        EXPECT_EQ(SysDriveOf(c.name, &drive), c.status) << c.name;
        EXPECT_EQ(drive, c.drive) << c.name;
    }
}

TEST_F(SysFileTest, CreatingEmptiesAnExistingFileAndKeepsANewOneEmpty) {
    for (bool existing : {true, false}) {
        std::string path = dir_.File(existing ? "old" : "new");
        if (existing) WriteFileBytes(path, {1, 2, 3});
        // SysFileCreate takes a writable name, since it can fill in a generated one, so the path
        // is copied and terminated by hand.
        std::vector<char> name(path.begin(), path.end());
        name.push_back('\0');
        uint16_t slot = 0;
        ASSERT_EQ(SysFileCreate(name.data(), 0, 0, &slot), kDbOk) << path;
        EXPECT_TRUE(ReadFileBytes(path).empty()) << path;
        EXPECT_EQ(SysFileClose(slot), kDbOk);
    }
}

TEST_F(SysFileTest, AFileOpenForWritingCannotBeOpenedOrCreatedAgain) {
    std::string path = dir_.File("locked");
    WriteFileBytes(path, {1, 2, 3});
    uint16_t first = OpenExisting(path);
    ASSERT_NE(first, 0);
    EXPECT_EQ(OpenExisting(path, kSysFileInUse), 0) << "a second open in the same process";

    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    uint16_t created = 0;
    // Creating normally empties an existing file, so the refusal has to come before any
    // truncation.
    EXPECT_EQ(SysFileCreate(name.data(), 0, 0, &created), kSysFileInUse);
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{1, 2, 3})) << "creating over it must not empty it";

    pid_t child = fork();
    if (child == 0) {
        uint16_t slot = 0;
        // _exit keeps the child from running the test's cleanup and the rest of the suite. Refusal
        // is reported as 1, so a status left at 0 by a failed wait cannot pass for it.
        _exit(SysFileOpen(path.c_str(), kSysModeReadWriteDenyWrite, 0, &slot) == kSysFileInUse ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1) << "another process is refused too";

    EXPECT_EQ(SysFileClose(first), kDbOk);
    // Closing gives up the lock, so the same open now succeeds.
    uint16_t again = OpenExisting(path);
    EXPECT_NE(again, 0);
    EXPECT_EQ(SysFileClose(again), kDbOk);
}

}  // namespace
