/*
 * Checks the engine's record operations on small file pairs through statuses, positions, header
 * fields and raw file bytes. One fixture uses the stamp collection; the other registers a small
 * dictionary of its own, so that tests can switch on unique keys, check values, enciphering,
 * variable length and shared mode. Both keep one record buffer that carries data and position into
 * a call and results out of it, so the position must be set before a read by position or an
 * update. Tests that inspect or alter file bytes mostly close the pair first, because header
 * changes can wait in memory until then.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/frame/frame.h"
#include "tests/engine/test_support.h"

namespace {

using enginetest::FilePairTest;
using enginetest::Le16;
using enginetest::Le32;
using enginetest::ReadFileBytes;
using enginetest::WriteFileBytes;

constexpr uint16_t kRecord = field::kDataFile, kKatalognummer = field::kKatalognummer,
                   kKennung = field::kKennung, kErhaltung = field::kErhaltung, kBild = field::kBild;
// The first record slot begins at byte 512. A slot takes 136 bytes: 6 bytes in front of the record
// and the 130 bytes of the record itself.
constexpr uint32_t kFirst = 512, kStride = 136;

class RecordTest : public FilePairTest {
protected:
    void SetUp() override {
        FilePairTest::SetUp();
        ASSERT_EQ(OpenCollection("REC", &handle_), kDbOk);
        ASSERT_EQ(DbAllocBuffer(handle_, 0, &record_), kDbOk);
        // The helpers clear the buffer with a fixed size of 130, so a different record length has
        // to stop the test here.
        ASSERT_EQ(record_.length, 130);
    }
    void TearDown() override {
        DbFreeBuffer(&record_);
        FilePairTest::TearDown();
    }

    // Clears the record before setting three fields, so the rest is zero and nothing of an earlier
    // record is carried into the next one. The texts are passed with length 0 and end at their
    // terminator.
    void Fill(uint32_t number, const char* kennung, const char* erhaltung = "1") {
        std::memset(record_.data, 0, 130);
        RecordBuffer value{0, &number, 4, 0, 0};
        ASSERT_EQ(DbPutField(handle_, kKatalognummer, &record_, &value), kDbOk);
        value = RecordBuffer{0, const_cast<char*>(kennung), 0, 0, 0};
        ASSERT_EQ(DbPutField(handle_, kKennung, &record_, &value), kDbOk);
        value = RecordBuffer{0, const_cast<char*>(erhaltung), 0, 0, 0};
        ASSERT_EQ(DbPutField(handle_, kErhaltung, &record_, &value), kDbOk);
    }

    // Returns the position the engine stored in the buffer. Tests keep it to address the record
    // later, as the next insert overwrites it.
    uint32_t Insert(uint32_t number, const char* kennung = "K", const char* erhaltung = "1") {
        Fill(number, kennung, erhaltung);
        EXPECT_EQ(DbInsert(handle_, &record_), kDbOk);
        return record_.position;
    }

    uint32_t NumberOf(const RecordBuffer& record) {
        uint32_t number;
        std::memcpy(&number, record.data, 4);
        return number;
    }

    std::string KennungOf(RecordBuffer& record) {
        // Eight characters of the field plus the terminator that the engine adds when it copies a
        // text out.
        char text[9];
        RecordBuffer value{0, text, 0, 0, 0};
        EXPECT_EQ(DbGetField(handle_, kKennung, &record, &value), kDbOk);
        return text;
    }

    EngineStatus Step(int32_t step, uint16_t id = kKatalognummer) {
        return DbStep(handle_, id, &record_, step);
    }

    // The count comes back in the position field, so no data buffer is needed.
    uint32_t Count() {
        RecordBuffer count{};
        count.position = kAllRecords;
        EXPECT_EQ(DbReadAt(handle_, &count), kDbOk);
        return count.position;
    }

    uint16_t handle_ = 0;
    RecordBuffer record_{};
};

TEST_F(RecordTest, RecordsAreAppendedSlotBySlot) {
    EXPECT_EQ(Insert(10), kFirst);
    // The second slot follows directly: 512 + 136 = 648.
    EXPECT_EQ(Insert(20), kFirst + kStride);
    EXPECT_EQ(Count(), 2u);
    // With no data buffer, the same call that returns the count also reports the record length.
    RecordBuffer read{};
    read.position = kAllRecords;
    ASSERT_EQ(DbReadAt(handle_, &read), kDbOk);
    EXPECT_EQ(read.length, 130);
}

TEST_F(RecordTest, DeletingTheLastSlotShortensAndAMiddleSlotIsReused) {
    // The slots lie at 512, 648 and 784. Deleting the last one moves the end of data back to 784,
    // while deleting the first puts it on the free chain, since live data follows it.
    uint32_t a = Insert(1), b = Insert(2), c = Insert(3);
    RecordBuffer victim{0, nullptr, 0, 0, c};
    ASSERT_EQ(DbDelete(handle_, &victim), kDbOk);
    EXPECT_EQ(ControlBlockOf(handle_)->endOfData(), c);
    victim.position = a;
    ASSERT_EQ(DbDelete(handle_, &victim), kDbOk);
    EXPECT_EQ(ControlBlockOf(handle_)->freeChain(), a);
    EXPECT_EQ(Insert(4), a) << "the head of the free chain is reused";
    EXPECT_EQ(ControlBlockOf(handle_)->freeChain(), 0u);
    EXPECT_EQ(Count(), 2u);
    (void)b;
}

TEST_F(RecordTest, DeletingTheOnlyRecordEmptiesBothFiles) {
    uint32_t only = Insert(5);
    RecordBuffer victim{0, nullptr, 0, 0, only};
    ASSERT_EQ(DbDelete(handle_, &victim), kDbOk);
    FileControlBlock* data = ControlBlockOf(handle_);
    // The data file's control block names its partner, through which the index file's block is
    // reached.
    FileControlBlock* index = ControlBlockOf(data->partner);
    EXPECT_EQ(data->endOfData(), data->dataStart());
    EXPECT_EQ(index->endOfData(), index->dataStart());
    // An index without keys has no nodes, so each entry's root must be zero again.
    for (uint16_t i = 0; i < index->entryCount(); ++i) EXPECT_EQ(index->entries()[i].root, 0u);
    EXPECT_EQ(Step(1), kDbNotFound);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(RecordTest, DeletingAllRecordsAtOnceEmptiesThePair) {
    for (uint32_t n = 1; n <= 50; ++n) Insert(n);
    RecordBuffer all{0, nullptr, 0, 0, kAllRecords};
    ASSERT_EQ(DbDelete(handle_, &all), kDbOk);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(Step(-1), kDbNotFound);
    // The slots are not put on the free chain one by one in a way that would show here: the next
    // record gets position 512, as in a new file.
    EXPECT_EQ(Insert(7), kFirst) << "the emptied file starts again at its first slot";
}

TEST_F(RecordTest, TextFieldsArePaddedCutAndReturnedTerminated) {
    Fill(1, "ABCDEFGHIJKL");
    // This field occupies bytes 4 to 11 of the record. Of twelve characters the first eight are
    // stored, and byte 12 already belongs to the next field.
    EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(record_.data) + 4, "ABCDEFGH", 8), 0);
    EXPECT_EQ(static_cast<uint8_t*>(record_.data)[12], '1') << "no terminator: the next field follows";
    EXPECT_EQ(KennungOf(record_), "ABCDEFGH");
    Fill(1, "AB");
    EXPECT_EQ(static_cast<uint8_t*>(record_.data)[6], 0) << "a short text is zero-padded";

    RecordBuffer view{};
    ASSERT_EQ(DbGetField(handle_, kKennung, &record_, &view), kDbOk);
    EXPECT_EQ(view.data, static_cast<uint8_t*>(record_.data) + 4) << "no data: a pointer into the record";
    // The length leaves out the zero padding: two characters for AB, although the field is eight
    // bytes wide.
    EXPECT_EQ(view.length, 2);
}

TEST_F(RecordTest, FieldOperationsRefuseBadArguments) {
    char text[8] = "x";
    RecordBuffer value{0, text, 0, 0, 0};
    EXPECT_EQ(DbPutField(handle_, 999, &record_, &value), kDbIllegalParameter);
    EXPECT_EQ(DbPutField(handle_, kKennung, nullptr, &value), kDbIllegalParameter);
    RecordBuffer empty{};
    EXPECT_EQ(DbPutField(handle_, kKennung, &record_, &empty), kDbIllegalParameter);
    // The buffer claims ten bytes, less than the field's place in the record requires. The call
    // must judge by the length given and refuse before it writes.
    uint8_t shortRecord[10] = {};
    RecordBuffer tooShort{0, shortRecord, 10, 0, 0};
    EXPECT_EQ(DbPutField(handle_, kBild, &tooShort, &value), kDbIllegalParameter) << "never writes past it";
    EXPECT_EQ(DbAllocBuffer(handle_, 999, &value), kDbIllegalParameter);
    RecordBuffer field{};
    ASSERT_EQ(DbAllocBuffer(handle_, kBild, &field), kDbOk);
    EXPECT_EQ(field.length, 70);
    DbFreeBuffer(&field);
    EXPECT_EQ(field.data, nullptr);
    // Freeing cleared the data pointer, so a second call on the same buffer finds nothing to free
    // and still succeeds.
    EXPECT_EQ(DbFreeBuffer(&field), kDbOk);
}

TEST_F(RecordTest, BadPositionsAreRefused) {
    Insert(1);
    Insert(2);
    // These are zero, a place inside the header, a place inside a slot, the first byte after the
    // two records (512 + 2 * 136 = 784), and a value far beyond the file.
    for (uint32_t position : {0u, 100u, kFirst + 1, kFirst + 2 * kStride, 0x7FFFFFFFu}) {
        RecordBuffer r{0, record_.data, 0, 0, position};
        EXPECT_EQ(DbReadAt(handle_, &r), kDbIllegalParameter) << position;
        EXPECT_EQ(DbUpdate(handle_, &r, nullptr), kDbIllegalParameter) << position;
        EXPECT_EQ(DbDelete(handle_, &r), kDbIllegalParameter) << position;
    }
    EXPECT_EQ(Count(), 2u);
}

TEST_F(RecordTest, UpdateMovesChangedKeysOnly) {
    uint32_t a = Insert(100, "Alpha");
    Insert(200, "Beta");
    // The number changes from 100 to 300 while the name stays the same, so the record has to move
    // behind 200 in number order and keep its position in the file.
    Fill(300, "Alpha");
    record_.position = a;
    ASSERT_EQ(DbUpdate(handle_, &record_, nullptr), kDbOk);
    ASSERT_EQ(DbRewind(handle_, kKatalognummer), kDbOk);
    ASSERT_EQ(Step(1), kDbOk);
    EXPECT_EQ(NumberOf(record_), 200u);
    ASSERT_EQ(Step(1), kDbOk);
    EXPECT_EQ(NumberOf(record_), 300u);
    EXPECT_EQ(record_.position, a);
}

TEST_F(RecordTest, UpdateEqualUnderTheKeyOrderLeavesTheIndexUntouched) {
    uint32_t a = Insert(100, "Muster");
    // The index is compared byte for byte, so the pair is closed before each reading to have its
    // final state on disk.
    ASSERT_EQ(DbClose(handle_), kDbOk);
    auto before = ReadFileBytes(indexPath_);
    ASSERT_EQ(OpenCollection("REC", &handle_), kDbOk);
    Fill(100, "MUSTER");  // only the letter case changes: equal without regard to case
    record_.position = a;
    ASSERT_EQ(DbUpdate(handle_, &record_, nullptr), kDbOk);
    ASSERT_EQ(DbClose(handle_), kDbOk);
    auto after = ReadFileBytes(indexPath_);
    ASSERT_EQ(before.size(), after.size());
    std::memset(before.data() + 16, 0, 4);  // the closed time stamp
    std::memset(after.data() + 16, 0, 4);
    EXPECT_EQ(before, after);
    ASSERT_EQ(OpenCollection("REC", &handle_), kDbOk);
    record_.position = a;
    ASSERT_EQ(DbReadAt(handle_, &record_), kDbOk);
    // The index stayed the same, but the record itself must hold the new spelling.
    EXPECT_EQ(KennungOf(record_), "MUSTER");
}

TEST_F(RecordTest, LockedRecordCannotBeChanged) {
    uint32_t a = Insert(1);
    Insert(2);
    ASSERT_EQ(DbClose(handle_), kDbOk);
    auto bytes = ReadFileBytes(dataPath_);
    // The byte at offset 4 of a slot lies in the 6 bytes in front of the record, and this bit
    // marks the record as locked. It is set in the closed file, so the engine meets it on the next
    // open.
    bytes[a + 4] |= 0x20;
    WriteFileBytes(dataPath_, bytes);
    ASSERT_EQ(OpenCollection("REC", &handle_), kDbOk);
    RecordBuffer r{0, record_.data, 0, 0, a};
    EXPECT_EQ(DbDelete(handle_, &r), kDbRecordLocked);
    EXPECT_EQ(DbReadAt(handle_, &r), kDbRecordLocked);
    EXPECT_EQ(DbUpdate(handle_, &r, nullptr), kDbRecordLocked);
    EXPECT_EQ(Count(), 2u);
    ASSERT_EQ(DbClose(handle_), kDbOk);
    auto after = ReadFileBytes(dataPath_);
    // Compares the whole slot including the bytes in front of the record, to show that none of the
    // refused calls wrote to it.
    EXPECT_TRUE(std::equal(bytes.begin() + a, bytes.begin() + a + kStride, after.begin() + a));
}

TEST_F(RecordTest, WithoutWriteThroughTheHeaderWaitsForTheClose) {
    Insert(1);
    // The header's record count is stored at byte 48. It still reads 0 after the insert and
    // becomes 1 with the close.
    EXPECT_EQ(Le32(ReadFileBytes(dataPath_), 48), 0u);
    ASSERT_EQ(DbClose(handle_), kDbOk);
    EXPECT_EQ(Le32(ReadFileBytes(dataPath_), 48), 1u);
}

TEST_F(RecordTest, WriteThroughPutsBothHeadersOnDiskAfterEachChange) {
    // Write-through is chosen when a pair is opened, so the pair from SetUp has to be closed and
    // opened again with the option.
    ASSERT_EQ(DbClose(handle_), kDbOk);
    OpenRequest request{};
    request.modeMask = request.modeValues = kFileWriteThrough;
    ASSERT_EQ(OpenCollection("REC", &handle_, &request), kDbOk);
    Insert(1);
    auto data = ReadFileBytes(dataPath_);
    EXPECT_EQ(Le32(data, 48), 1u);
    // The end of data is stored at byte 28: after one record it is 512 + 136 = 648.
    EXPECT_EQ(Le32(data, 28), kFirst + kStride);
    auto index = ReadFileBytes(indexPath_);
    // Index entries are 20 bytes long and start at byte 76, with the root at offset 16. The third
    // entry's root is therefore read at 76 + 40 + 16 = 132.
    EXPECT_NE(Le32(index, 76 + 2 * 20 + 16), 0u) << "the key's root is on disk";
    EXPECT_GE(index.size(), 1024u) << "with its node";
}

// The cursor walks of key order, records A < B < C.
TEST_F(RecordTest, KeyOrderCursorWalk) {
    Insert(30);
    Insert(10);
    Insert(20);
    // Stepping past an end leaves the cursor outside that end, however far the step went. From 30,
    // a step of -3 goes before the first record, so another -1 fails and 1 returns 10. A step of 0
    // reads the current record again.
    struct Move {
        int32_t step;
        EngineStatus status;
        uint32_t number;  // 0: no record expected
    } walk[] = {{1, kDbOk, 10},  {2, kDbOk, 30},       {1, kDbNotFound, 0},  {1, kDbNotFound, 0},
                {-1, kDbOk, 30}, {-3, kDbNotFound, 0}, {-1, kDbNotFound, 0}, {1, kDbOk, 10},
                {0, kDbOk, 10},  {-1, kDbNotFound, 0}, {2, kDbOk, 20}};
    ASSERT_EQ(DbRewind(handle_, kKatalognummer), kDbOk);
    for (const Move& move : walk) {
        // Cleared so that a step which reports success without reading cannot pass on the number
        // left by the previous move.
        std::memset(record_.data, 0, 130);
        ASSERT_EQ(Step(move.step), move.status) << move.step;
        if (move.number != 0) {
            EXPECT_EQ(NumberOf(record_), move.number) << move.step;
        }
    }
    ASSERT_EQ(DbRewind(handle_, kKatalognummer), kDbOk);
    // After a rewind there is no current record to read again, and the failed step does not set
    // one: the following -1 still starts from the end.
    EXPECT_EQ(Step(0), kDbNotFound) << "no position";
    EXPECT_EQ(Step(-1), kDbOk);
    EXPECT_EQ(NumberOf(record_), 30u);
}

TEST_F(RecordTest, EmptyKeyStepsNowhere) {
    ASSERT_EQ(DbRewind(handle_, kKatalognummer), kDbOk);
    EXPECT_EQ(Step(1), kDbNotFound);
    EXPECT_EQ(Step(-1), kDbNotFound);
    EXPECT_EQ(DbRewind(handle_, 999), kDbIllegalParameter);
    EXPECT_EQ(DbRewind(handle_, kBild), kDbIllegalParameter) << "a field that is no key";
}

TEST_F(RecordTest, FindStandsOnTheEqualOrNextGreaterKey) {
    uint32_t b = Insert(20), c = Insert(30);
    Insert(10);
    struct Case {
        uint32_t value;
        EngineStatus status;
        uint32_t position;
    } cases[] = {{20, kDbOk, b}, {25, kDbWildcardNotFound, c}, {31, kDbNotFound, 0}};
    for (const Case& k : cases) {
        uint32_t value = k.value, key = 0;
        RecordBuffer search{0, &value, 4, 0, 0};
        // The position starts at 99, so the expected 0 after a failed search shows that the call
        // itself clears it.
        RecordBuffer found{0, &key, 4, 0, 99};
        EXPECT_EQ(DbFind(handle_, kKatalognummer, &found, &search), k.status) << k.value;
        EXPECT_EQ(found.position, k.position) << k.value;
        if (k.status == kDbWildcardNotFound) {
            EXPECT_EQ(key, 30u);
        }
    }
    uint32_t value = 20;
    RecordBuffer search{0, &value, 4, 0, 0};
    RecordBuffer found{};
    ASSERT_EQ(DbFind(handle_, kKatalognummer, &found, &search), kDbOk);
    // The search also places the key's cursor on the entry for 20, so one step forward must give
    // 30.
    ASSERT_EQ(Step(1), kDbOk);
    EXPECT_EQ(NumberOf(record_), 30u);
}

TEST_F(RecordTest, FindOfTextKeysTakesTheFirstEqualEntry) {
    Insert(3, "Zebra");
    uint32_t first = Insert(1, "Adler");
    Insert(2, "adler");
    // The search text equals both spellings, because this key ignores letter case. The entry of
    // the record inserted earlier, at the lower position, must be the one found.
    char text[9] = "ADLER";
    RecordBuffer search{0, text, 0, 0, 0};
    char key[9] = {};
    RecordBuffer found{0, key, 9, 0, 0};
    ASSERT_EQ(DbFind(handle_, kKennung, &found, &search), kDbOk);
    EXPECT_EQ(found.position, first) << "equal values order by record position";
    EXPECT_STREQ(key, "Adler");
    EXPECT_EQ(found.length, 5);
}

TEST_F(RecordTest, FindRelatedReadsTheNextGreaterRecord) {
    Insert(10, "Zehn");
    Insert(30, "Dreissig");
    RecordBuffer source{};
    ASSERT_EQ(DbAllocBuffer(handle_, 0, &source), kDbOk);
    uint32_t number = 20;
    RecordBuffer value{0, &number, 4, 0, 0};
    ASSERT_EQ(DbPutField(handle_, kKatalognummer, &source, &value), kDbOk);
    // The search value is taken from the field inside the source record, here 20, and the whole
    // matching record is read into the other buffer. No key equals 20, so the record with 30 is
    // returned.
    EXPECT_EQ(DbFindRelated(handle_, kKatalognummer, &record_, &source), kDbWildcardNotFound);
    EXPECT_EQ(KennungOf(record_), "Dreissig");
    // The value buffer still points to this variable, so changing it is enough before the field is
    // stored again.
    number = 10;
    ASSERT_EQ(DbPutField(handle_, kKatalognummer, &source, &value), kDbOk);
    EXPECT_EQ(DbFindRelated(handle_, kKatalognummer, &record_, &source), kDbOk);
    EXPECT_EQ(KennungOf(record_), "Zehn");
    DbFreeBuffer(&source);
}

TEST_F(RecordTest, PhysicalOrderPassesOverDeletedSlots) {
    // The numbers fall while the positions rise, so a walk in key order by mistake would return
    // the records the other way round.
    uint32_t a = Insert(3), b = Insert(2), c = Insert(1);
    RecordBuffer middle{0, nullptr, 0, 0, b};
    ASSERT_EQ(DbDelete(handle_, &middle), kDbOk);
    ASSERT_EQ(DbRewind(handle_, kRecord), kDbOk);
    ASSERT_EQ(Step(1, kRecord), kDbOk);
    EXPECT_EQ(record_.position, a);
    ASSERT_EQ(Step(1, kRecord), kDbOk);
    EXPECT_EQ(record_.position, c);
    EXPECT_EQ(Step(1, kRecord), kDbNotFound);
    ASSERT_EQ(DbRewind(handle_, kRecord), kDbOk);
    ASSERT_EQ(Step(-1, kRecord), kDbOk);
    EXPECT_EQ(record_.position, c);
    ASSERT_EQ(Step(-1, kRecord), kDbOk);
    EXPECT_EQ(record_.position, a);
    EXPECT_EQ(Step(-1, kRecord), kDbNotFound);
    ASSERT_EQ(DbRewind(handle_, kRecord), kDbOk);
    // A step counts live records, not slots: two steps from the start reach the third slot,
    // because the second one is deleted.
    ASSERT_EQ(Step(2, kRecord), kDbOk);
    EXPECT_EQ(record_.position, c);
}

// A dictionary with the options the stamp files leave off.
class OptionsTest : public FilePairTest {
protected:
    // Registers a dictionary with a number, a name and a note, and opens a new pair with it. The
    // fields take 4 + 12 + 20 = 36 bytes and start at offsets 0, 4 and 16. Without the duplicates
    // flag the name key accepts each value once.
    void Open(uint16_t dataFlags, bool uniqueSecondKey) {
        dictionary_ = {
            {1, kTypeDataFile, 0, dataFlags, 0, 0, 0, 0, 0},
            {2, kTypeIndexFile, 0, 0, 0, 0, 0, 0, 0},
            {10, kTypeUInt32, 4, kFlagKey | kFlagDuplicates, 4, 0, 0, 0, 0},
            {11, kTypeText, 12, static_cast<uint16_t>(kFlagKey | (uniqueSecondKey ? 0 : kFlagDuplicates)), 12,
             0, 0, 0, 0},
            {12, kTypeText, 20, 0, 0, 0, 0, 0, 0},
            {},
        };
        ASSERT_EQ(DbRegisterDictionary(dictionary_.data(), 1), 1);
        ASSERT_EQ(OpenCollection("OPT", &handle_), kDbOk);
        ASSERT_EQ(DbAllocBuffer(handle_, 0, &record_), kDbOk);
    }
    void TearDown() override {
        DbFreeBuffer(&record_);
        FilePairTest::TearDown();
    }
    // Writes straight to the field offsets instead of going through DbPutField. strncpy fills
    // short texts with zeros to the full width, and a text of full width gets no terminator.
    void Fill(uint32_t number, const char* name, const char* note = "") {
        std::memset(record_.data, 0, record_.length);
        std::memcpy(record_.data, &number, 4);
        std::strncpy(static_cast<char*>(record_.data) + 4, name, 12);
        std::strncpy(static_cast<char*>(record_.data) + 16, note, 20);
    }
    uint16_t handle_ = 0;
    RecordBuffer record_{};
};

TEST_F(OptionsTest, RefusedUpdateRestoresTheKeysItAlreadyMoved) {
    Open(0, true);
    Fill(1, "eins");
    ASSERT_EQ(DbInsert(handle_, &record_), kDbOk);
    Fill(2, "zwei");
    ASSERT_EQ(DbInsert(handle_, &record_), kDbOk);
    uint32_t second = record_.position;
    // The number key comes first and changes from 2 to 9 without conflict. The name then collides
    // with the first record, at which point the number's change has to be undone.
    Fill(9, "eins");  // the number moves, the name collides
    record_.position = second;
    EXPECT_EQ(DbUpdate(handle_, &record_, nullptr), kDbRejected);
    uint32_t nine = 9;
    RecordBuffer search{0, &nine, 4, 0, 0}, found{};
    EXPECT_EQ(DbFind(handle_, 10, &found, &search), kDbNotFound) << "the new number was taken out again";
    uint32_t two = 2;
    search.data = &two;
    EXPECT_EQ(DbFind(handle_, 10, &found, &search), kDbOk);
    EXPECT_EQ(found.position, second);
    char name[13] = "zwei";
    RecordBuffer byName{0, name, 0, 0, 0};
    EXPECT_EQ(DbFind(handle_, 11, &found, &byName), kDbOk) << "the old name is entered again";
    record_.position = second;
    ASSERT_EQ(DbReadAt(handle_, &record_), kDbOk);
    // The refused update must leave the stored record alone as well as its keys.
    EXPECT_STREQ(static_cast<char*>(record_.data) + 4, "zwei");

    Fill(3, "zwei");
    EXPECT_EQ(DbInsert(handle_, &record_), kDbRejected) << "a refused insert writes nothing";
    RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
    ASSERT_EQ(DbReadAt(handle_, &count), kDbOk);
    EXPECT_EQ(count.position, 2u);
    // Two slots of 6 + 36 = 42 bytes after the 512 of the header. The refused insert has not
    // extended the file.
    EXPECT_EQ(ControlBlockOf(handle_)->endOfData(), 512u + 2 * 42);
}

TEST_F(OptionsTest, CheckValuesCatchDamagedRecords) {
    Open(kFileCheckValue, false);
    Fill(7, "abc");
    ASSERT_EQ(DbInsert(handle_, &record_), kDbOk);
    uint32_t position = record_.position;
    ASSERT_EQ(DbClose(handle_), kDbOk);
    auto bytes = ReadFileBytes(dataPath_);
    EXPECT_NE(Le16(bytes, position), 0) << "the check value is stored";
    // Offset 6 skips the bytes in front of the record, and 20 lies within the note, which starts
    // at 16. The note is no key, so the flipped bit can be noticed through the check value alone.
    bytes[position + 6 + 20] ^= 0x01;
    WriteFileBytes(dataPath_, bytes);
    ASSERT_EQ(OpenCollection("OPT", &handle_), kDbOk);
    record_.position = position;
    EXPECT_EQ(DbReadAt(handle_, &record_), kDbCheckValueError);
}

// A cipher that refuses to encipher: the record must not be stored plain.
EngineStatus RefusingCipher(uint8_t*, const uint8_t*, size_t, uint32_t, int direction) {
    // Direction 1 is the enciphering one. The other direction reports success without touching the
    // bytes, so a failure can come from storing but not from reading.
    return direction == 1 ? kDbRejected : kDbOk;
}

TEST_F(OptionsTest, ARecordTheCipherRefusesIsNotStored) {
    Open(kFileEnciphered, false);
    DbSettings().cipher = RefusingCipher;
    Fill(7, "geheim");
    EXPECT_EQ(DbInsert(handle_, &record_), kDbRejected);
    // The cipher is a setting outside the fixture, so it is taken out again right after the call
    // that needs it.
    DbSettings().cipher = nullptr;
    RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
    ASSERT_EQ(DbReadAt(handle_, &count), kDbOk);
    EXPECT_EQ(count.position, 0u);
    RecordBuffer found{};
    uint32_t seven = 7;
    RecordBuffer key{0, &seven, 4, 0, 0};
    EXPECT_EQ(DbFind(handle_, 10, &found, &key), kDbNotFound) << "nor keyed";
}

TEST_F(OptionsTest, EncipheredRecordsReadBackPlain) {
    Open(kFileEnciphered | kFileCheckValue, false);
    Fill(7, "geheim", "nur fuer mich");
    // A copy of the 36 plain bytes, needed because the buffer itself is passed to the insert and
    // could be changed by it.
    std::vector<uint8_t> plain(static_cast<uint8_t*>(record_.data), static_cast<uint8_t*>(record_.data) + 36);
    ASSERT_EQ(DbInsert(handle_, &record_), kDbOk);
    EXPECT_EQ(
        std::vector<uint8_t>(static_cast<uint8_t*>(record_.data), static_cast<uint8_t*>(record_.data) + 36),
        plain)
        << "the caller's bytes stay plain";
    uint32_t position = record_.position;
    ASSERT_EQ(DbClose(handle_), kDbOk);
    auto bytes = ReadFileBytes(dataPath_);
    // The stored record covers bytes 6 to 41 of the slot, so the 6 bytes in front of it are left
    // out of the comparison.
    EXPECT_NE(std::vector<uint8_t>(bytes.begin() + position + 6, bytes.begin() + position + 42), plain);
    ASSERT_EQ(OpenCollection("OPT", &handle_), kDbOk);
    // Cleared so that the plain bytes still lying in the buffer cannot be mistaken for a
    // successful read.
    std::memset(record_.data, 0, 36);
    record_.position = position;
    ASSERT_EQ(DbReadAt(handle_, &record_), kDbOk);
    EXPECT_EQ(
        std::vector<uint8_t>(static_cast<uint8_t*>(record_.data), static_cast<uint8_t*>(record_.data) + 36),
        plain);
    uint32_t seven = 7;
    RecordBuffer search{0, &seven, 4, 0, 0}, found{};
    EXPECT_EQ(DbFind(handle_, 10, &found, &search), kDbOk) << "keys are built from the plain bytes";
}

TEST_F(OptionsTest, VariableLengthFilesReuseFreedSpaceOfTheSameLength) {
    Open(kFileVariableLength, false);
    // Storing the last field sets the record length: its offset 16 plus the length of the text, so
    // a note of four characters gives 20 bytes.
    auto insert = [&](uint32_t number, const char* note) {
        Fill(number, "v", note);
        RecordBuffer value{0, const_cast<char*>(note), 0, 0, 0};
        EXPECT_EQ(DbPutField(handle_, 12, &record_, &value), kDbOk);
        EXPECT_EQ(record_.length, 16 + std::strlen(note)) << "the record ends with its last field";
        EXPECT_EQ(DbInsert(handle_, &record_), kDbOk);
        return record_.position;
    };
    uint32_t a = insert(1, "kurz");
    uint32_t b = insert(2, "etwas laenger");
    insert(3, "x");
    // In a file of variable length, 8 bytes stand in front of each record instead of 6. The first
    // record has 16 + 4 = 20 bytes, so the second starts 28 bytes after it.
    EXPECT_EQ(b, a + 8 + 20);
    RecordBuffer victim{0, nullptr, 0, 0, a};
    ASSERT_EQ(DbDelete(handle_, &victim), kDbOk);
    // This note has 12 characters and makes a record of 28 bytes, while the freed slot held 20.
    // The next one has 4 characters again and fits exactly.
    EXPECT_NE(insert(4, "lang genug!!"), a) << "another length does not fit";
    EXPECT_EQ(insert(5, "rund"), a) << "the freed slot of the same length is taken";
    // Reset so that the length checked below must come from the read: 16 + 13 = 29.
    record_.length = 0;
    record_.position = b;
    ASSERT_EQ(DbReadAt(handle_, &record_), kDbOk);
    EXPECT_EQ(record_.length, 29);
    EXPECT_STREQ(static_cast<char*>(record_.data) + 16, "etwas laenger");
}

TEST_F(OptionsTest, AFileStoredInSharedModeRefusesEveryOperation) {
    Open(kFileShared, false);
    Fill(1, "x");
    EXPECT_EQ(DbInsert(handle_, &record_), kDbLockedByOther);
    RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
    EXPECT_EQ(DbReadAt(handle_, &count), kDbOk) << "the count comes from the header image";
    // Reading a record needs the file itself and is refused, unlike the count above, even though
    // both go through the same call.
    record_.position = 512;
    EXPECT_EQ(DbReadAt(handle_, &record_), kDbLockedByOther);
    EXPECT_EQ(DbStep(handle_, 10, &record_, 1), kDbLockedByOther);
    RecordBuffer info{};
    EXPECT_EQ(DbReadInfo(handle_, &info, 4), kDbLockedByOther);
    EXPECT_EQ(DbClose(handle_), kDbOk) << "closing still works";
    handle_ = 0;
}

TEST_F(OptionsTest, OpenerMayMaskSharedModeOff) {
    Open(kFileShared, false);
    ASSERT_EQ(DbClose(handle_), kDbOk);
    // The buffer was allocated under the first open, and allocating again below would lose its
    // memory if it were not freed here.
    DbFreeBuffer(&record_);
    OpenRequest request{};
    request.modeMask = kFileShared;  // the bit under the mask, with the value 0
    ASSERT_EQ(OpenCollection("OPT", &handle_, &request), kDbOk);
    ASSERT_EQ(DbAllocBuffer(handle_, 0, &record_), kDbOk);
    Fill(1, "x");
    EXPECT_EQ(DbInsert(handle_, &record_), kDbOk);
}

}  // namespace
