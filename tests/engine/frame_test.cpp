#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/controlblock.h"
#include "engine/frame/frame.h"
#include "engine/frame/handles.h"
#include "engine/frame/request.h"
#include "engine/host/memory.h"
#include "tests/engine/test_support.h"

namespace {

using enginetest::EngineTest;

// The effective values are what DbInit makes of the settings, and rows that expect a refusal leave
// them 0 because they are not read. Nine buffers are raised to ten in the engine's own memory but
// refused with a caller's area, where a tenth buffer would take 512 bytes more than the stated
// count covers.
struct SettingsCase {
    const char* name;
    uint16_t bufferCount;
    bool callerArea;
    uint16_t handleTableSize;
    uint16_t growthUnit;
    EngineStatus expected;
    uint16_t effectiveBuffers;
    uint16_t effectiveHandles;
    uint16_t effectiveGrowth;
};

class SettingsRules : public ::testing::TestWithParam<SettingsCase> {
protected:
    // Resetting the settings also drops the pointer to the test's local vector, which no longer
    // exists by now.
    void TearDown() override {
        DbShutdown();
        DbSettings() = EngineSettings{};
    }
};

TEST_P(SettingsRules, InitAppliesTheRuleOfEachSetting) {
    const SettingsCase& c = GetParam();
    // Large enough for 127 buffers of 512 bytes, the highest count accepted. The 0xAA pattern
    // makes the clearing visible: with 20 buffers the last byte checked below is number 10239.
    std::vector<uint8_t> area(128 * 512, 0xAA);
    // An engine left running by an earlier test must stop first, so that DbInit starts afresh with
    // the settings made here.
    DbShutdown();
    EngineSettings& s = DbSettings();
    s = EngineSettings{};
    s.bufferCount = c.bufferCount;
    s.handleTableSize = c.handleTableSize;
    s.growthUnit = c.growthUnit;
    s.callerBufferArea = c.callerArea ? area.data() : nullptr;
    ASSERT_EQ(DbInit(), c.expected);
    // After a refusal the engine must be left stopped, and there is no engine state to compare.
    if (c.expected != kDbOk) {
        EXPECT_FALSE(EngineInitialised());
        return;
    }
    // The corrected count is written back to the settings, so 9 reads as 10 afterwards. lastBuffer
    // is an index from 0 and therefore one less.
    EXPECT_EQ(s.bufferCount, c.effectiveBuffers);
    EXPECT_EQ(g_engine.lastBuffer, c.effectiveBuffers - 1);
    EXPECT_EQ(g_engine.slotCount, c.effectiveHandles);
    EXPECT_EQ(s.growthUnit, c.effectiveGrowth);
    if (c.callerArea) {
        EXPECT_EQ(g_engine.bufferArea, area.data());
        EXPECT_EQ(g_engine.bufferAreaHandle, 0);
        EXPECT_EQ(area[c.effectiveBuffers * 512 - 1], 0) << "the caller's area is cleared";
    }
    // One free run of all page buffers after the scratch buffer.
    EXPECT_EQ(g_engine.freeRunHead, 1);
    EXPECT_EQ(g_engine.freeRunTail, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Frame, SettingsRules,
    ::testing::Values(SettingsCase{"Defaults", 16384, false, 6, 2, kDbOk, 16384, 6, 2},
                      SettingsCase{"NineBuffersRaisedToTen", 9, false, 6, 2, kDbOk, 10, 6, 2},
                      SettingsCase{"NineBuffersWithCallerArea", 9, true, 6, 2, kDbIllegalParameter, 0, 0, 0},
                      SettingsCase{"CallerAreaUsed", 20, true, 6, 2, kDbOk, 20, 6, 2},
                      SettingsCase{"MostBuffers", 65535, false, 6, 2, kDbOk, 65535, 6, 2},
                      SettingsCase{"MostHandles", 32, false, 255, 2, kDbOk, 32, 255, 2},
                      SettingsCase{"TooManyHandles", 32, false, 256, 2, kDbIllegalParameter, 0, 0, 0},
                      SettingsCase{"OneHandleRaisedToTwo", 32, false, 1, 2, kDbOk, 32, 2, 2},
                      SettingsCase{"GrowthUnitZeroRaisedToOne", 32, false, 6, 0, kDbOk, 32, 6, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(EngineTest, ShutdownTwiceDoesNothingTheSecondTime) {
    EXPECT_EQ(DbShutdown(), kDbOk);
    EXPECT_FALSE(EngineInitialised());
    EXPECT_EQ(DbShutdown(), kDbOk);
}

TEST_F(EngineTest, ShutdownReleasesEveryBlock) {
    size_t before = MemLiveBlocks();
    uint16_t h;
    // Gives the engine something beyond its start-up blocks. If shutdown left it behind, the count
    // after the new DbInit would be higher than the one taken at the start.
    ASSERT_EQ(AllocateHandle(4, &h), kDbOk);
    DbShutdown();
    EXPECT_LT(MemLiveBlocks(), before);
    ASSERT_EQ(DbInit(), kDbOk);
    EXPECT_EQ(MemLiveBlocks(), before);
}

// Uses no fixture, so it stops the engine and restores the defaults itself, and stops it again at
// the end.
TEST(FrameStart, AnOperationBeforeInitStartsTheEngine) {
    DbShutdown();
    DbSettings() = EngineSettings{};
    ASSERT_FALSE(EngineInitialised());
    RequestBlock request;
    request.dataHandle = 1;
    // The refusal is expected, since a freshly started engine has no file under handle 1. What
    // matters is that the call started the engine on its way there.
    EXPECT_EQ(ValidateRequest(request, kNeedData), kDbIllegalParameter);
    EXPECT_TRUE(EngineInitialised());
    DbShutdown();
}

TEST_F(EngineTest, HandleTableGrowsByFourAndReusesTheLowestFreedHandle) {
    std::vector<uint16_t> handles;
    for (int i = 0; i < 8; ++i) {
        uint16_t h;
        ASSERT_EQ(AllocateHandle(4, &h), kDbOk);
        handles.push_back(h);
    }
    EXPECT_EQ(handles, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A table of 6 slots is full at the seventh handle, and one step of 4 makes 10, which also
    // holds the eighth.
    EXPECT_EQ(g_engine.slotCount, 10);
    uint16_t freed = 3;
    // Takes the address of the handle and sets the variable to 0, so the caller keeps no stale
    // number.
    ReleaseHandle(&freed);
    EXPECT_EQ(freed, 0);
    uint16_t again;
    ASSERT_EQ(AllocateHandle(4, &again), kDbOk);
    EXPECT_EQ(again, 3);
    uint16_t next;
    // With 3 taken again, 1 to 8 are all in use and 9 is the lowest free slot.
    ASSERT_EQ(AllocateHandle(4, &next), kDbOk);
    EXPECT_EQ(next, 9);
}

// Hand-made control blocks: a pair (data 1, index 2), a lone data file (3),
// a lone index (4) and a read-only data file (5).
class ValidatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The handles must come out as 1 to 5, because MakeFile and the case table name them by
        // number. Handle 6 stays unallocated for the FreeSlot row.
        for (int i = 0; i < 5; ++i) {
            uint16_t h;
            ASSERT_EQ(AllocateHandle(4, &h), kDbOk);
        }
        // Partners name each other, which lets either handle lead to both files. Id 262 sits at
        // entry 3 in data and index files alike.
        MakeFile(1, false, 2, {259, 0, 261, 262});
        MakeFile(2, true, 1, {0x7001, 0x7002, 261, 262});
        MakeFile(3, false, 0, {259, 0, 261, 262});
        MakeFile(4, true, 0, {0x7001, 0x7002, 261, 262});
        MakeFile(5, false, 0, {259, 0, 261, 262});
        // Has to follow MakeFile, which assigns the whole mode and would erase the flag.
        ControlBlockOf(5)->mode |= kFileReadOnly;
    }

    void MakeFile(uint16_t h, bool index, uint16_t partner, std::vector<uint16_t> ids) {
        FileControlBlock* fcb = ControlBlockOf(h);
        fcb->mode = index ? kFileIndex : 0;
        fcb->partner = partner;
        for (size_t i = 0; i < ids.size(); ++i) fcb->entries()[i].id = ids[i];
        if (index) {
            fcb->Set16(hdr::kUnitSize, 512);
            // The key lookup hands out pointers into these cursors, so index files need them. A
            // failing ASSERT leaves just this helper, and SetUp would go on.
            ASSERT_EQ(AllocKeyCursors(h), kDbOk);
        }
    }
};

// The resolved handles are those left in the request, on failure as well: lone index 4 passed as
// data is moved to the index side, giving 0 and 4 together with kDbIllegalParameter.
struct ValidateCase {
    const char* name;
    uint16_t dataHandle, indexHandle;
    unsigned flags;
    uint16_t keyId, fieldId;
    EngineStatus expected;
    uint16_t resolvedData, resolvedIndex;
};

// ValidatorTest also serves plain TEST_F tests, so the parameter is mixed in here and not in the
// base.
class ValidateCases : public ValidatorTest, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(ValidateCases, ResolvesHandlesAndIds) {
    const ValidateCase& c = GetParam();
    RequestBlock r;
    r.dataHandle = c.dataHandle;
    r.indexHandle = c.indexHandle;
    r.keyId = c.keyId;
    r.fieldId = c.fieldId;
    EXPECT_EQ(ValidateRequest(r, c.flags), c.expected);
    EXPECT_EQ(r.dataHandle, c.resolvedData);
    EXPECT_EQ(r.indexHandle, c.resolvedIndex);
    if (c.expected == kDbOk) {
        // A side without a file must have a null block pointer, as the index side of lone data
        // file 3 does. The pointers are compared only after success.
        EXPECT_EQ(r.data, c.resolvedData ? ControlBlockOf(c.resolvedData) : nullptr);
        EXPECT_EQ(r.index, c.resolvedIndex ? ControlBlockOf(c.resolvedIndex) : nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frame, ValidateCases,
    ::testing::Values(
        ValidateCase{"DataOfPair", 1, 0, kNeedData, 0, 0, kDbOk, 1, 2},
        ValidateCase{"IndexOfPairAsData", 2, 0, kNeedData, 0, 0, kDbOk, 1, 2},
        ValidateCase{"LoneDataFile", 3, 0, kNeedData, 0, 0, kDbOk, 3, 0},
        ValidateCase{"LoneIndexAsData", 4, 0, kNeedData, 0, 0, kDbIllegalParameter, 0, 4},
        ValidateCase{"LoneIndex", 0, 4, kNeedIndex, 0, 0, kDbOk, 0, 4},
        ValidateCase{"DataOfPairAsIndex", 0, 1, kNeedIndex, 0, 0, kDbOk, 1, 2},
        ValidateCase{"IndexOfPair", 0, 2, kNeedIndex, 0, 0, kDbOk, 1, 2},
        ValidateCase{"LoneDataAsIndex", 0, 3, kNeedIndex, 0, 0, kDbIllegalParameter, 3, 0},
        ValidateCase{"HandleZero", 0, 0, kNeedData, 0, 0, kDbIllegalParameter, 0, 0},
        ValidateCase{"HandleAboveTable", 200, 0, kNeedData, 0, 0, kDbIllegalParameter, 200, 0},
        ValidateCase{"FreeSlot", 6, 0, kNeedData, 0, 0, kDbIllegalParameter, 6, 0},
        ValidateCase{"WriteToReadOnly", 5, 0, kNeedData | kWriteAccess, 0, 0, kDbIoError, 5, 0},
        ValidateCase{"ReadOfReadOnly", 5, 0, kNeedData, 0, 0, kDbOk, 5, 0},
        ValidateCase{"KnownKey", 0, 1, kNeedIndex | kKeyLookup, 262, 0, kDbOk, 1, 2},
        ValidateCase{"UnknownKey", 0, 1, kNeedIndex | kKeyLookup, 999, 0, kDbIllegalParameter, 1, 2},
        ValidateCase{"KeyWithoutIndex", 3, 0, kNeedData | kKeyLookup, 261, 0, kDbIllegalParameter, 3, 0},
        ValidateCase{"KnownField", 2, 0, kNeedData | kFieldLookup, 0, 262, kDbOk, 1, 2},
        ValidateCase{"UnknownField", 1, 0, kNeedData | kFieldLookup, 0, 999, kDbIllegalParameter, 1, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(ValidatorTest, KeyLookupPointsAtTheKeysEntryAndCursor) {
    RequestBlock r;
    // Handle 1 is the data file of the pair; the request must still end up at index file 2. Key
    // 262 is entry 3 there, and the same number selects its cursor.
    r.indexHandle = 1;
    r.keyId = 262;
    ASSERT_EQ(ValidateRequest(r, kNeedIndex | kKeyLookup), kDbOk);
    EXPECT_EQ(r.keyIndex, 3);
    EXPECT_EQ(r.keyEntry, &ControlBlockOf(2)->entries()[3]);
    EXPECT_EQ(r.cursor, &ControlBlockOf(2)->keyCursors[3]);
}

TEST_F(ValidatorTest, FieldIdZeroMeansTheDataFileEntry) {
    RequestBlock r;
    r.dataHandle = 3;
    ASSERT_EQ(ValidateRequest(r, kNeedData | kFieldLookup), kDbOk);
    // The zero is replaced in the request by the id found at entry 0, so later steps see 259 and
    // not the shorthand.
    EXPECT_EQ(r.fieldId, 259);
    EXPECT_EQ(r.fieldIndex, 0);
    EXPECT_EQ(r.fieldEntry, &ControlBlockOf(3)->entries()[0]);
}

}  // namespace
