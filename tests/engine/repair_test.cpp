// The read-only open of a pair and the repair of a pair left behind by a
// program that ended without closing it.
#include <functional>
#include <string>

#include "engine/repair.h"
#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

constexpr uint16_t kReadOnly = kFileReadOnly | kOpenMustExist;
const std::string kOwner(214, 'W');

class RepairTest : public CollectionTest {
protected:
    // A closed pair of `count` records numbered 1..count, with owner data.
    void MakePair(int count) {
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1'), &positions_[i]), kDbOk);
        std::string owner = kOwner;
        RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
        ASSERT_EQ(DbWriteInfo(handle, &info, 4), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
    }

    EngineStatus OpenReadOnly(uint16_t* handle, uint16_t extra = 0) {
        OpenRequest request{};
        request.modeMask = request.modeValues = static_cast<uint16_t>(kReadOnly | extra);
        return OpenCollection("SAMMLUNG", handle, &request);
    }

    // Runs `work` on the open pair, then leaves the files as a killed
    // program would: copied while still open.
    void CrashAfter(const std::function<void(uint16_t)>& work) {
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
        work(handle);
        const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
        ASSERT_EQ(DbClose(handle), kDbOk);
        WriteFileBytes(dataPath_, data);
        WriteFileBytes(indexPath_, index);
    }

    RecordSet RepairAndRead(RepairSummary& summary) {
        EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary), kDbOk);
        uint16_t handle = 0;
        EXPECT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk) << "the repaired pair must open normally";
        IntegrityReport report = CheckPair(handle);
        EXPECT_TRUE(report.empty()) << report.front();
        RecordSet records = RecordsOf(handle);
        std::string owner(214, '\0');
        RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
        EXPECT_EQ(DbReadInfo(handle, &info, 4), kDbOk);
        EXPECT_EQ(owner, kOwner) << "the owner data is kept";
        DbClose(handle);
        return records;
    }

    static RecordSet Numbers(int from, int to) {
        RecordSet records;
        for (int i = from; i <= to; ++i) records.insert(StampRecord(i, "K", '1'));
        return records;
    }

    uint32_t positions_[64] = {};
};

TEST_F(RepairTest, ReadOnlyOpenReadsButNeverWrites) {
    MakePair(5);
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_), index = ReadFileBytes(indexPath_);
    uint16_t handle = 0;
    ASSERT_EQ(OpenReadOnly(&handle), kDbOk);
    EXPECT_EQ(RecordsOf(handle), Numbers(1, 5));
    EXPECT_TRUE(CheckPair(handle).empty());
    EXPECT_EQ(InsertStamp(handle, StampRecord(9, "X", '2')), kDbIoError);
    RecordBuffer doomed{0, nullptr, 0, 0, positions_[2]};
    EXPECT_EQ(DbDelete(handle, &doomed), kDbIoError);
    std::string owner = kOwner;
    RecordBuffer info{0, owner.data(), static_cast<uint16_t>(owner.size()), 0, 0};
    EXPECT_EQ(DbWriteInfo(handle, &info, 4), kDbIoError);
    EXPECT_EQ(ReadFileBytes(dataPath_), data) << "no open mark";
    ASSERT_EQ(DbClose(handle), kDbOk);
    EXPECT_EQ(ReadFileBytes(dataPath_), data) << "nothing written at close";
    EXPECT_EQ(ReadFileBytes(indexPath_), index);
}

TEST_F(RepairTest, ReadOnlyOpenCreatesNoMissingFile) {
    uint16_t handle = 0;
    EXPECT_EQ(OpenReadOnly(&handle), kDbNotFound);
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(std::filesystem::exists(dataPath_));
    EXPECT_FALSE(std::filesystem::exists(indexPath_));
}

TEST_F(RepairTest, ReadersShareAndKeepWritersOut) {
    MakePair(3);
    uint16_t writer = 0, reader = 0, second = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &writer), kDbOk);
    EXPECT_EQ(OpenReadOnly(&reader), kSysFileInUse) << "a collection open in the program is in use";
    ASSERT_EQ(DbClose(writer), kDbOk);
    ASSERT_EQ(OpenReadOnly(&reader), kDbOk);
    EXPECT_EQ(OpenReadOnly(&second), kDbOk) << "readers share";
    EXPECT_EQ(OpenCollection("SAMMLUNG", &writer), kSysFileInUse) << "a reader keeps the program out";
    DbClose(second);
    DbClose(reader);
}

TEST_F(RepairTest, ReadOnlyOpenOfAMarkedFileNeedsTheAcceptOption) {
    MakePair(3);
    CrashAfter([](uint16_t) {});
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    uint16_t handle = 0;
    EXPECT_EQ(OpenReadOnly(&handle), kDbCheckValueError);
    EXPECT_EQ(handle, 0);
    OpenRequest request{};
    request.modeMask = request.modeValues = kReadOnly | kOpenAcceptMarked;
    EXPECT_EQ(OpenCollection("SAMMLUNG", &handle, &request), kDbCheckValueError);
    EXPECT_EQ(request.dataStatus, kDbCheckValueError);
    ASSERT_NE(handle, 0);
    DbClose(handle);
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
}

TEST_F(RepairTest, RecordsBehindAStaleEndOfDataAreTakenIn) {
    MakePair(4);
    CrashAfter([&](uint16_t handle) {
        for (int i = 5; i <= 40; ++i)
            ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1'), &positions_[i]), kDbOk);
        RecordBuffer doomed{0, nullptr, 0, 0, positions_[20]};
        ASSERT_EQ(DbDelete(handle, &doomed), kDbOk);
    });
    RepairSummary summary;
    RecordSet expected = Numbers(1, 40);
    expected.erase(expected.find(StampRecord(20, "K", '1')));
    EXPECT_EQ(RepairAndRead(summary), expected);
    EXPECT_EQ(summary.survey.recordsBeyondEnd, 35u);
    EXPECT_EQ(summary.survey.freeSlots.size(), 1u);
}

// A record cut off the end of the data area stays in the file as spare
// space; it must not come back.
struct Deletion {
    const char* name;
    std::function<void(uint16_t, const uint32_t*)> run;
    int first, last;  // the records that stay
};

void PrintTo(const Deletion& d, std::ostream* out) { *out << d.name; }

class DeletedRecords : public RepairTest, public ::testing::WithParamInterface<Deletion> {};

const Deletion kDeletions[] = {
    {"LastSlot",
     [](uint16_t handle, const uint32_t* positions) {
         RecordBuffer doomed{0, nullptr, 0, 0, positions[12]};
         ASSERT_EQ(DbDelete(handle, &doomed), kDbOk);
     },
     1, 11},
    {"LastSlotsOneByOne",
     [](uint16_t handle, const uint32_t* positions) {
         for (int i = 12; i > 6; --i) {
             RecordBuffer doomed{0, nullptr, 0, 0, positions[i]};
             ASSERT_EQ(DbDelete(handle, &doomed), kDbOk);
         }
     },
     1, 6},
    {"AllAtOnce",
     [](uint16_t handle, const uint32_t*) {
         RecordBuffer all{0, nullptr, 0, 0, kAllRecords};
         ASSERT_EQ(DbDelete(handle, &all), kDbOk);
     },
     1, 0},
};

TEST_P(DeletedRecords, DoNotComeBack) {
    MakePair(12);
    CrashAfter([&](uint16_t handle) { GetParam().run(handle, positions_); });
    RepairSummary summary;
    EXPECT_EQ(RepairAndRead(summary), Numbers(GetParam().first, GetParam().last));
}

INSTANTIATE_TEST_SUITE_P(Repair, DeletedRecords, ::testing::ValuesIn(kDeletions),
                         [](const ::testing::TestParamInfo<Deletion>& info) { return info.param.name; });

TEST_F(RepairTest, AMissingIndexIsBuilt) {
    MakePair(8);
    std::filesystem::remove(indexPath_);
    RepairSummary summary;
    EXPECT_EQ(RepairAndRead(summary), Numbers(1, 8));
}

TEST_F(RepairTest, AnUnreadableSlotBecomesFreeAndIsCounted) {
    MakePair(6);
    std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    data[positions_[3] + 4] = 0x13;  // status byte
    WriteFileBytes(dataPath_, data);
    RepairSummary summary;
    RecordSet expected = Numbers(1, 6);
    expected.erase(expected.find(StampRecord(3, "K", '1')));
    EXPECT_EQ(RepairAndRead(summary), expected);
    EXPECT_EQ(summary.survey.damagedSlots, 1u);
}

TEST_F(RepairTest, ACollectionInUseIsLeftAlone) {
    MakePair(3);
    uint16_t handle = 0;
    ASSERT_EQ(OpenCollection("SAMMLUNG", &handle), kDbOk);
    const std::vector<uint8_t> data = ReadFileBytes(dataPath_);
    RepairSummary summary;
    EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary), kSysFileInUse);
    EXPECT_EQ(ReadFileBytes(dataPath_), data);
    DbClose(handle);
}

TEST_F(RepairTest, AFileThatIsNoCollectionIsRefused) {
    MakePair(3);
    WriteFileBytes(dataPath_, std::vector<uint8_t>(2048, 0x41));
    RepairSummary summary;
    EXPECT_EQ(RepairPair(dataPath_.c_str(), indexPath_.c_str(), summary), kDbWrongFormat);
    EXPECT_EQ(ReadFileBytes(dataPath_), std::vector<uint8_t>(2048, 0x41));
}

}  // namespace
}  // namespace enginetest
