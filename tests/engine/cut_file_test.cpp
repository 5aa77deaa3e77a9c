// A file of an open pair that another program cuts short while it is open
// (copying an older backup over it, say): every call reports a status, the
// program lives on, and nothing is written where the cut part was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <tuple>

#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

enum class Call { Read, StepInFileOrder, StepInKeyOrder, Insert, Update, Delete };
struct NamedCall {
    Call call;
    const char* name;
};
constexpr NamedCall kCalls[] = {{Call::Read, "Read"},
                                {Call::StepInFileOrder, "StepInFileOrder"},
                                {Call::StepInKeyOrder, "StepInKeyOrder"},
                                {Call::Insert, "Insert"},
                                {Call::Update, "Update"},
                                {Call::Delete, "Delete"}};
void PrintTo(const NamedCall& call, std::ostream* out) { *out << call.name; }

// The status that ends a walk from the start in the order of `id`; a walk
// that reaches the end gives kDbNotFound.
EngineStatus Walk(uint16_t handle, uint16_t id) {
    EngineStatus status = DbRewind(handle, id);
    std::string bytes(kStampRecordBytes, '\0');
    while (status == kDbOk) {
        RecordBuffer record{0, bytes.data(), kStampRecordBytes, 0, 0};
        status = DbStep(handle, id, &record, 1);
    }
    return status;
}

// Bytes a cut keeps of the file: nothing, the first block, part of a later page.
constexpr uint32_t kKeeps[] = {0, 512, 2 * 4096 + 100};

class CutFileTest : public FilePairTest {
protected:
    static constexpr int kRecords = 400;

    void SetUp() override {
        FilePairTest::SetUp();
        // A small cache, so that index pages are read from the file again.
        DbShutdown();
        DbSettings().bufferCount = 10;
        ASSERT_EQ(DbInit(), kDbOk);
        ASSERT_EQ(DbRegisterDictionary(dictionary_.data(), 1), 1);
        ASSERT_EQ(OpenCollection("CUT", &handle_), kDbOk);
        for (int i = 1; i <= kRecords; ++i)
            ASSERT_EQ(InsertStamp(handle_, StampRecord(i, NumberedKennung(i), '1'), &last_), kDbOk);
    }
    void TearDown() override {
        if (handle_ != 0) DbClose(handle_);
        FilePairTest::TearDown();
    }

    // Cuts `path` through a descriptor of its own, as another program would.
    static void CutFromOutside(const std::string& path, uint32_t keep) {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, keep), 0);
        ::close(fd);
    }

    EngineStatus Run(Call call) {
        std::string bytes = StampRecord(9999, "NEU", '2');
        RecordBuffer record{0, bytes.data(), kStampRecordBytes, 0, last_};
        switch (call) {
            case Call::Read:
                return DbReadAt(handle_, &record);
            case Call::StepInFileOrder:
                return Walk(handle_, kDataEntryId);
            case Call::StepInKeyOrder:
                return Walk(handle_, kKennungKeyId);
            case Call::Insert:
                return DbInsert(handle_, &record);
            case Call::Update:
                return DbUpdate(handle_, &record, nullptr);
            case Call::Delete:
                return DbDelete(handle_, &record);
        }
        return kDbOk;
    }

    // Closes the pair; what the close could not write is not checked here.
    void Close() {
        DbClose(handle_);
        handle_ = 0;
    }

    uint16_t handle_ = 0;
    uint32_t last_ = 0;  // position of the last record inserted
};

// A failure, and not the end of a walk: a cut file is never taken for a
// complete one.
void ExpectFailure(EngineStatus status, NamedCall call) {
    EXPECT_NE(status, kDbOk) << call.name;
    EXPECT_NE(status, kDbNotFound) << call.name;
}

class CutDataFileTest : public CutFileTest,
                        public ::testing::WithParamInterface<std::tuple<uint32_t, NamedCall>> {};

TEST_P(CutDataFileTest, EveryCallFailsAndNothingIsWrittenPastTheCut) {
    const auto [keep, first] = GetParam();
    CutFromOutside(dataPath_, keep);
    ExpectFailure(Run(first.call), first);
    for (NamedCall call : kCalls) ExpectFailure(Run(call.call), call);
    Close();
    EXPECT_EQ(std::filesystem::file_size(dataPath_), keep);
}

INSTANTIATE_TEST_SUITE_P(AfterTheCut, CutDataFileTest,
                         ::testing::Combine(::testing::ValuesIn(kKeeps), ::testing::ValuesIn(kCalls)),
                         [](const ::testing::TestParamInfo<std::tuple<uint32_t, NamedCall>>& info) {
                             return "Keep" + std::to_string(std::get<0>(info.param)) + "First" +
                                    std::get<1>(info.param).name;
                         });

// The index file cut at a page boundary: pages still in the cache may serve
// a call, but a walk through every key reads the file and fails, and the
// file is never made long again.
class CutIndexFileTest : public CutFileTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(CutIndexFileTest, AWalkFailsAndNothingIsWrittenPastTheCut) {
    CutFromOutside(indexPath_, GetParam());
    ExpectFailure(Run(Call::StepInKeyOrder), {Call::StepInKeyOrder, "StepInKeyOrder"});
    for (NamedCall call : kCalls) Run(call.call);
    Close();
    EXPECT_EQ(std::filesystem::file_size(indexPath_), GetParam());
}

INSTANTIATE_TEST_SUITE_P(AfterTheCut, CutIndexFileTest, ::testing::Values(0u, 4096u));

}  // namespace
}  // namespace enginetest
