// The public check and repair of a pair (engine/db_check.h), as a check or
// repair tool uses them; the checks and the repair themselves are tested
// in depth through their internal headers.
#include <string>

#include "engine/db_check.h"
#include "tests/engine/robust_support.h"

namespace enginetest {
namespace {

constexpr uint16_t kReadOnly = kFileReadOnly | kOpenAcceptMarked | kOpenMustExist;
// Byte position of the 32-bit record count in the data file.
constexpr size_t kRecordCountOffset = 48;

class DbCheckTest : public FilePairTest {
protected:
    // A closed pair of `count` records.
    void MakePair(int count) {
        // The pair is closed at the end so that its bytes can be changed on disk and it can be
        // opened again.
        uint16_t handle = 0;
        ASSERT_EQ(OpenCollection("PRUEFUNG", &handle), kDbOk);
        for (int i = 1; i <= count; ++i) ASSERT_EQ(InsertStamp(handle, StampRecord(i, "K", '1')), kDbOk);
        ASSERT_EQ(DbClose(handle), kDbOk);
    }

    // Checks the pair opened read-only; the status of DbCheckPair.
    EngineStatus Check(PairCheck& check) {
        OpenRequest request{};
        request.modeMask = request.modeValues = kReadOnly;
        uint16_t handle = 0;
        // EXPECT_ is needed here, because ASSERT_ returns without a value and this helper must
        // return a status.
        EXPECT_EQ(OpenCollection("PRUEFUNG", &handle, &request), kDbOk);
        const EngineStatus status = DbCheckPair(handle, &check);
        DbClose(handle);
        return status;
    }

    // Overwrites bytes 48 to 51 of the data file and leaves the index file alone. The pair must be
    // closed and the file must hold at least 52 bytes.
    void SetStoredRecordCount(uint32_t count) {
        std::vector<uint8_t> data = ReadFileBytes(dataPath_);
        Store32(data.data() + kRecordCountOffset, count);
        WriteFileBytes(dataPath_, data);
    }
};

TEST_F(DbCheckTest, ASoundPairPassesEveryCheck) {
    MakePair(3);
    PairCheck check;
    ASSERT_EQ(Check(check), kDbOk);
    EXPECT_TRUE(check.Sound());
    // front() is evaluated only if the expectation fails, which is when an element exists.
    EXPECT_TRUE(check.details.empty()) << check.details.front();
    EXPECT_EQ(check.survey.records.size(), 3u);
    EXPECT_EQ(check.access.records, 3u);
    // Preset to a nonzero value, so the 0 expected below has to come from the call.
    unsigned differing = 99;
    EXPECT_EQ(DbCompareDataHeader(dataPath_.c_str(), indexPath_.c_str(), 1, &differing), kDbOk);
    EXPECT_EQ(differing, 0u);
}

TEST_F(DbCheckTest, AWrongRecordCountIsFoundAndRepaired) {
    MakePair(3);
    SetStoredRecordCount(5);
    PairCheck check;
    // kDbOk means only that the check ran; the wrong count, 5 for 3 stored records, shows in the
    // result instead.
    ASSERT_EQ(Check(check), kDbOk);
    EXPECT_FALSE(check.dataFileSound);
    EXPECT_FALSE(check.Sound());
    EXPECT_FALSE(check.details.empty());

    RepairSummary summary;
    // A leftover value, to show that the repair clears the name when it set no file aside.
    summary.sideFile = "stale";
    ASSERT_EQ(DbRepairPair(dataPath_.c_str(), indexPath_.c_str(), 1, &summary), kDbOk);
    EXPECT_EQ(summary.survey.records.size(), 3u);
    EXPECT_TRUE(summary.sideFile.empty()) << "nothing was set aside";
    // The object still holds the first findings, so this also needs DbCheckPair to start its
    // result afresh.
    ASSERT_EQ(Check(check), kDbOk);
    EXPECT_TRUE(check.Sound()) << check.details.front();
}

TEST_F(DbCheckTest, MissingArgumentsAndFilesAreReported) {
    MakePair(1);
    PairCheck check;
    EXPECT_EQ(DbCheckPair(0, &check), kDbIllegalParameter);
    unsigned differing = 0;
    EXPECT_EQ(DbCompareDataHeader(dataPath_.c_str(), indexPath_.c_str(), 1, nullptr), kDbIllegalParameter);
    EXPECT_EQ(DbCompareDataHeader(nullptr, indexPath_.c_str(), 1, &differing), kDbIllegalParameter);
    EXPECT_EQ(DbRepairPair(dataPath_.c_str(), indexPath_.c_str(), 1, nullptr), kDbIllegalParameter);
    const std::string missing = dir_.File("FEHLT.ZBK");
    EXPECT_EQ(DbCompareDataHeader(missing.c_str(), indexPath_.c_str(), 1, &differing), kDbNotFound);
    RepairSummary summary;
    EXPECT_EQ(DbRepairPair(missing.c_str(), indexPath_.c_str(), 1, &summary), kDbNotFound);
}

TEST_F(DbCheckTest, NumberedNamesSkipEveryNumberInUse) {
    const std::string base = dir_.File("X.bak");
    EXPECT_EQ(DbFirstUnusedNumber({base}), 1u);
    EXPECT_EQ(DbNumberedName(base, 1), base);
    WriteFileBytes(base, {1});
    WriteFileBytes(dir_.File("Y.bak2"), {1});
    // X.bak takes number 1 and Y.bak2 number 2, so 3 is the first number free for both bases,
    // although X.bak2 and Y.bak do not exist.
    EXPECT_EQ(DbFirstUnusedNumber({base, dir_.File("Y.bak")}), 3u) << "a number either base has used";
    EXPECT_EQ(DbNumberedName(base, 3), base + "3");
}

}  // namespace
}  // namespace enginetest
