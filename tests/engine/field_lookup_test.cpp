// Field operations find their field by id through remembered places in the
// entry table: the places must follow the table when it changes, and every
// bad call must still be answered with a status.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/test_support.h"

namespace {

using enginetest::FilePairTest;

// Selects the entry table in DbReadInfo and DbWriteInfo.
constexpr uint16_t kEntryTableInfo = 3;

// Keeps one pair open and one record in memory with two fields filled. The record is never
// inserted, so the tests read fields straight from this buffer.
class FieldLookupTest : public FilePairTest {
protected:
    void SetUp() override {
        FilePairTest::SetUp();
        ASSERT_EQ(OpenCollection("LOOKUP", &handle_), kDbOk);
        ASSERT_EQ(DbAllocBuffer(handle_, 0, &record_), kDbOk);
        Put(field::kKennung, "Michel");
        Put(field::kErhaltung, "3");
    }
    void TearDown() override {
        DbFreeBuffer(&record_);
        // A test that closes the pair itself sets the handle to 0, so it is not closed twice.
        if (handle_ != 0) DbClose(handle_);
        FilePairTest::TearDown();
    }

    void Put(uint16_t id, const char* text) {
        // RecordBuffer holds a non-const pointer for both directions, hence the cast. No length is
        // given; the text is passed as a zero-terminated string.
        RecordBuffer value{0, const_cast<char*>(text), 0, 0, 0};
        ASSERT_EQ(DbPutField(handle_, id, &record_, &value), kDbOk);
    }
    std::string Get(uint16_t id) {
        char text[80] = {};
        RecordBuffer value{0, text, 0, 0, 0};
        EXPECT_EQ(DbGetField(handle_, id, &record_, &value), kDbOk);
        // The length set by DbGetField decides how much of the buffer is returned.
        return std::string(text, value.length);
    }

    std::vector<DictEntry> EntryTable() {
        // The first call has no buffer and only learns the table's length in bytes; the second
        // reads into a vector of that size.
        RecordBuffer size{0, nullptr, 0, 0, 0};
        EXPECT_EQ(DbReadInfo(handle_, &size, kEntryTableInfo), kDbOk);
        std::vector<DictEntry> table(size.length / sizeof(DictEntry));
        RecordBuffer value{0, table.data(), size.length, 0, 0};
        EXPECT_EQ(DbReadInfo(handle_, &value, kEntryTableInfo), kDbOk);
        return table;
    }
    // Returns the first place that names the id, or -1 if there is none.
    int PlaceOf(const std::vector<DictEntry>& table, uint16_t id) {
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].id == id) return static_cast<int>(i);
        return -1;
    }

    uint16_t handle_ = 0;
    RecordBuffer record_{};
};

TEST_F(FieldLookupTest, AFieldIsFoundWhereARewrittenEntryTableFirstNamesIt) {
    ASSERT_EQ(Get(field::kErhaltung), "3");  // its place is remembered now
    std::vector<DictEntry> table = EntryTable();
    const int kennung = PlaceOf(table, field::kKennung), erhaltung = PlaceOf(table, field::kErhaltung);
    // The renamed entry must come first, or the old place would still be the right answer.
    ASSERT_LT(kennung, erhaltung);
    // The id now names two entries; the first of them counts.
    table[kennung].id = field::kErhaltung;
    RecordBuffer value{0, table.data(), static_cast<uint16_t>(table.size() * sizeof(DictEntry)), 0, 0};
    ASSERT_EQ(DbWriteInfo(handle_, &value, kEntryTableInfo), kDbOk);
    // The record's bytes are unchanged. The id now leads to the entry that described kKennung, so
    // its text comes back; a place remembered from before the rewrite would still give "3".
    EXPECT_EQ(Get(field::kErhaltung), "Michel");
}

TEST_F(FieldLookupTest, EveryFieldIsFoundAgainAfterTheFileIsReopened) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Get(field::kKennung), "Michel");
        EXPECT_EQ(Get(field::kErhaltung), "3");
        // This field was never filled, so it reads as empty text.
        EXPECT_EQ(Get(field::kMenge), "");
        ASSERT_EQ(DbClose(handle_), kDbOk);
        // The record buffer outlives the close, so the second round reads the same bytes through a
        // newly opened pair. The last handle is left for TearDown to close.
        ASSERT_EQ(OpenCollection("LOOKUP", &handle_), kDbOk);
    }
}

TEST_F(FieldLookupTest, BadCallsAreStatusesWhateverWasLookedUpBefore) {
    // A successful lookup comes first, so the bad calls below cannot pass merely because no place
    // is remembered yet.
    ASSERT_EQ(Get(field::kKennung), "Michel");
    char text[80];
    RecordBuffer value{0, text, 0, 0, 0};
    RecordBuffer noData{0, nullptr, 0, 0, 0};
    EXPECT_EQ(DbGetField(handle_, 999, &record_, &value), kDbIllegalParameter);
    EXPECT_EQ(DbGetField(handle_, field::kKennung, nullptr, &value), kDbIllegalParameter);
    EXPECT_EQ(DbGetField(handle_, field::kKennung, &noData, &value), kDbIllegalParameter);
    EXPECT_EQ(DbGetField(handle_, field::kKennung, &record_, nullptr), kDbIllegalParameter);
    EXPECT_EQ(DbGetField(0, field::kKennung, &record_, &value), kDbIllegalParameter);
    EXPECT_EQ(DbGetField(handle_ + 7, field::kKennung, &record_, &value), kDbIllegalParameter);
    // Same bytes, but a stated length of 10, too short for the record.
    RecordBuffer shortRecord{0, record_.data, 10, 0, 0};
    EXPECT_EQ(DbGetField(handle_, field::kKennung, &shortRecord, &value), kDbIllegalParameter);

    // The old number is kept for the calls below, while handle_ becomes 0 for TearDown. A
    // remembered place must not make a closed handle usable, either for reading or for writing.
    const uint16_t closed = handle_;
    ASSERT_EQ(DbClose(handle_), kDbOk);
    handle_ = 0;
    EXPECT_EQ(DbGetField(closed, field::kKennung, &record_, &value), kDbIllegalParameter);
    RecordBuffer put{0, const_cast<char*>("X"), 0, 0, 0};
    EXPECT_EQ(DbPutField(closed, field::kKennung, &record_, &put), kDbIllegalParameter);
}

}  // namespace
