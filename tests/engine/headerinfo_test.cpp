#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/frame/frame.h"
#include "engine/host/sysfile.h"
#include "tests/engine/test_support.h"

namespace {

using enginetest::FilePairTest;
using enginetest::Le16;
using enginetest::Le32;
using enginetest::ReadFileBytes;

// Or-ed into an info code, this turns the request from the data file to the index file: 2 reads
// the data file's header, 0x42 the index's.
constexpr uint16_t kIndexInfo = 0x40;

class HeaderInfoTest : public FilePairTest {
protected:
    void SetUp() override {
        FilePairTest::SetUp();
        ASSERT_EQ(OpenCollection("INFO", &handle_), kDbOk);
    }
    uint16_t handle_ = 0;
};

TEST_F(HeaderInfoTest, ReadsSlotHeaderAndEntryTableOfEitherFile) {
    RecordBuffer value{};
    ASSERT_EQ(DbReadInfo(handle_, &value, 1), kDbOk);
    EXPECT_EQ(value.length, ControlBlockOf(handle_)->sysSlot);
    ASSERT_EQ(DbReadInfo(handle_, &value, 2), kDbOk);
    EXPECT_EQ(value.length, 60);
    uint8_t header[60];
    // The call before left 60 in value.length, which now counts as the room, so this time the
    // array is filled.
    value.data = header;
    ASSERT_EQ(DbReadInfo(handle_, &value, 2), kDbOk);
    EXPECT_EQ(Le16(std::vector<uint8_t>(header, header + 60), 42), 130);
    ASSERT_EQ(DbReadInfo(handle_, &value, 2 | kIndexInfo), kDbOk);
    EXPECT_EQ(Le16(std::vector<uint8_t>(header, header + 60), 42), 512);

    RecordBuffer table{};
    ASSERT_EQ(DbReadInfo(handle_, &table, 3 | kIndexInfo), kDbOk);
    EXPECT_EQ(table.length, 100);
    std::vector<DictEntry> entries(5);
    table.data = entries.data();
    ASSERT_EQ(DbReadInfo(handle_, &table, 3 | kIndexInfo), kDbOk);
    EXPECT_EQ(entries[4].id, 263);
    EXPECT_EQ(DbReadInfo(handle_, &value, 5), kDbIllegalParameter);
    EXPECT_EQ(DbReadInfo(handle_, nullptr, 2), kDbIllegalParameter);
}

TEST_F(HeaderInfoTest, UserDataIsWrittenBelowTheFirstRecordAndSurvivesReopening) {
    std::vector<uint8_t> owner(214);
    for (size_t i = 0; i < owner.size(); ++i) owner[i] = static_cast<uint8_t>('A' + i % 26);
    RecordBuffer value{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
    ASSERT_EQ(DbWriteInfo(handle_, &value, 4), kDbOk);
    ASSERT_EQ(DbClose(handle_), kDbOk);
    auto file = ReadFileBytes(dataPath_);
    // The area ends at offset 512, so 214 bytes start at 512 - 214 = 298; the 16-bit number at
    // offset 26 holds their length.
    EXPECT_EQ(Le16(file, 26), 214);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 512 - 214, file.begin() + 512), owner);

    ASSERT_EQ(OpenCollection("INFO", &handle_), kDbOk);
    RecordBuffer read{};
    ASSERT_EQ(DbReadInfo(handle_, &read, 4), kDbOk);
    EXPECT_EQ(read.length, 214);
    std::vector<uint8_t> back(214);
    read.data = back.data();
    ASSERT_EQ(DbReadInfo(handle_, &read, 4), kDbOk);
    EXPECT_EQ(back, owner);
}

// A received file may hold a larger area than the reader has room for.
TEST_F(HeaderInfoTest, ReadingCopiesNoMoreThanTheRoomGiven) {
    std::vector<uint8_t> owner(214, 'o');
    RecordBuffer value{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
    ASSERT_EQ(DbWriteInfo(handle_, &value, 4), kDbOk);
    for (uint16_t code : {3, 4}) {
        for (uint16_t room : {0, 100}) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", room " << room);
            // The 16 bytes of 0xEE behind the room are a guard: a copy that ran over would change
            // them.
            std::vector<uint8_t> buffer(room + 16, 0xEE);
            RecordBuffer read{0, buffer.data(), room, 0, 0};
            // Too little room is no error, so a caller learns of the cut only by comparing the
            // length with its room, here 214 against 100.
            ASSERT_EQ(DbReadInfo(handle_, &read, code), kDbOk);
            EXPECT_EQ(read.length, code == 4 ? 214 : 220) << "the length gives the whole size";
            EXPECT_EQ(std::count(buffer.begin() + room, buffer.end(), 0xEE), 16) << "nothing past the room";
            if (code == 4 && room != 0) {
                EXPECT_EQ(buffer[room - 1], 'o');
            }
        }
    }
}

TEST_F(HeaderInfoTest, UserDataThatDoesNotFitIsRefused) {
    // The gap is 512 - 76 - 220 = 216 bytes, 220 being the size of the entry table, so these 217
    // are one too many.
    std::vector<uint8_t> big(512 - 76 - 220 + 1, 'x');
    RecordBuffer value{0, big.data(), static_cast<uint16_t>(big.size()), 0, 0};
    EXPECT_EQ(DbWriteInfo(handle_, &value, 4), kDbIllegalParameter);
    value.length = static_cast<uint16_t>(big.size() - 1);
    EXPECT_EQ(DbWriteInfo(handle_, &value, 4), kDbOk) << "exactly filling the gap fits";
}

TEST_F(HeaderInfoTest, EntryTableWriteNeedsItsExactSize) {
    std::vector<uint8_t> table(220);
    RecordBuffer value{0, table.data(), 220, 0, 0};
    // The real table is fetched first, so the write accepted at the end puts back the same bytes.
    // A shorter length is refused as well.
    ASSERT_EQ(DbReadInfo(handle_, &value, 3), kDbOk);
    value.length = 200;
    EXPECT_EQ(DbWriteInfo(handle_, &value, 3), kDbIllegalParameter);
    value.length = 220;
    EXPECT_EQ(DbWriteInfo(handle_, &value, 3), kDbOk);
}

TEST_F(HeaderInfoTest, NewPasswordWrittenToBothFilesIsNeededToOpen) {
    for (uint16_t file : {uint16_t{0}, kIndexInfo}) {
        uint8_t header[60];
        RecordBuffer value{0, header, 60, 0, 0};
        // A write of code 2 hands over all 60 bytes, so the header is read first and only the 8
        // bytes at offset 32 change.
        ASSERT_EQ(DbReadInfo(handle_, &value, 2 | file), kDbOk);
        std::memcpy(header + 32, "Briefmar", 8);
        ASSERT_EQ(DbWriteInfo(handle_, &value, 2 | file), kDbOk);
    }
    ASSERT_EQ(DbClose(handle_), kDbOk);
    EXPECT_EQ(OpenCollection("INFO", &handle_), kDbRejected);
    OpenRequest request{};
    request.password = "Briefmarken";  // only the first 8 characters count
    EXPECT_EQ(OpenCollection("INFO", &handle_, &request), kDbOk);
}

// Header bytes that do not reach the disk fail the write, and are written
// by the next chance, the close.
TEST_F(HeaderInfoTest, AHeaderWriteThatFailsIsReportedAndDoneAtTheClose) {
    uint8_t header[60];
    RecordBuffer value{0, header, 60, 0, 0};
    ASSERT_EQ(DbReadInfo(handle_, &value, 2), kDbOk);
    std::memcpy(header + 12, "\x01\x02\x03\x04", 4);  // the time of creation
    SysArmFault(SysCall::Write, 1, false);
    EXPECT_EQ(DbWriteInfo(handle_, &value, 2), kSysInjectedError);
    SysDisarmFault();
    // Shows that the armed fault was really met, so the error above came from it.
    ASSERT_TRUE(SysFaultStruck());
    ASSERT_EQ(DbClose(handle_), kDbOk);
    EXPECT_EQ(Le32(ReadFileBytes(dataPath_), 12), 0x04030201u);
}

}  // namespace
