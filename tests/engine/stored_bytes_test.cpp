// The bytes the engine stores for a fixed sequence of operations, held
// against digests taken from the engine as it was before its cache and
// comparisons were reworked: a file written now is the file the earlier
// engine wrote, so each reads what the other writes.  The same bytes must
// come out whatever the cache holds, and the files must read back whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/test_support.h"

namespace {

using enginetest::FilePairTest;
using enginetest::ReadFileBytes;

constexpr uint32_t kInserted = 12000;

// A generator that gives the same numbers with every compiler.
struct SplitMix {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

// FNV-1a over the file, the two time stamps of its header (created and
// closed, offsets 12..19) left out.
uint64_t Digest(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t byte = (i >= 12 && i < 20) ? 0 : bytes[i];
        hash = (hash ^ byte) * 0x100000001B3ull;
    }
    return hash;
}

struct Written {
    uint64_t data, index;
    size_t dataSize, indexSize;
};

enum class Order { kRandom, kAscending };

struct BytesCase {
    const char* name;
    uint16_t bufferCount;
    Order order;
    Written expected;  // from the earlier engine
};

constexpr Written kRandomFiles{15909025371963433650ull, 17855451498717228909ull, 1634304, 389120};
constexpr Written kAscendingFiles{11758856602546056300ull, 15127543902901807036ull, 1634304, 380928};

class StoredBytesTest : public FilePairTest, public ::testing::WithParamInterface<BytesCase> {
protected:
    void SetUp() override {
        DbShutdown();
        DbSettings() = EngineSettings{};
        DbSettings().bufferCount = GetParam().bufferCount;
        ASSERT_EQ(DbInit(), kDbOk);
        dictionary_ = enginetest::FreshStampDictionary();
        ASSERT_EQ(DbRegisterDictionary(dictionary_.data(), 1), 1);
    }

    void PutRecord(RecordBuffer& record, uint32_t number, const std::string& kennung, char erhaltung) {
        std::memset(record.data, 0, 130);
        RecordBuffer value{0, &number, 4, 0, 0};
        ASSERT_EQ(DbPutField(handle_, field::kKatalognummer, &record, &value), kDbOk);
        value = RecordBuffer{0, const_cast<char*>(kennung.c_str()), 0, 0, 0};
        ASSERT_EQ(DbPutField(handle_, field::kKennung, &record, &value), kDbOk);
        const char text[2] = {erhaltung, 0};
        value = RecordBuffer{0, const_cast<char*>(text), 0, 0, 0};
        ASSERT_EQ(DbPutField(handle_, field::kErhaltung, &record, &value), kDbOk);
    }

    // Inserts in the case's order (ascending: runs of equal catalogue
    // numbers and Kennungen), deletes every third record, changes the keys
    // of every seventh of the rest, and closes the pair.
    void WriteCollection() {
        const bool ascending = GetParam().order == Order::kAscending;
        ASSERT_EQ(OpenCollection("BYTES", &handle_), kDbOk);
        RecordBuffer record{};
        ASSERT_EQ(DbAllocBuffer(handle_, 0, &record), kDbOk);
        SplitMix random{32};
        std::vector<uint32_t> positions;
        for (uint32_t i = 0; i < kInserted; ++i) {
            std::string kennung;
            uint32_t number = i / 3 + 1;
            if (ascending) {
                kennung = std::to_string(100000 + i / 2);
            } else {
                for (uint64_t letters = random.Next() % 9; letters > 0; --letters)
                    kennung += static_cast<char>((random.Next() % 2 ? 'a' : 'A') + random.Next() % 26);
                number = static_cast<uint32_t>(random.Next() % 50000);
            }
            PutRecord(record, number, kennung, static_cast<char>('0' + i % 9));
            ASSERT_EQ(DbInsert(handle_, &record), kDbOk);
            positions.push_back(record.position);
        }
        for (uint32_t i = 0; i < kInserted; ++i) {
            record.position = positions[i];
            ASSERT_EQ(DbReadAt(handle_, &record), kDbOk);
            if (i % 3 == 0) {
                ASSERT_EQ(DbDelete(handle_, &record), kDbOk);
            } else if (i % 7 == 0) {
                PutRecord(record, 60000 + i, "Neu" + std::to_string(i % 11), 'x');
                ASSERT_EQ(DbUpdate(handle_, &record, nullptr), kDbOk);
            }
        }
        DbFreeBuffer(&record);
        ASSERT_EQ(DbClose(handle_), kDbOk);
    }

    Written Digests() const {
        const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
        return {Digest(data), Digest(index), data.size(), index.size()};
    }

    uint16_t handle_ = 0;
};

TEST_P(StoredBytesTest, FilesMatchTheEarlierEnginesBytes) {
    WriteCollection();
    const Written written = Digests();
    const Written& expected = GetParam().expected;
    EXPECT_EQ(written.dataSize, expected.dataSize);
    EXPECT_EQ(written.indexSize, expected.indexSize);
    EXPECT_EQ(written.data, expected.data);
    EXPECT_EQ(written.index, expected.index);
}

// The earlier engine's files read back whole, in key order.
TEST_P(StoredBytesTest, WrittenFilesReadBackInKeyOrder) {
    WriteCollection();
    ASSERT_EQ(OpenCollection("BYTES", &handle_), kDbOk);
    RecordBuffer record{};
    ASSERT_EQ(DbAllocBuffer(handle_, 0, &record), kDbOk);
    ASSERT_EQ(DbRewind(handle_, field::kKatalognummer), kDbOk);
    uint32_t count = 0, previous = 0;
    while (DbStep(handle_, field::kKatalognummer, &record, 1) == kDbOk) {
        uint32_t number;
        std::memcpy(&number, record.data, 4);
        EXPECT_LE(previous, number);
        previous = number;
        ++count;
    }
    EXPECT_EQ(count, kInserted - kInserted / 3);
    DbFreeBuffer(&record);
    ASSERT_EQ(DbClose(handle_), kDbOk);
}

INSTANTIATE_TEST_SUITE_P(CacheSizes, StoredBytesTest,
                         ::testing::Values(BytesCase{"RandomSmallestCache", 10, Order::kRandom, kRandomFiles},
                                           BytesCase{"RandomDefaultCache", EngineSettings{}.bufferCount,
                                                     Order::kRandom, kRandomFiles},
                                           BytesCase{"AscendingSmallestCache", 10, Order::kAscending,
                                                     kAscendingFiles},
                                           BytesCase{"AscendingDefaultCache", EngineSettings{}.bufferCount,
                                                     Order::kAscending, kAscendingFiles}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
