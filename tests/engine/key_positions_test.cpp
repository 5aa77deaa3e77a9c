// Reaching the k-th entry of a key and telling the cursor's ordinal, over
// trees deep enough to have interior nodes, at the ends, on an empty key and
// after the tree changed under the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/test_support.h"

namespace {

using enginetest::FilePairTest;

constexpr uint16_t kKatalognummer = field::kKatalognummer, kKennung = field::kKennung;

class KeyPositionTest : public FilePairTest {
protected:
    void SetUp() override {
        FilePairTest::SetUp();
        ASSERT_EQ(OpenCollection("POS", &handle_), kDbOk);
        ASSERT_EQ(DbAllocBuffer(handle_, 0, &record_), kDbOk);
    }
    void TearDown() override {
        DbFreeBuffer(&record_);
        FilePairTest::TearDown();
    }

    uint32_t Insert(uint32_t number, const std::string& kennung) {
        std::memset(record_.data, 0, 130);
        RecordBuffer value{0, &number, 4, 0, 0};
        EXPECT_EQ(DbPutField(handle_, kKatalognummer, &record_, &value), kDbOk);
        value = RecordBuffer{0, const_cast<char*>(kennung.c_str()), 0, 0, 0};
        EXPECT_EQ(DbPutField(handle_, kKennung, &record_, &value), kDbOk);
        EXPECT_EQ(DbInsert(handle_, &record_), kDbOk);
        return record_.position;
    }

    uint32_t Number() {
        uint32_t number;
        std::memcpy(&number, record_.data, 4);
        return number;
    }

    std::pair<uint32_t, uint32_t> Position(uint16_t key = kKatalognummer) {
        uint32_t ordinal = 99, count = 99;
        EXPECT_EQ(DbKeyPosition(handle_, key, &ordinal, &count), kDbOk);
        return {ordinal, count};
    }

    uint16_t handle_ = 0;
    RecordBuffer record_{};
};

TEST_F(KeyPositionTest, EveryOrdinalOfADeepTreeReadsItsEntryAndIsToldBack) {
    // Numbers in a scrambled order, each twice, so that duplicates and
    // interior nodes both play their part.
    constexpr uint32_t kNumbers = 1500;
    for (uint32_t i = 0; i < kNumbers; ++i) {
        const uint32_t number = (i * 7919u) % kNumbers;
        Insert(number, "K" + std::to_string(number % 37));
        Insert(number, "K" + std::to_string(number % 37));
    }
    for (uint32_t ordinal : {1u, 2u, 3u, 777u, 1500u, 2999u, 3000u}) {
        SCOPED_TRACE(ordinal);
        ASSERT_EQ(DbStepToOrdinal(handle_, kKatalognummer, &record_, ordinal), kDbOk);
        EXPECT_EQ(Number(), (ordinal - 1) / 2);
        EXPECT_EQ(Position(), std::make_pair(ordinal, 2 * kNumbers));
    }
    // A step goes on from the entry reached; a search tells its ordinal too.
    ASSERT_EQ(DbStepToOrdinal(handle_, kKatalognummer, &record_, 1001), kDbOk);
    ASSERT_EQ(DbStep(handle_, kKatalognummer, &record_, 2), kDbOk);
    EXPECT_EQ(Number(), 501u);
    EXPECT_EQ(Position().first, 1003u);
    uint32_t value = 640;
    RecordBuffer search{0, &value, 4, 0, 0}, found{};
    ASSERT_EQ(DbFind(handle_, kKatalognummer, &found, &search), kDbOk);
    EXPECT_EQ(Position().first, 1281u) << "the first of the two entries of 640";

    // The Kennung key counts its own order: the entries of K0 come first.
    ASSERT_EQ(DbStepToOrdinal(handle_, kKennung, &record_, 1), kDbOk);
    EXPECT_EQ(Number() % 37, 0u);
    EXPECT_EQ(Position(kKennung), std::make_pair(1u, 2 * kNumbers));
}

TEST_F(KeyPositionTest, OrdinalsOutsideTheKeyAndAnEmptyKeyReachNothing) {
    uint32_t ordinal = 5, count = 5;
    ASSERT_EQ(DbKeyPosition(handle_, kKatalognummer, &ordinal, &count), kDbOk);
    EXPECT_EQ(ordinal, 0u);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(DbStepToOrdinal(handle_, kKatalognummer, &record_, 1), kDbNotFound) << "an empty key";

    Insert(10, "A");
    Insert(20, "B");
    Insert(30, "C");
    const struct Case {
        uint32_t ordinal;
        EngineStatus status;
        int32_t next_step;        // a step after it
        uint32_t number_reached;  // by that step
    } cases[] = {
        {0, kDbNotFound, 1, 10},   // before the first
        {4, kDbNotFound, -1, 30},  // after the last
        {0xFFFFFFFF, kDbNotFound, -1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ordinal);
        std::memset(record_.data, 0xAB, 130);
        EXPECT_EQ(DbStepToOrdinal(handle_, kKatalognummer, &record_, c.ordinal), c.status);
        EXPECT_EQ(static_cast<uint8_t*>(record_.data)[0], 0xAB) << "the record is left alone";
        EXPECT_EQ(Position(), std::make_pair(0u, 3u));
        ASSERT_EQ(DbStep(handle_, kKatalognummer, &record_, c.next_step), kDbOk);
        EXPECT_EQ(Number(), c.number_reached);
    }
    // Rewound and run off an end, the cursor stands on no entry.
    ASSERT_EQ(DbRewind(handle_, kKatalognummer), kDbOk);
    EXPECT_EQ(Position().first, 0u);
    ASSERT_EQ(DbStepToOrdinal(handle_, kKatalognummer, &record_, 3), kDbOk);
    EXPECT_EQ(DbStep(handle_, kKatalognummer, &record_, 1), kDbNotFound);
    EXPECT_EQ(Position().first, 0u);
}

TEST_F(KeyPositionTest, ChangesUnderTheCursorKeepItsOrdinalAsAStepOfNoneReadsIt) {
    std::vector<uint32_t> positions;
    for (uint32_t n = 1; n <= 5; ++n) positions.push_back(Insert(n * 10, "K"));
    // An insert puts the cursor on the new entry.
    ASSERT_EQ(DbStepToOrdinal(handle_, kKatalognummer, &record_, 4), kDbOk);
    Insert(15, "K");
    EXPECT_EQ(Position(), std::make_pair(2u, 6u));

    // Deleting the entry under the cursor leaves it on the one that follows.
    ASSERT_EQ(DbStepToOrdinal(handle_, kKatalognummer, &record_, 3), kDbOk);
    ASSERT_EQ(Number(), 20u);
    ASSERT_EQ(DbDelete(handle_, &record_), kDbOk);
    EXPECT_EQ(Position(), std::make_pair(3u, 5u));
    ASSERT_EQ(DbStep(handle_, kKatalognummer, &record_, 0), kDbOk);
    EXPECT_EQ(Number(), 30u);

    // Deleting the last entry under the cursor leaves it on none.
    ASSERT_EQ(DbStepToOrdinal(handle_, kKatalognummer, &record_, 5), kDbOk);
    ASSERT_EQ(Number(), 50u);
    ASSERT_EQ(DbDelete(handle_, &record_), kDbOk);
    EXPECT_EQ(Position(), std::make_pair(0u, 4u));

    // Emptying the key leaves nothing to count.
    RecordBuffer all{};
    all.position = kAllRecords;
    ASSERT_EQ(DbDelete(handle_, &all), kDbOk);
    EXPECT_EQ(Position(), std::make_pair(0u, 0u));
}

TEST_F(KeyPositionTest, BadArgumentsAreRefusedBeforeAnythingMoves) {
    Insert(10, "A");
    uint32_t ordinal = 0, count = 0;
    EXPECT_EQ(DbStepToOrdinal(handle_, kKatalognummer, nullptr, 1), kDbIllegalParameter);
    EXPECT_EQ(DbStepToOrdinal(0, kKatalognummer, &record_, 1), kDbIllegalParameter);
    EXPECT_EQ(DbStepToOrdinal(handle_, 999, &record_, 1), kDbIllegalParameter);
    EXPECT_EQ(DbStepToOrdinal(handle_, field::kBild, &record_, 1), kDbIllegalParameter) << "no key";
    EXPECT_EQ(DbKeyPosition(handle_, kKatalognummer, nullptr, &count), kDbIllegalParameter);
    EXPECT_EQ(DbKeyPosition(handle_, kKatalognummer, &ordinal, nullptr), kDbIllegalParameter);
    EXPECT_EQ(DbKeyPosition(0, kKatalognummer, &ordinal, &count), kDbIllegalParameter);
    EXPECT_EQ(DbKeyPosition(handle_, field::kDataFile, &ordinal, &count), kDbIllegalParameter)
        << "the file order has no ordinals";
}

}  // namespace
