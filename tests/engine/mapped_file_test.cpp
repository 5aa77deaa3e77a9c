#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/host/mapped_file.h"
#include "tests/engine/host_conditions.h"
#include "tests/engine/test_support.h"

namespace {

using enginetest::FileSizeLimit;
using enginetest::ReadFileBytes;
using enginetest::ScratchMount;
using enginetest::TempDir;
using enginetest::WriteFileBytes;

class MappedFileTest : public ::testing::Test {
protected:
    int Open(int flags) {
        fd_ = ::open(path_.c_str(), flags);
        return fd_;
    }
    void TearDown() override {
        static_cast<void>(file_.Detach());
        if (fd_ >= 0) ::close(fd_);
    }
    // The size the map tells, which is the one it was given.
    uint64_t SizeTold() {
        uint64_t size = 0;
        EXPECT_EQ(file_.Size(&size), kDbOk);
        return size;
    }
    uint64_t SizeOnDisk() const { return std::filesystem::file_size(path_); }
    TempDir dir_;
    std::string path_ = dir_.File("MAP.ZBK");
    int fd_ = -1;
    MappedFile file_;
};

TEST_F(MappedFileTest, WritesAreAtOnceWhatOtherReadersSee) {
    WriteFileBytes(path_, std::vector<uint8_t>(100, 1));
    ASSERT_GE(Open(O_RDWR), 0);
    ASSERT_TRUE(file_.Attach(fd_, true));
    const uint8_t bytes[] = {7, 8, 9};
    ASSERT_EQ(file_.Write(50, 3, bytes), kDbOk);
    auto seen = ReadFileBytes(path_);
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen[50], 7);
    EXPECT_EQ(seen[52], 9);
    uint8_t back[3];
    uint32_t done = 0;
    file_.Read(50, 3, back, &done);
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(back[1], 8);
}

TEST_F(MappedFileTest, WritingPastTheEndGrowsTheFileExactly) {
    WriteFileBytes(path_, {});
    ASSERT_GE(Open(O_RDWR), 0);
    ASSERT_TRUE(file_.Attach(fd_, true));
    std::vector<uint8_t> block(512, 0x42);
    const uint32_t far = 3u << 20;  // past the first reservation of address space
    ASSERT_EQ(file_.Write(far, 512, block.data()), kDbOk);
    EXPECT_EQ(SizeTold(), far + 512u);
    uint8_t back = 0;
    uint32_t done = 0;
    file_.Read(far + 511, 1, &back, &done);
    EXPECT_EQ(back, 0x42);
    file_.Read(far + 512, 1, &back, &done);
    EXPECT_EQ(done, 0u) << "nothing lies past the end";
    ASSERT_EQ(file_.Detach(), kDbOk);
    EXPECT_EQ(SizeOnDisk(), far + 512u);
}

// Small growths take their room ahead, as zeros past the size given, which
// no read and no size told shows; detaching cuts them off.
TEST_F(MappedFileTest, RoomTakenAheadStaysUnseenAndGoesAtTheDetach) {
    WriteFileBytes(path_, std::vector<uint8_t>(4096, 3));
    ASSERT_GE(Open(O_RDWR), 0);
    ASSERT_TRUE(file_.Attach(fd_, true));
    const uint8_t byte = 7;
    for (uint32_t size = 4096 + 512; size <= 64 * 1024; size += 512) {
        ASSERT_EQ(file_.Write(size - 1, 1, &byte), kDbOk);
        ASSERT_EQ(SizeTold(), size);
    }
    EXPECT_GT(SizeOnDisk(), 64u * 1024) << "room is taken ahead";
    uint8_t back[2] = {};
    uint32_t done = 0;
    EXPECT_EQ(file_.Read(64 * 1024 - 1, 2, back, &done), kDbOk);
    EXPECT_EQ(done, 1u) << "a read stops at the size given";
    ASSERT_EQ(file_.Resize(5000), kDbOk);
    EXPECT_EQ(SizeOnDisk(), 5000u) << "a shrink is exact";
    ASSERT_EQ(file_.Resize(6000), kDbOk);
    ASSERT_EQ(file_.Detach(), kDbOk);
    const std::vector<uint8_t> bytes = ReadFileBytes(path_);
    ASSERT_EQ(bytes.size(), 6000u);
    EXPECT_EQ(bytes[4095], 3);
    EXPECT_EQ(bytes[4607], 7);
    EXPECT_EQ(bytes[5999], 0);
}

// What another program did to the file's size while it was mapped is left
// as it is at the detach: its growth is kept, its cut is not undone.
TEST_F(MappedFileTest, TheDetachLeavesASizeAnotherProgramSetAlone) {
    for (const uint64_t otherSize : {uint64_t{3000}, uint64_t{1} << 20}) {
        SCOPED_TRACE(otherSize);
        WriteFileBytes(path_, std::vector<uint8_t>(4096, 3));
        ASSERT_GE(Open(O_RDWR), 0);
        ASSERT_TRUE(file_.Attach(fd_, true));
        ASSERT_EQ(file_.Resize(8192), kDbOk);
        const int other = ::open(path_.c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::ftruncate(other, static_cast<off_t>(otherSize)), 0);
        ::close(other);
        static_cast<void>(file_.Detach());
        EXPECT_EQ(SizeOnDisk(), otherSize);
        TearDown();
        fd_ = -1;
    }
}

// A medium without room for the zeros ahead still grows the file by what is
// asked, as long as that fits.
TEST_F(MappedFileTest, AFullMediumStillGivesTheRoomAsked) {
    ScratchMount medium(dir_.path() / "medium", "256k");
    if (!medium.mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    path_ = (dir_.path() / "medium" / "MAP.ZBK").string();
    WriteFileBytes(path_, std::vector<uint8_t>(4096, 3));
    {
        // Leaves two pages free.
        const std::string filler = (dir_.path() / "medium" / "FUELLER").string();
        std::ofstream out(filler, std::ios::binary);
        const std::vector<char> page(4096, 0);
        while (out.write(page.data(), page.size())) out.flush();
        out.close();
        std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - 2 * 4096);
    }
    ASSERT_GE(Open(O_RDWR), 0);
    ASSERT_TRUE(file_.Attach(fd_, true));
    ASSERT_EQ(file_.Resize(2 * 4096), kDbOk);
    EXPECT_EQ(SizeOnDisk(), 2u * 4096) << "no room was there for more";
    EXPECT_EQ(file_.Resize(16 * 4096), kSysDiskFull);
    EXPECT_EQ(SizeTold(), 2u * 4096);
    EXPECT_EQ(SizeOnDisk(), 2u * 4096) << "the refused growth left nothing behind";
}

TEST_F(MappedFileTest, ResizeCutsAndReadsStopAtTheEnd) {
    WriteFileBytes(path_, std::vector<uint8_t>(4096, 5));
    ASSERT_GE(Open(O_RDWR), 0);
    ASSERT_TRUE(file_.Attach(fd_, true));
    ASSERT_EQ(file_.Resize(1000), kDbOk);
    EXPECT_EQ(std::filesystem::file_size(path_), 1000u);
    std::vector<uint8_t> buffer(60);
    uint32_t done = 0;
    file_.Read(980, 60, buffer.data(), &done);
    EXPECT_EQ(done, 20u);
    ASSERT_EQ(file_.Resize(2000), kDbOk);
    file_.Read(1500, 1, buffer.data(), &done);
    EXPECT_EQ(done, 1u);
    EXPECT_EQ(buffer[0], 0) << "grown space reads as zeros";
}

TEST_F(MappedFileTest, AReadOnlyMapRefusesChanges) {
    WriteFileBytes(path_, std::vector<uint8_t>(10, 3));
    ASSERT_GE(Open(O_RDONLY), 0);
    ASSERT_TRUE(file_.Attach(fd_, false));
    const uint8_t byte = 1;
    EXPECT_EQ(file_.Write(0, 1, &byte), kDbIoError);
    EXPECT_EQ(file_.Resize(5), kDbIoError);
    EXPECT_EQ(std::filesystem::file_size(path_), 10u);
}

// Small steps are written, large ones allocated: a host that refuses either
// gives a status, and the file keeps its size and bytes.
TEST_F(MappedFileTest, AGrowthTheHostRefusesLeavesTheFileAsItWas) {
    for (uint32_t step : {4096u, 60000u, 2u << 20}) {
        SCOPED_TRACE(step);
        WriteFileBytes(path_, std::vector<uint8_t>(4096, 9));
        ASSERT_GE(Open(O_RDWR), 0);
        ASSERT_TRUE(file_.Attach(fd_, true));
        {
            FileSizeLimit limit(4096 + 2048);
            EXPECT_EQ(file_.Resize(4096 + step), kSysFileTooLarge);
            EXPECT_EQ(DbLastHostError(), EFBIG);
        }
        EXPECT_EQ(SizeOnDisk(), 4096u);
        uint8_t back = 0;
        uint32_t done = 0;
        file_.Read(4095, 2, &back, &done);
        EXPECT_EQ(done, 1u);
        EXPECT_EQ(back, 9);
        ASSERT_EQ(file_.Resize(4096 + step), kDbOk) << "the file grows once the host allows it";
        EXPECT_EQ(SizeTold(), 4096u + step);
        ASSERT_EQ(file_.Detach(), kDbOk);
        EXPECT_EQ(SizeOnDisk(), 4096u + step);
        TearDown();
        fd_ = -1;
    }
}

// Resident memory of this process in bytes.
uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

// A damaged header can move the end of data far out in one step; the grown
// part must not be brought into memory as a whole.
TEST_F(MappedFileTest, AGrowthByALargeStepStaysOutOfMemory) {
    WriteFileBytes(path_, {});
    ASSERT_GE(Open(O_RDWR), 0);
    ASSERT_TRUE(file_.Attach(fd_, true));
    const uint64_t before = ResidentBytes();
    const uint32_t size = 256u << 20;
    ASSERT_EQ(file_.Resize(size), kDbOk);
    EXPECT_EQ(SizeTold(), size);
    EXPECT_LT(ResidentBytes(), before + (32u << 20));
    const uint8_t byte = 5;
    ASSERT_EQ(file_.Write(size - 1, 1, &byte), kDbOk);
    uint8_t back = 0;
    uint32_t done = 0;
    file_.Read(size - 1, 1, &back, &done);
    EXPECT_EQ(back, 5);
}

// Another program cuts the mapped file to its first page (copying an older
// backup over it, say).  Whatever access first meets the cut gets the
// device error instead of the end of the process; every later one gets it
// too, and the file is never made long again.
struct CutCase {
    const char* name;
    std::function<EngineStatus(MappedFile&)> firstAccess;
};

class MappedFileCutTest : public MappedFileTest, public ::testing::WithParamInterface<CutCase> {};

constexpr uint32_t kPage = 4096;

TEST_P(MappedFileCutTest, EveryAccessAfterTheCutFailsAndTheFileStaysCut) {
    WriteFileBytes(path_, std::vector<uint8_t>(4 * kPage, 6));
    ASSERT_GE(Open(O_RDWR), 0);
    ASSERT_TRUE(file_.Attach(fd_, true));
    const int other = ::open(path_.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::ftruncate(other, kPage), 0);
    ::close(other);

    EXPECT_EQ(GetParam().firstAccess(file_), kSysDeviceError);
    EXPECT_EQ(DbLastHostError(), EIO);
    uint8_t bytes[16] = {};
    uint32_t done = 99;
    EXPECT_EQ(file_.Read(0, sizeof bytes, bytes, &done), kSysDeviceError)
        << "the part left is not trusted either";
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(file_.Write(3 * kPage, sizeof bytes, bytes), kSysDeviceError);
    EXPECT_EQ(file_.Resize(5 * kPage), kSysDeviceError);
    EXPECT_EQ(std::filesystem::file_size(path_), kPage);
}

INSTANTIATE_TEST_SUITE_P(
    FirstAccess, MappedFileCutTest,
    ::testing::Values(CutCase{"ReadOfAPageThatIsGone",
                              [](MappedFile& file) {
                                  uint8_t bytes[16];
                                  uint32_t done = 0;
                                  return file.Read(2 * kPage, sizeof bytes, bytes, &done);
                              }},
                      CutCase{"WriteToAPageThatIsGone",
                              [](MappedFile& file) {
                                  const uint8_t bytes[16] = {1};
                                  return file.Write(2 * kPage + 8, sizeof bytes, bytes);
                              }},
                      CutCase{"GrowthPastTheOldEnd", [](MappedFile& file) { return file.Resize(5 * kPage); }},
                      CutCase{"CutToLessThanTheOldEnd",
                              [](MappedFile& file) { return file.Resize(3 * kPage); }}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// A bus error outside the engine's maps still takes its course: the engine
// swallows no fault that is not its own.
TEST_F(MappedFileTest, AFaultOutsideTheEnginesMapsIsNotSwallowed) {
    WriteFileBytes(path_, std::vector<uint8_t>(2 * kPage, 1));
    ASSERT_GE(Open(O_RDWR), 0);
    ASSERT_TRUE(file_.Attach(fd_, true));  // the engine watches for bus errors from here on
    const std::string other = dir_.File("OTHER");
    WriteFileBytes(other, std::vector<uint8_t>(2 * kPage, 1));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);  // a sanitizer's report of the fault is no news
        const int fd = ::open(other.c_str(), O_RDWR);
        auto* foreign =
            static_cast<volatile uint8_t*>(::mmap(nullptr, 2 * kPage, PROT_READ, MAP_SHARED, fd, 0));
        if (foreign == MAP_FAILED || ::ftruncate(fd, 0) != 0) ::_exit(2);
        const uint8_t byte = foreign[kPage];
        ::_exit(byte == 0 ? 0 : 3);  // still alive: the fault was swallowed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool killedByTheFault = WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS;
    const bool reportedBySanitizer = WIFEXITED(status) && WEXITSTATUS(status) == 1;  // its handler came first
    EXPECT_TRUE(killedByTheFault || reportedBySanitizer) << "wait status " << status;
}

}  // namespace
