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
using enginetest::TempDir;
using enginetest::WriteFileBytes;

class MappedFileTest : public ::testing::Test {
protected:
    int Open(int flags) {
        fd_ = ::open(path_.c_str(), flags);
        return fd_;
    }
    void TearDown() override {
        file_.Detach();
        if (fd_ >= 0) ::close(fd_);
    }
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
    EXPECT_EQ(std::filesystem::file_size(path_), far + 512u);
    uint8_t back = 0;
    uint32_t done = 0;
    file_.Read(far + 511, 1, &back, &done);
    EXPECT_EQ(back, 0x42);
    file_.Read(far + 512, 1, &back, &done);
    EXPECT_EQ(done, 0u) << "nothing lies past the end";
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
        EXPECT_EQ(std::filesystem::file_size(path_), 4096u);
        uint8_t back = 0;
        uint32_t done = 0;
        file_.Read(4095, 2, &back, &done);
        EXPECT_EQ(done, 1u);
        EXPECT_EQ(back, 9);
        ASSERT_EQ(file_.Resize(4096 + step), kDbOk) << "the file grows once the host allows it";
        EXPECT_EQ(std::filesystem::file_size(path_), 4096u + step);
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
    EXPECT_EQ(std::filesystem::file_size(path_), size);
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
