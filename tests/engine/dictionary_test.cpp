/*
 * Tests how dictionaries, tables of entries ended by an empty one, are registered under an id,
 * searched and laid out into record offsets and index node sizes. LayOutDictionary is called
 * directly on good and broken tables, and the broken ones are also registered and opened through
 * DbOpenPair, which must refuse them before a file appears. The registry and the engine settings
 * are shared by the whole process, so the test that changes the settings shuts the engine down and
 * puts the defaults back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/dictionary.h"
#include "tests/engine/test_support.h"

namespace {

using enginetest::EngineTest;
using enginetest::FilePairTest;
using enginetest::FreshStampDictionary;

TEST(Registry, FindsInAnyRegistrationOrderAndReplaces) {
    DictEntry a[1] = {}, b[1] = {}, c[1] = {}, d[1] = {};
    ASSERT_EQ(DbRegisterDictionary(a, 5), 1);
    ASSERT_EQ(DbRegisterDictionary(b, 1), 1);
    ASSERT_EQ(DbRegisterDictionary(c, 3), 1);
    // The registry hands back the registered table's own address, so comparing pointers tells
    // which registration counts.
    EXPECT_EQ(DbFindDictionary(1), b);
    EXPECT_EQ(DbFindDictionary(3), c);
    EXPECT_EQ(DbFindDictionary(5), a);
    EXPECT_EQ(DbFindDictionary(4), nullptr);
    ASSERT_EQ(DbRegisterDictionary(d, 1), 1);
    EXPECT_EQ(DbFindDictionary(1), d);
    EXPECT_EQ(RegistryFind(kClassDictionary + 1, 1), nullptr) << "another class is another name space";
}

TEST(Registry, HoldsAtMost127Entries) {
    // One table can stand under every id, because only the ids take up places in the registry.
    static DictEntry entry[1] = {};
    for (uint16_t id = 1; id <= kRegistryCapacity; ++id) ASSERT_EQ(DbRegisterDictionary(entry, id), 1) << id;
    EXPECT_EQ(DbRegisterDictionary(entry, 128), 0);
    EXPECT_EQ(DbFindDictionary(128), nullptr);
    // Id 7 is already registered, so this needs no further place, unlike id 128 above.
    EXPECT_EQ(DbRegisterDictionary(entry, 7), 1) << "replacing still works when full";
}

TEST(Registry, FindDictEntryByIdOrFirst) {
    auto dictionary = FreshStampDictionary();
    ASSERT_EQ(DbRegisterDictionary(dictionary.data(), 1), 1);
    // Id 0 asks for the first entry rather than for an entry with that id.
    EXPECT_EQ(DbFindDictEntry(1, 0), &dictionary[0]);
    EXPECT_EQ(DbFindDictEntry(1, 263), &dictionary[4]);
    EXPECT_EQ(DbFindDictEntry(1, 999), nullptr);
    EXPECT_EQ(DbFindDictEntry(99, 0), nullptr);
    // The only entry is the end mark, so even a request for the first entry finds nothing.
    DictEntry empty[1] = {};
    ASSERT_EQ(DbRegisterDictionary(empty, 2), 1);
    EXPECT_EQ(DbFindDictEntry(2, 0), nullptr);
}

TEST_F(EngineTest, StampDictionaryLaysOutTo130ByteRecordsAndOneBlockNodes) {
    auto dictionary = FreshStampDictionary();
    DictionaryLayout layout;
    ASSERT_EQ(LayOutDictionary(dictionary.data(), true, &layout), kDbOk);
    EXPECT_EQ(layout.fieldCount, 9);
    EXPECT_EQ(layout.keyCount, 3);
    EXPECT_EQ(layout.recordLength, 130);
    EXPECT_EQ(layout.longestKey, 8);
    EXPECT_EQ(layout.nodeBlocks, 1);
    std::vector<uint16_t> offsets;
    // Entries 0 and 1 describe the data and index files, so the nine fields are entries 2 to 10.
    // Each starts where the one before it ends: lengths 4, 8 and 3 give offsets 4, 12 and 15, and
    // the last field runs from 60 to the record's end at 130.
    for (size_t i = 2; i < 11; ++i) offsets.push_back(dictionary[i].offset);
    EXPECT_EQ(offsets, (std::vector<uint16_t>{0, 4, 12, 15, 23, 30, 40, 50, 60}));
    // The layout is also written back into the table: the record length into the data entry, the
    // blocks per node into the index entry.
    EXPECT_EQ(dictionary[0].size, 130);
    EXPECT_EQ(dictionary[1].size, 1);
    EXPECT_EQ(dictionary[1].flags, kFileIndex);
    EXPECT_EQ(dictionary[2].flags, 7) << "a number field gets no text flag";
    for (size_t i = 3; i < 11; ++i) EXPECT_EQ(dictionary[i].flags & kFlagText, kFlagText) << i;
}

struct BrokenCase {
    const char* name;
    std::vector<DictEntry> entries;
    bool forIndex;
};

class BrokenDictionaries : public FilePairTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDictionaries, AreRefusedAndCreateNoFile) {
    // A copy, because the end mark is added here and laying out writes into the table.
    BrokenCase c = GetParam();
    c.entries.push_back(DictEntry{});
    DictionaryLayout layout;
    EXPECT_EQ(LayOutDictionary(c.entries.data(), c.forIndex, &layout), kDbIllegalParameter);

    ASSERT_EQ(DbRegisterDictionary(c.entries.data(), 9), 1);
    std::string data = dir_.File("B.ZBK"), index = dir_.File("B.IDX");
    // Only the file whose layout is broken is named, so the refusal cannot come from the other
    // one.
    OpenRequest request{};
    (c.forIndex ? request.indexName : request.dataName) = c.forIndex ? index.c_str() : data.c_str();
    // A nonzero start value shows that the refused open itself sets the handle to 0.
    uint16_t handle = 77;
    EXPECT_EQ(DbOpenPair(9, &request, &handle), kDbIllegalParameter);
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(std::filesystem::exists(c.forIndex ? index : data));
}

// Type 30 marks the data file's entry and 31 the index file's; the flag picks which of them is
// required. In KeyStartPastField, start 5 plus key length 4 gives 9, beyond the field's 8 bytes.
// In KeyTooLongForANode the key of 21846 bytes fits its field of 30000, so the field's length is
// no ground for refusing it.
INSTANTIATE_TEST_SUITE_P(
    Dictionary, BrokenDictionaries,
    ::testing::Values(
        BrokenCase{"TwoDataEntries",
                   {{1, 30, 0, 0, 0, 0, 0, 0, 0}, {2, 30, 0, 0, 0, 0, 0, 0, 0}, {3, 6, 4, 1, 4, 0, 0, 0, 0}},
                   false},
        BrokenCase{"TwoIndexEntries",
                   {{1, 31, 0, 0, 0, 0, 0, 0, 0}, {2, 31, 0, 0, 0, 0, 0, 0, 0}, {3, 6, 4, 1, 4, 0, 0, 0, 0}},
                   true},
        BrokenCase{"TypeFortyEight", {{1, 30, 0, 0, 0, 0, 0, 0, 0}, {3, 48, 4, 0, 0, 0, 0, 0, 0}}, false},
        BrokenCase{"KeyLongerThanField", {{1, 31, 0, 0, 0, 0, 0, 0, 0}, {3, 16, 4, 1, 5, 0, 0, 0, 0}}, true},
        BrokenCase{"KeyStartPastField", {{1, 31, 0, 0, 0, 0, 0, 0, 0}, {3, 16, 8, 1, 4, 5, 0, 0, 0}}, true},
        BrokenCase{"NoDataEntry", {{3, 6, 4, 1, 4, 0, 0, 0, 0}}, false},
        BrokenCase{"NoIndexEntry", {{1, 30, 0, 0, 0, 0, 0, 0, 0}, {3, 6, 4, 1, 4, 0, 0, 0, 0}}, true},
        BrokenCase{"NoField", {{1, 30, 0, 0, 0, 0, 0, 0, 0}}, false}, BrokenCase{"Empty", {}, false},
        BrokenCase{"KeyTooLongForANode",
                   {{1, 31, 0, 0, 0, 0, 0, 0, 0}, {3, 16, 30000, 1, 21846, 0, 0, 0, 0}},
                   true}),
    [](const auto& info) { return info.param.name; });

struct NodeSizeCase {
    uint16_t bufferCount;
    EngineStatus expected;
};

class TwoThousandByteKey : public ::testing::TestWithParam<NodeSizeCase> {
protected:
    void TearDown() override {
        DbShutdown();
        DbSettings() = EngineSettings{};
    }
};

TEST_P(TwoThousandByteKey, NeedsTwelveBlockNodes) {
    DbShutdown();
    DbSettings() = EngineSettings{};
    // The buffer count is set between shutdown and DbInit, so the engine starts with it.
    DbSettings().bufferCount = GetParam().bufferCount;
    ASSERT_EQ(DbInit(), kDbOk);
    std::vector<DictEntry> d = {{1, 31, 0, 0, 0, 0, 0, 0, 0}, {3, 16, 2000, 1, 2000, 0, 0, 0, 0}, {}};
    DictionaryLayout layout;
    // A node of 12 blocks needs at least as many buffers: 10 and 11 are refused, 12 is just
    // enough.
    EXPECT_EQ(LayOutDictionary(d.data(), true, &layout), GetParam().expected);
    if (GetParam().expected == kDbOk) {
        EXPECT_EQ(layout.nodeBlocks, 12);
        EXPECT_EQ(d[0].size, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Dictionary, TwoThousandByteKey,
                         ::testing::Values(NodeSizeCase{10, kDbIllegalParameter},
                                           NodeSizeCase{11, kDbIllegalParameter}, NodeSizeCase{12, kDbOk}));

}  // namespace
