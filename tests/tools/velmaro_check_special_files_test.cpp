// velmaro-check given a pipe where a file of the collection belongs: it
// must not wait for a program at the other end, but say so and fail.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// Longer than any check of a small collection takes.
constexpr int kSeconds = 20;

class VelmaroCheckPipeTest : public FilePairTest, public ::testing::WithParamInterface<bool> {
protected:
    // A collection of a few records whose data or index file is then a pipe.
    void SetUp() override {
        FilePairTest::SetUp();
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
        for (int i = 1; i <= 5; ++i) ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1')), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
        pipe_ = GetParam() ? indexPath_ : dataPath_;
        ASSERT_TRUE(fs::remove(pipe_));
        ASSERT_EQ(::mkfifo(pipe_.c_str(), 0666), 0);
    }

    // The tool's exit status; 124 when it had to be stopped.
    int RunTool(const std::string& arguments) {
        const std::string command = "timeout " + std::to_string(kSeconds) + " " + VELMARO_CHECK_PROGRAM +
                                    " " + arguments + " > " + dir_.File("out.txt") + " 2>&1 < /dev/null";
        const int status = std::system(command.c_str());
        const std::vector<uint8_t> output = ReadFileBytes(dir_.File("out.txt"));
        output_.assign(output.begin(), output.end());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string pipe_;
    std::string output_;
};

TEST_P(VelmaroCheckPipeTest, TheCheckSaysItIsNoCollectionFile) {
    EXPECT_EQ(RunTool(dataPath_), 1) << output_;
    EXPECT_NE(output_.find(pipe_ + " ist keine Velmaro-Sammlung"), std::string::npos) << output_;
    EXPECT_EQ(fs::status(pipe_).type(), fs::file_type::fifo);
}

TEST_P(VelmaroCheckPipeTest, TheRepairFailsAndLeavesThePipe) {
    EXPECT_EQ(RunTool("--repair " + dataPath_), 1) << output_;
    EXPECT_EQ(fs::status(pipe_).type(), fs::file_type::fifo);
}

INSTANTIATE_TEST_SUITE_P(DataOrIndex, VelmaroCheckPipeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "IndexIsAPipe" : "DataIsAPipe");
                         });

}  // namespace
}  // namespace enginetest
