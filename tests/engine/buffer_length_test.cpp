// Every public call is given buffers whose length is less than the call
// would read or write; each must refuse with nothing read past, written or
// stored.  The buffers are heap blocks of exactly the stated length, so that
// a sanitizer build reports any access beyond them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/test_support.h"

namespace {

using enginetest::FilePairTest;
using enginetest::ReadFileBytes;

constexpr uint16_t kRecordLength = 130;
constexpr uint16_t kKennung = field::kKennung;
constexpr uint16_t kBemerkung = field::kBild;  // text of 70 bytes at the end of the record

// A heap block of exactly `length` bytes (at least one, so it has an address).
class ExactBlock {
public:
    explicit ExactBlock(uint16_t length, uint8_t fill = 'x')
        : bytes_(new uint8_t[length == 0 ? 1 : length]), length_(length) {
        std::memset(bytes_.get(), fill, length == 0 ? 1 : length);
    }
    RecordBuffer Buffer(uint32_t position = 0) { return RecordBuffer{0, bytes_.get(), length_, 0, position}; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    uint16_t length_;
};

class BufferLengthTest : public FilePairTest {
protected:
    void SetUp() override {
        FilePairTest::SetUp();
        ASSERT_EQ(OpenCollection("LEN", &handle_), kDbOk);
        std::vector<uint8_t> record(kRecordLength, 0);
        std::memcpy(record.data() + 4, "DE-0001", 7);
        RecordBuffer buffer{0, record.data(), kRecordLength, 0, 0};
        ASSERT_EQ(DbInsert(handle_, &buffer), kDbOk);
        position_ = buffer.position;
    }
    uint32_t RecordCount() {
        RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
        EXPECT_EQ(DbReadAt(handle_, &count), kDbOk);
        return count.position;
    }
    uint16_t handle_ = 0;
    uint32_t position_ = 0;
};

using Call = std::function<EngineStatus(uint16_t handle, uint32_t position)>;

Call ReadInfoInto(uint16_t length, uint16_t code) {
    return [=](uint16_t handle, uint32_t) {
        ExactBlock block(length);
        RecordBuffer value = block.Buffer();
        return DbReadInfo(handle, &value, code);
    };
}

Call WriteInfoFrom(uint16_t length, uint16_t code) {
    return [=](uint16_t handle, uint32_t) {
        ExactBlock block(length);
        RecordBuffer value = block.Buffer();
        return DbWriteInfo(handle, &value, code);
    };
}

// Insert (update when `update`) of a record whose buffer holds `length` bytes.
Call StoreFrom(uint16_t length, bool update) {
    return [=](uint16_t handle, uint32_t position) {
        ExactBlock block(length);
        RecordBuffer record = block.Buffer(position);
        return update ? DbUpdate(handle, &record, nullptr) : DbInsert(handle, &record);
    };
}

// A field access with a record of `recordLength` bytes and a value of
// `valueLength` bytes (no value memory when `valueLength` is 0).
Call FieldAccess(bool put, uint16_t fieldId, uint16_t recordLength, uint16_t valueLength) {
    return [=](uint16_t handle, uint32_t) {
        ExactBlock record(recordLength, 'k'), value(valueLength);
        RecordBuffer r = record.Buffer();
        RecordBuffer v = valueLength != 0 ? value.Buffer() : RecordBuffer{};
        return put ? DbPutField(handle, fieldId, &r, &v) : DbGetField(handle, fieldId, &r, &v);
    };
}

TEST_F(BufferLengthTest, CallsRefuseBuffersShorterThanWhatTheyTransfer) {
    const struct {
        const char* name;
        Call call;
    } cases[] = {
        {"header info into 0 bytes", ReadInfoInto(0, 2)},
        {"header info into 1 byte", ReadInfoInto(1, 2)},
        {"header info into 59 bytes", ReadInfoInto(59, 2)},
        {"index header info into 59 bytes", ReadInfoInto(59, 0x42)},
        {"slot number into 1 byte", ReadInfoInto(1, 1)},
        {"header info from 0 bytes", WriteInfoFrom(0, 2)},
        {"index header info from 59 bytes", WriteInfoFrom(59, 0x42)},
        {"insert from 4 bytes", StoreFrom(4, false)},
        {"update from 4 bytes", StoreFrom(4, true)},
        {"field copied from past a 10-byte record", FieldAccess(false, kBemerkung, 10, 71)},
        {"field pointer past a 10-byte record", FieldAccess(false, kBemerkung, 10, 0)},
        {"field written past a 10-byte record", FieldAccess(true, kBemerkung, 10, 70)},
    };
    const auto dataBefore = ReadFileBytes(dataPath_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(handle_, position_), kDbIllegalParameter);
    }
    EXPECT_EQ(RecordCount(), 1u);
    std::vector<uint8_t> record(kRecordLength);
    RecordBuffer read{0, record.data(), kRecordLength, 0, position_};
    ASSERT_EQ(DbReadAt(handle_, &read), kDbOk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + 4), "DE-0001")
        << "the record is unchanged";
    EXPECT_EQ(ReadFileBytes(dataPath_), dataBefore);
}

// A value length other than 0 bounds what is read from the value.
TEST_F(BufferLengthTest, FieldValueIsReadNoFurtherThanItsLength) {
    ExactBlock record(kRecordLength, 0), value(2, 'A');
    RecordBuffer r = record.Buffer();
    RecordBuffer v = value.Buffer();  // two letters, no terminator
    ASSERT_EQ(DbPutField(handle_, kKennung, &r, &v), kDbOk);
    char text[9] = {};
    RecordBuffer out{0, text, sizeof text, 0, 0};
    ASSERT_EQ(DbGetField(handle_, kKennung, &r, &out), kDbOk);
    EXPECT_STREQ(text, "AA");
}

}  // namespace
