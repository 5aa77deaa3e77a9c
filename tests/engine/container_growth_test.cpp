// The standard containers under the engine failing to grow: the n-th
// operator new of an operation throws, for every n the operation reaches.
// The operation must answer with a status instead of letting the exception
// out, and the pair must stay consistent with the records it reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "tests/engine/robust_support.h"

namespace {

struct NewFault {
    bool armed = false;
    bool struck = false;
    uint64_t failAt = 0;
    uint64_t count = 0;
} g_newFault;

}  // namespace

void* operator new(std::size_t size) {
    if (g_newFault.armed && ++g_newFault.count == g_newFault.failAt) {
        g_newFault.struck = true;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace enginetest {
namespace {

constexpr int kRecords = 200;  // splits and merges in every key

class ContainerGrowthTest : public FilePairTest {
protected:
    void SetUp() override {
        FilePairTest::SetUp();
        ASSERT_EQ(OpenCollection("WACHSEN", &handle_), kDbOk);
        for (int i = 0; i < kRecords; ++i) {
            uint32_t position = 0;
            ASSERT_EQ(InsertStamp(handle_,
                                  StampRecord(static_cast<uint32_t>(i * 37 % 500), NumberedKennung(i), 'a'),
                                  &position),
                      kDbOk);
            if (i == kRecords / 2) middle_ = position;
        }
    }
    void TearDown() override {
        g_newFault = NewFault{};
        if (handle_ != 0) DbClose(handle_);
        FilePairTest::TearDown();
    }

    // Runs `operation` with the n-th operator new throwing; whether it struck.
    bool RunWithFault(const std::function<EngineStatus()>& operation, uint64_t n, EngineStatus* status) {
        const RecordSet before = RecordsOf(handle_);
        g_newFault = NewFault{true, false, n, 0};
        try {
            *status = operation();
        } catch (const std::bad_alloc&) {
            g_newFault.armed = false;
            ADD_FAILURE() << "the exception escaped at allocation " << n;
            return false;
        }
        g_newFault.armed = false;
        if (*status != kDbOk) {
            EXPECT_EQ(*status, kSysOutOfMemory) << "allocation " << n;
            EXPECT_TRUE(RecordsOf(handle_) == before) << "a failed change left records changed";
        }
        const IntegrityReport report = CheckPair(handle_);
        EXPECT_TRUE(report.empty()) << "allocation " << n << ": " << report.front();
        return g_newFault.struck;
    }

    uint16_t handle_ = 0;
    uint32_t middle_ = 0;
};

TEST_F(ContainerGrowthTest, InsertUpdateAndDeleteAnswerWithAStatus) {
    // The records are made before the fault is armed: only the engine may meet it.
    std::string added = StampRecord(7, "ZUGANG", 'n');
    std::string changed = StampRecord(8, "NEU", 'u');
    const struct {
        const char* name;
        std::function<EngineStatus()> operation;
    } cases[] = {
        {"insert",
         [&] {
             RecordBuffer record{0, added.data(), kStampRecordBytes, 0, 0};
             return DbInsert(handle_, &record);
         }},
        {"update",
         [&] {
             RecordBuffer record{0, changed.data(), kStampRecordBytes, 0, middle_};
             return DbUpdate(handle_, &record, nullptr);
         }},
        {"delete",
         [&] {
             RecordBuffer record{0, nullptr, 0, 0, middle_};
             return DbDelete(handle_, &record);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineStatus status = kDbOk;
        for (uint64_t n = 1; RunWithFault(c.operation, n, &status) && status != kDbOk; ++n) {
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace enginetest
