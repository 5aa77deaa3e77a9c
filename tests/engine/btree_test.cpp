// B-tree behaviour through an index file: splits, shifts, merges, the
// free-node chain, search and stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "engine/host/sysfile.h"
#include "tests/engine/btree_support.h"

namespace {

using enginetest::Decimal;
using enginetest::IndexFileTest;
using enginetest::KeySpec;
using enginetest::LruOrder;

// Fixed 8-byte keys: a 512-byte leaf holds 35 entries (14 bytes each).
constexpr KeySpec kFixedUnique{kTypeText, 8, kFlagKey};
// Split points in the tests are derived from this value: 35 keys still fit one node, the 36th
// turns it into a root over two leaves.
constexpr unsigned kLeafCapacity = 35;

// Starts each test with an open index of unique 8-byte keys. Its tests mostly pair key i with
// record position 1000 + i, so a delete can name the exact pair again.
class FixedKeyTree : public IndexFileTest {
protected:
    void SetUp() override {
        IndexFileTest::SetUp();
        OpenIndex(kFixedUnique);
    }
    // Both ends are included. A failed ASSERT leaves only this helper, so the calling test goes on
    // with the keys inserted so far.
    void InsertRange(unsigned first, unsigned last) {
        for (unsigned i = first; i <= last; ++i) ASSERT_EQ(Insert(Decimal(i), 1000 + i), kDbOk) << i;
    }
    // Hides the base method of the same name, which returns the root's position; tests that need
    // the position must write IndexFileTest::Root(). The bytes are a copy, so after a change to
    // the tree they have to be fetched again.
    std::vector<uint8_t> Root() { return NodeBytes(IndexFileTest::Root()); }
};

TEST_F(FixedKeyTree, FirstKeyMakesTheRootLeafAtTheEndOfTheFile) {
    // Read before the insert, because the first node is appended here and moves the end of data by
    // one 512-byte node.
    const uint32_t end = Index()->endOfData();
    ASSERT_EQ(Insert(Decimal(1), 1001), kDbOk);
    EXPECT_EQ(IndexFileTest::Root(), end);
    EXPECT_EQ(Index()->endOfData(), end + 512);
    EXPECT_EQ(Cursor().ordinal, 1u);
    EXPECT_EQ(Total(), 1u);
}

TEST_F(FixedKeyTree, FirstRootSplitGivesAnInteriorRootOverTwoLeaves) {
    InsertRange(1, kLeafCapacity);
    EXPECT_EQ(NodeCount(), 1u) << "a full leaf before the split";
    // Key 36 finds the single leaf full and has no sibling leaf to shift into, so the leaf must
    // split.
    InsertRange(kLeafCapacity + 1, kLeafCapacity + 1);
    std::vector<uint8_t> bytes = Root();
    Node root(bytes.data(), 512);
    ASSERT_TRUE(root.interior());
    ASSERT_EQ(root.count(), 1);
    // The separator lives in the root and belongs to neither child: 18 entries on the left and 17
    // on the right make 35 of the 36 keys.
    EXPECT_EQ(root.childCount(0) + root.childCount(1), kLeafCapacity + 1 - 1);
    for (unsigned c = 0; c <= 1; ++c) {
        std::vector<uint8_t> child = NodeBytes(root.child(c));
        // In a node that is part of the tree the link holds the parent's position. A split must
        // set it in both halves, the old leaf as well as the new one.
        EXPECT_EQ(Node(child.data(), 512).link(), IndexFileTest::Root());
        EXPECT_FALSE(Node(child.data(), 512).interior());
    }
    EXPECT_EQ(NodeCount(), 3u);
    EXPECT_EQ(Integrity(), IntegrityReport{});
}

TEST_F(FixedKeyTree, FullLeafShiftsIntoItsSiblingBeforeSplitting) {
    InsertRange(1, kLeafCapacity + 1);  // leaves 1..18 and 20..36 under 19
    std::vector<uint8_t> bytes = Root();
    // The left leaf holds 18 entries here, so 17 more fill it to 35 and the one after that has to
    // find room elsewhere.
    const uint32_t leftCount = Node(bytes.data(), 512).childCount(0);
    const std::string separator = Keys(IndexFileTest::Root())[0];
    // "0000000A".. sort between 9 and 10: they fill the left leaf.
    auto between = [](unsigned i) { return std::string("0000000") + static_cast<char>('A' + i); };
    for (unsigned i = 0; i < kLeafCapacity - leftCount; ++i) ASSERT_EQ(Insert(between(i), 5000 + i), kDbOk);
    ASSERT_EQ(NodeCount(), 3u);
    // The left leaf is now full while the right one holds 17 of 35, so entries can move over. A
    // shift passes through the parent, which is why the separator must change while the node count
    // stays at 3.
    ASSERT_EQ(Insert(between(kLeafCapacity - leftCount), 6000), kDbOk);
    EXPECT_EQ(NodeCount(), 3u) << "the right leaf took entries instead of a split";
    EXPECT_NE(Keys(IndexFileTest::Root())[0], separator);
    EXPECT_EQ(Integrity(), IntegrityReport{});
}

TEST_F(FixedKeyTree, DeletingEverythingFreesEveryNodeAndTheNextInsertReusesTheLast) {
    std::vector<unsigned> order(400);
    for (unsigned i = 0; i < order.size(); ++i) order[i] = i;
    InsertRange(0, 399);
    // Taken at the tree's full size; the free chain must reach this length once the last key is
    // gone.
    const uint32_t nodes = NodeCount();
    ASSERT_GT(nodes, 10u);
    // The fixed seed repeats the same delete order on each run, so a failure can be reproduced.
    // The shuffled order empties leaves all over the tree instead of from one end.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (unsigned i : order) ASSERT_EQ(Delete(Decimal(i), 1000 + i), kDbOk) << i;
    EXPECT_EQ(IndexFileTest::Root(), 0u);
    EXPECT_EQ(Cursor().state, 0);
    EXPECT_EQ(FreeChainLength(), nodes);
    EXPECT_EQ(NodeCount(), nodes) << "nodes are not given back to the file system";
    EXPECT_EQ(Integrity(), IntegrityReport{});

    // The chain works as a stack: its head is the node freed last, and the next insert takes that
    // node before the file grows.
    const uint32_t lastFreed = Index()->freeChain();
    ASSERT_EQ(Insert(Decimal(1), 1), kDbOk);
    EXPECT_EQ(IndexFileTest::Root(), lastFreed);
    EXPECT_EQ(FreeChainLength(), nodes - 1);
}

TEST_F(FixedKeyTree, DeletingAnInteriorEntryPullsUpItsSuccessor) {
    InsertRange(1, 60);
    const std::string separator = Keys(IndexFileTest::Root())[0];
    // The key is decimal text with leading zeros, and stoul reads base 10 by default. The number
    // is needed to rebuild the record position of the pair to delete.
    const unsigned number = static_cast<unsigned>(std::stoul(separator));
    ASSERT_EQ(Delete(separator, 1000 + number), kDbOk);
    // An interior entry can't just vanish, since it separates two children. The smallest key of
    // the right subtree takes its place, and with consecutive keys that is number + 1.
    EXPECT_EQ(Keys(IndexFileTest::Root())[0], Decimal(number + 1));
    // The deleted key is no longer found, and the search ends on its successor, now in the root.
    EXPECT_EQ(Search(SearchKind::Find, separator), kDbWildcardNotFound);
    EXPECT_EQ(foundKey_, Decimal(number + 1));
    EXPECT_EQ(Total(), 59u);
    EXPECT_EQ(Integrity(), IntegrityReport{});
}

TEST_F(FixedKeyTree, DeletingTheSmallerLeafsEntriesMergesItBackIntoTheRoot) {
    InsertRange(1, kLeafCapacity + 1);
    // The left leaf shrinks from 18 entries towards 6. Those 6, the separator and the 17 entries
    // on the right make 24, which fit one leaf of 35.
    for (unsigned i = 1; i <= 12; ++i) ASSERT_EQ(Delete(Decimal(i), 1000 + i), kDbOk);
    std::vector<uint8_t> bytes = Root();
    EXPECT_FALSE(Node(bytes.data(), 512).interior()) << "two leaves merged, the root went";
    EXPECT_EQ(Node(bytes.data(), 512).count(), kLeafCapacity + 1 - 12);
    // Of the three nodes one remains as the root leaf, so two are on the free chain.
    EXPECT_EQ(FreeChainLength(), 2u);
    EXPECT_EQ(Integrity(), IntegrityReport{});
}

TEST_F(FixedKeyTree, DuplicateInAUniqueKeyIsRejectedAndChangesNothing) {
    InsertRange(1, 100);
    std::vector<std::vector<uint8_t>> before;
    // Copies each 512-byte node of the data area, so that a rejected insert which had already
    // shifted or split something would show up as a changed byte.
    for (uint32_t at = Index()->dataStart(); at < Index()->endOfData(); at += 512)
        before.push_back(NodeBytes(at));
    const uint32_t end = Index()->endOfData();
    // The key alone decides in a unique index: another record position is refused just like the
    // exact pair on the next line.
    EXPECT_EQ(Insert(Decimal(50), 77777), kDbRejected);
    EXPECT_EQ(Insert(Decimal(50), 1050), kDbRejected);
    EXPECT_EQ(Index()->endOfData(), end);
    for (uint32_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(NodeBytes(Index()->dataStart() + k * 512), before[k]);
    // Key 50 exists with position 1050, so the pair with 99999 matches no entry and must not
    // remove the existing one.
    EXPECT_EQ(Delete(Decimal(50), 99999), kDbNotFound) << "a unique key still needs the exact pair";
    EXPECT_EQ(Delete(Decimal(500), 1500), kDbNotFound);
}

TEST_F(FixedKeyTree, FindStandsOnTheNextGreaterKeyHigherUp) {
    for (unsigned i = 1; i <= kLeafCapacity + 1; ++i) ASSERT_EQ(Insert(Decimal(2 * i), i), kDbOk);
    // The even keys 2 to 72 split like 1 to 36 do: the 19th key, 38, becomes the separator.
    ASSERT_EQ(Keys(IndexFileTest::Root()), std::vector<std::string>{Decimal(38)});
    // Greater than every key of the left leaf (2..36): the separator in the root.
    EXPECT_EQ(Search(SearchKind::Find, Decimal(37)), kDbWildcardNotFound);
    // The search descends into the left leaf and runs past its last key, 36. The answer then has
    // to come from the ancestor, and the cursor must name the root as its node.
    EXPECT_EQ(foundKey_, Decimal(38));
    EXPECT_EQ(Cursor().nodePosition, IndexFileTest::Root());
    // 18 entries of the left leaf come before the separator, which makes it number 19 in the whole
    // tree.
    EXPECT_EQ(Cursor().ordinal, 19u);
    // A step forward from an interior entry goes down to the first entry of the child on its
    // right.
    EXPECT_EQ(Step(1), kDbOk);
    EXPECT_EQ(foundKey_, Decimal(40));
}

TEST_F(FixedKeyTree, FindAnswersFoundBetweenAndBeyond) {
    for (unsigned i : {10u, 20u, 30u}) ASSERT_EQ(Insert(Decimal(i), i), kDbOk);
    EXPECT_EQ(Search(SearchKind::Find, Decimal(20)), kDbOk);
    EXPECT_EQ(foundPosition_, 20u);
    EXPECT_EQ(Cursor().ordinal, 2u);
    // Between two keys the cursor stands on the greater one, 30, and the status tells the caller
    // that it is not an exact match.
    EXPECT_EQ(Search(SearchKind::Find, Decimal(25)), kDbWildcardNotFound);
    EXPECT_EQ(foundPosition_, 30u);
    // There is no greater key to stand on, so the search leaves the cursor without a position.
    EXPECT_EQ(Search(SearchKind::Find, Decimal(31)), kDbNotFound);
    EXPECT_EQ(Cursor().state, 0);
    EXPECT_EQ(Search(SearchKind::Find, Decimal(1)), kDbWildcardNotFound);
    EXPECT_EQ(foundPosition_, 10u);
}

TEST_F(FixedKeyTree, SteppingFromNoPositionAndOffEitherEnd) {
    EXPECT_EQ(Step(1), kDbNotFound) << "empty tree";
    InsertRange(1, 100);
    RequestBlock rewind = Request();
    // Ordinal 0 takes the cursor's position away. It is needed here because the inserts leave the
    // cursor on the last entry, and the first step of the walk must start from nowhere.
    ASSERT_EQ(SetCursorOrdinal(rewind, 0, nullptr), kDbOk);

    struct Case {
        int32_t count;
        EngineStatus status;
        unsigned number;  // expected key, 0 = none
        uint16_t state;
    };
    // The rows form one walk, each starting where the one before ended, so they can't be
    // reordered. For example, -99 from entry 100 lands on 1, the next -1 falls off the front, and
    // 2 from there lands on entry 2.
    const Case walk[] = {
        {-1, kDbOk, 100, kCursorPositioned},  // from no position: the last
        {1, kDbNotFound, 0, kCursorAfterLast},    {1, kDbNotFound, 0, kCursorAfterLast},
        {0, kDbNotFound, 0, kCursorAfterLast},    {-1, kDbOk, 100, kCursorPositioned},
        {-99, kDbOk, 1, kCursorPositioned},       {-1, kDbNotFound, 0, kCursorBeforeFirst},
        {-1, kDbNotFound, 0, kCursorBeforeFirst}, {2, kDbOk, 2, kCursorPositioned},
        {0, kDbOk, 2, kCursorPositioned},         {37, kDbOk, 39, kCursorPositioned},
        {61, kDbOk, 100, kCursorPositioned},
    };
    for (const Case& c : walk) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Step(c.count), c.status);
        EXPECT_EQ(Cursor().state, c.state);
        // Rows without an expected key end outside the entries, where only status and state are
        // defined. In the others key and ordinal agree because the keys are 1 to 100 without gaps.
        if (c.number != 0) {
            EXPECT_EQ(foundKey_, Decimal(c.number));
            EXPECT_EQ(Cursor().ordinal, c.number);
        }
    }
    ASSERT_EQ(SetCursorOrdinal(rewind, 0, nullptr), kDbOk);
    // From no position a forward step takes the first entry, the counterpart of the walk's first
    // row.
    EXPECT_EQ(Step(1), kDbOk);
    EXPECT_EQ(foundKey_, Decimal(1));
}

TEST_F(FixedKeyTree, RecordAheadNamesEntriesOfTheCursorsLeafOnly) {
    InsertRange(1, 100);
    RequestBlock request = Request();
    ASSERT_EQ(SetCursorOrdinal(request, 0, nullptr), kDbOk);
    EXPECT_EQ(RecordAhead(request, 1), 0u) << "the cursor stands on no entry";
    ASSERT_EQ(Step(1), kDbOk);
    // The cursor is on key 1, so two entries ahead is key 3 with position 1003. One entry back
    // would lie before the first, which answers 0.
    EXPECT_EQ(RecordAhead(request, 2), 1003u);
    EXPECT_EQ(RecordAhead(request, -1), 0u);
    std::vector<uint8_t> root = Root();
    std::vector<uint8_t> leaf = NodeBytes(Node(root.data(), 512).child(0));
    const unsigned inLeaf = Node(leaf.data(), 512).count();
    // Makes sure that an entry follows this leaf in the tree; otherwise the last check could
    // return 0 simply because the keys had run out.
    ASSERT_LT(inLeaf, 100u);
    // Counted from the leaf's first entry, the last one is inLeaf - 1 ahead. With 18 entries that
    // is 17 ahead, key 18, position 1018.
    EXPECT_EQ(RecordAhead(request, static_cast<int>(inLeaf) - 1), 1000u + inLeaf);
    EXPECT_EQ(RecordAhead(request, static_cast<int>(inLeaf)), 0u) << "the next leaf's entry";
}

TEST_F(FixedKeyTree, OrdinalPositioningAndCount) {
    RequestBlock request = Request();
    // Starts at a value that is not the answer, so the count of 0 must really have been stored.
    uint32_t total = 99;
    EXPECT_EQ(SetCursorOrdinal(request, kOrdinalCount, &total), kDbOk);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(SetCursorOrdinal(request, 5, nullptr), kDbIllegalParameter) << "empty tree";
    InsertRange(1, 300);
    // Removes 1, 4, 7 up to 298, a hundred keys. The remaining keys come in pairs: 2 and 3, 5 and
    // 6, and so on.
    for (unsigned i = 1; i <= 300; i += 3) ASSERT_EQ(Delete(Decimal(i), 1000 + i), kDbOk);
    EXPECT_EQ(Total(), 200u);
    // Asking for the count without a place to store it is refused; for other ordinals the null
    // pointer is accepted.
    EXPECT_EQ(SetCursorOrdinal(request, kOrdinalCount, nullptr), kDbIllegalParameter);
    for (uint32_t ordinal : {1u, 77u, 200u}) {
        ASSERT_EQ(SetCursorOrdinal(request, ordinal, nullptr), kDbOk);
        // Positioning by ordinal only notes the number. The entry is looked up by the following
        // Step(0), which walks no further but fetches the key.
        EXPECT_EQ(Cursor().state, kCursorOrdinal);
        ASSERT_EQ(Step(0), kDbOk);
        // Whole pairs before the ordinal advance the number by 3 each. Ordinal 77 has 38 pairs
        // before it and is first in its pair: 38 * 3 + 2 = 116. Ordinal 200 is second in its pair:
        // 99 * 3 + 2 + 1 = 300.
        const unsigned number = (ordinal - 1) / 2 * 3 + 2 + (ordinal - 1) % 2;
        EXPECT_EQ(foundKey_, Decimal(number)) << ordinal;
    }
    // One past the 200 entries is accepted while the tree is not empty. The miss shows only when
    // Step(0) looks the ordinal up and moves the cursor behind the last entry.
    ASSERT_EQ(SetCursorOrdinal(request, 201, nullptr), kDbOk);
    EXPECT_EQ(Step(0), kDbNotFound);
    EXPECT_EQ(Cursor().state, kCursorAfterLast);
}

TEST_F(FixedKeyTree, InsertAndDeleteLeaveTheCursorOnItsOrdinalWithoutANode) {
    InsertRange(1, 50);
    // A change can move entries between nodes, so the cursor keeps the ordinal and drops its node;
    // the next step finds the entry again from the number.
    EXPECT_EQ(Cursor().state, kCursorOrdinal | kCursorOnEntry);
    EXPECT_EQ(Cursor().ordinal, 50u);
    ASSERT_EQ(Search(SearchKind::Find, Decimal(20)), kDbOk);
    ASSERT_EQ(Delete(Decimal(20), 1020), kDbOk);
    EXPECT_EQ(Cursor().state, kCursorOrdinal | kCursorOnEntry);
    EXPECT_EQ(Cursor().ordinal, 20u);
    // Key 21 moved up to ordinal 20 when key 20 went. A caller that deletes while walking must
    // therefore continue with Step(0), as Step(1) would skip an entry.
    EXPECT_EQ(Step(0), kDbOk) << "the entry that took the deleted one's place";
    EXPECT_EQ(foundKey_, Decimal(21));

    RequestBlock rewind = Request();
    ASSERT_EQ(SetCursorOrdinal(rewind, 0, nullptr), kDbOk);
    ASSERT_EQ(Delete(Decimal(30), 1030), kDbOk);
    EXPECT_EQ(Cursor().state, 0) << "a cursor without a position keeps none";
    EXPECT_EQ(Delete(Decimal(30), 1030), kDbNotFound);
    EXPECT_EQ(Cursor().state, 0);
}

// Leaves give way first, except one that takes entries again while its
// change still waits in the cache: appending in key order must not write
// and read back the leaf being filled at every insertion.
TEST_F(FixedKeyTree, ALeafChangedAgainBeforeItIsWrittenStaysCached) {
    InsertRange(1, kLeafCapacity + 1);
    ASSERT_EQ(WriteHeader(handle_), kDbOk);  // every node on disk, clean in the cache
    std::vector<uint8_t> bytes = Root();
    const Node root(bytes.data(), 512);
    const uint32_t left = root.child(0), right = root.child(1);

    // Greater than all present keys, so it goes into the right leaf; the left one stays untouched
    // for comparison.
    ASSERT_EQ(Insert(Decimal(100), 1100), kDbOk);
    EXPECT_EQ(LruOrder().back(), right) << "changed once: the first to go";
    ASSERT_EQ(Insert(Decimal(101), 1101), kDbOk);
    const std::vector<uint32_t> order = LruOrder();
    // LruOrder lists the most recently used page first, so the lower iterator is the page that
    // will be kept longer.
    EXPECT_LT(std::ranges::find(order, right), std::ranges::find(order, left))
        << "changed again unwritten: kept as recently used";
    EXPECT_EQ(Integrity(), IntegrityReport{});
}

// KeyValue checks a search or entry value and adjusts its length in place, using the key's length
// and flags. The order of the rules shows in the empty rows: length 0 first becomes 8, then the
// text rule cuts at the leading zero and leaves 0.
TEST(KeyValueRules, LengthTruncationTextAndEmptyValues) {
    struct Case {
        const char* what;
        uint16_t flags;
        std::string value;
        uint16_t length;
        KeyUse use;
        EngineStatus status;
        uint16_t result;
    };
    // The explicit size keeps the zero byte inside the string; built from the literal alone it
    // would end after "abc".
    const std::string text("abc\0ef", 6);
    const Case cases[] = {
        {"length 0 takes the key length", kFlagKey, "abcdefgh", 0, KeyUse::Search, kDbOk, 8},
        {"too long", kFlagKey, "abcdefghij", 10, KeyUse::Search, kDbRejected, 0},
        {"too long, cut", kFlagKey | kFlagTruncate, "abcdefghij", 10, KeyUse::Search, kDbOk, 8},
        {"text ends at zero", kFlagKey | kFlagText, text, 6, KeyUse::Search, kDbOk, 3},
        {"empty search, variable", kFlagKey | kFlagVariableKey | kFlagText, std::string(8, '\0'), 0,
         KeyUse::Search, kDbIllegalParameter, 0},
        {"empty entry, variable", kFlagKey | kFlagVariableKey | kFlagText, std::string(8, '\0'), 0,
         KeyUse::Entry, kDbOk, 0},
        {"empty search, fixed", kFlagKey | kFlagText, std::string(8, '\0'), 0, KeyUse::Search, kDbOk, 0},
    };
    for (const Case& c : cases) {
        DictEntry key{300, kTypeText, 8, c.flags, 8, 0, 0, 0, 0};
        std::string value = c.value;
        RequestBlock request{};
        request.keyEntry = &key;
        request.a.data = value.data();
        request.a.length = c.length;
        EXPECT_EQ(KeyValue(request, c.use), c.status) << c.what;
        // The resulting length is compared only for accepted values; the rows that are refused
        // carry a placeholder 0.
        if (c.status == kDbOk) {
            EXPECT_EQ(request.a.length, c.result) << c.what;
        }
    }
    DictEntry key{300, kTypeText, 8, kFlagKey, 8, 0, 0, 0, 0};
    RequestBlock request{};
    request.keyEntry = &key;
    EXPECT_EQ(KeyValue(request, KeyUse::Search), kDbIllegalParameter) << "null value";
}

TEST(KeyValueRules, RecordKeyIsTheFieldsKeyBytes) {
    const uint8_t record[] = {'x', 'x', 'a', 'b', 'c', 0, 'z', 'z', 9, 9};
    DictEntry text{5, kTypeText, 6, kFlagKey | kFlagText, 5, 1, 1, 0, 0};
    RecordBuffer key{};
    RecordKeyValue(text, record, key);
    // The key points into the record instead of holding a copy, so it is usable only while the
    // record's memory is. The zero at byte 5 ends the text after three bytes.
    EXPECT_EQ(key.data, record + 2);
    EXPECT_EQ(key.length, 3);
    DictEntry number{6, kTypeUInt16, 2, kFlagKey, 2, 0, 8, 0, 0};
    RecordKeyValue(number, record, key);
    EXPECT_EQ(key.data, record + 8);
    EXPECT_EQ(key.length, 2);
}

// Variable-length text keys with duplicates.
class TextKeyTree : public IndexFileTest {
protected:
    void SetUp() override {
        IndexFileTest::SetUp();
        OpenIndex({kTypeText, 20, kFlagKey | kFlagVariableKey | kFlagDuplicates});
    }
};

TEST_F(TextKeyTree, EqualTextsAreFoundByPosition) {
    ASSERT_EQ(Insert("ABC", 900), kDbOk);
    // Inserted out of order on purpose: equal texts are sorted by record position, giving 512,
    // 642, 772 as ordinals 2, 3 and 4 behind "ABC".
    for (uint32_t position : {772u, 512u, 642u}) ASSERT_EQ(Insert("MMM", position), kDbOk);
    ASSERT_EQ(Insert("ZZZ", 100), kDbOk);
    EXPECT_EQ(Insert("MMM", 642), kDbRejected) << "the exact pair exists";

    // Position 0 sorts before the stored ones, so the search yields the first entry of the equal
    // group.
    EXPECT_EQ(Search(SearchKind::Find, "MMM", 0), kDbOk);
    EXPECT_EQ(foundPosition_, 512u);
    EXPECT_EQ(Search(SearchKind::Find, "MMM", 642), kDbOk);
    EXPECT_EQ(foundPosition_, 642u);
    EXPECT_EQ(Cursor().ordinal, 3u);
    EXPECT_EQ(Search(SearchKind::Find, "MMM", 700), kDbOk) << "find falls back to the first equal key";
    EXPECT_EQ(foundPosition_, 512u);
    EXPECT_EQ(Search(SearchKind::Insert, "MMM", 700), kDbRejected);
    EXPECT_EQ(Cursor().ordinal, 4u) << "the place of 772, behind 642";
    // A delete must hit the exact pair, so there is no fallback to an equal text. The search ends
    // on the next pair in order, 772.
    EXPECT_EQ(Search(SearchKind::Delete, "MMM", 700), kDbWildcardNotFound);
    EXPECT_EQ(foundPosition_, 772u);
}

TEST_F(TextKeyTree, CopiedKeyIsZeroTerminatedWithinTheRoom) {
    ASSERT_EQ(Insert("Briefmarke", 512), kDbOk);
    // "Brief" is only a prefix, so the cursor stands on the next greater key, and that stored key
    // is what gets copied, not the search value.
    ASSERT_EQ(Search(SearchKind::Find, "Brief"), kDbWildcardNotFound);
    RequestBlock request = Request();
    char out[32];
    std::memset(out, 'x', sizeof out);
    // A length of 0 sets no limit here: all ten characters and the terminating zero arrive, while
    // the reported length leaves the zero out.
    RecordBuffer target{0, out, 0, 0, 0};
    ASSERT_EQ(CopyCurrentKey(request, &target), kDbOk);
    EXPECT_STREQ(out, "Briefmarke");
    EXPECT_EQ(target.length, 10);
    EXPECT_EQ(target.position, 512u);

    std::memset(out, 'x', sizeof out);
    // With room for 4 bytes the key is cut to "Brie" and gets no terminator; the fifth byte keeps
    // its 'x'.
    RecordBuffer small{0, out, 4, 0, 0};
    ASSERT_EQ(CopyCurrentKey(request, &small), kDbOk);
    EXPECT_EQ(std::string(out, 5), "Briex") << "never beyond the room given";
    EXPECT_EQ(CopyCurrentKey(request, nullptr), kDbIllegalParameter);
}

TEST_F(TextKeyTree, EmptyRecordValueIsKeyedAndFoundFirst) {
    ASSERT_EQ(Insert("M", 2), kDbOk);
    ASSERT_EQ(Insert("", 1), kDbOk);
    RequestBlock rewind = Request();
    ASSERT_EQ(SetCursorOrdinal(rewind, 0, nullptr), kDbOk);
    // From no position -1 is the last entry and -2 the one before it, which with two entries is
    // the first: the empty text sorts in front of "M".
    EXPECT_EQ(Step(-2), kDbOk);
    EXPECT_EQ(foundKey_, "");
    EXPECT_EQ(foundPosition_, 1u);
    EXPECT_EQ(Delete("", 1), kDbOk);
    EXPECT_EQ(Total(), 1u);
}

TEST_F(TextKeyTree, FreeTreeReturnsEveryNodeAndEmptiesTheKey) {
    // 7919 and 1000 share no factor, so the 300 numbers are all different, and they arrive
    // scattered (0, 919, 838) so that nodes split in many places.
    for (unsigned i = 0; i < 300; ++i)
        ASSERT_EQ(Insert("key" + std::to_string(i * 7919 % 1000), i + 1), kDbOk);
    const uint32_t nodes = NodeCount();
    RequestBlock request = Request();
    ASSERT_EQ(FreeTree(request, IndexFileTest::Root()), kDbOk);
    EXPECT_EQ(IndexFileTest::Root(), 0u);
    EXPECT_EQ(FreeChainLength(), nodes);
    EXPECT_EQ(Integrity(), IntegrityReport{});
    EXPECT_EQ(Step(1), kDbNotFound);
}

TEST_F(TextKeyTree, WriteThroughPutsEveryChangeOnDisk) {
    Index()->mode |= kFileWriteThrough;
    ASSERT_EQ(Insert("Marke", 512), kDbOk);
    // Read directly from the file with no flush in between, so the node can be there only if the
    // insert itself wrote it.
    std::vector<uint8_t> file = enginetest::ReadFileBytes(path_);
    const uint32_t root = IndexFileTest::Root();
    ASSERT_GE(file.size(), root + 512u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + root, file.begin() + root + 512), NodeBytes(root));
}

// Damage is answered with a status or a finding, never followed blindly.
class DamagedTree : public FixedKeyTree {
protected:
    void SetUp() override {
        FixedKeyTree::SetUp();
        // 120 entries need several leaves, which gives the tests an interior root with child
        // positions and counts to damage.
        InsertRange(1, 120);
    }
    // Changes the cached bytes of a node (as if read so from disk).
    void Poke(uint32_t position, unsigned offset, uint32_t value) {
        PageRef page;
        page.position = position;
        ASSERT_EQ(FetchPage(handle_, 0, page), kDbOk);
        Store32(page.data + offset, value);
        // Marked dirty, the altered bytes are written out if the page has to give way, instead of
        // being replaced by the intact ones on disk.
        ReleasePage(page.buffer, kReleaseDirty);
    }
    // Looks for a part of a line, so the tests depend on the wording of a finding but not on the
    // positions printed around it.
    bool Mentions(const IntegrityReport& report, const std::string& words) {
        for (const std::string& line : report)
            if (line.find(words) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DamagedTree, BadChildPositionGivesAnIoErrorAndAFinding) {
    Poke(IndexFileTest::Root(), 512 - 4, 12345);  // child 0 of the root
    // Key 1 lies below child 0, so the descent has to use the bad position. The insert of key 0
    // takes the same way down and must stop there too.
    EXPECT_EQ(Search(SearchKind::Find, Decimal(1)), kDbIoError);
    EXPECT_EQ(Insert(Decimal(0), 1000), kDbIoError);
    EXPECT_TRUE(Mentions(Integrity(), "outside the data area"));
}

TEST_F(DamagedTree, WrongSubtreeCountIsFound) {
    // The entry count of child 0 lies just before its position at the end of the node. The entries
    // themselves stay intact; only ordinals and totals derived from this count would be off.
    Poke(IndexFileTest::Root(), 512 - 8, 3);
    EXPECT_TRUE(Mentions(Integrity(), "child 0 counts 3 entries"));
}

TEST_F(DamagedTree, ChildNamedTwiceIsFoundOnce) {
    std::vector<uint8_t> bytes = Root();
    Node root(bytes.data(), 512);
    // Entry 2 must exist, because its slot is used to locate the child position that gets
    // overwritten.
    ASSERT_GE(root.count(), 2);
    Poke(IndexFileTest::Root(), root.slot(2) - 8, root.child(1));
    IntegrityReport report = Integrity();
    EXPECT_TRUE(Mentions(report, "reached twice"));
}

TEST_F(DamagedTree, FreeChainCycleAndStrayNodeAreFound) {
    for (unsigned i = 1; i <= 120; ++i) ASSERT_EQ(Delete(Decimal(i), 1000 + i), kDbOk);
    ASSERT_EQ(Integrity(), IntegrityReport{});
    const uint32_t head = Index()->freeChain();
    // Offset 4 holds the link. Pointing it at the node itself closes a loop and also cuts off the
    // rest of the chain, hence the two different findings.
    Poke(head, 4, head);  // the head links to itself
    IntegrityReport report = Integrity();
    EXPECT_TRUE(Mentions(report, "twice (a cycle)"));
    EXPECT_TRUE(Mentions(report, "in no tree and not on the free chain"));
}

TEST_F(DamagedTree, UnorderedEntriesAreFound) {
    std::vector<uint8_t> bytes = Root();
    Node root(bytes.data(), 512);
    const uint32_t leaf = root.child(0);
    std::vector<uint8_t> leafBytes = NodeBytes(leaf);
    Node node(leafBytes.data(), 512);
    // The 8-byte key is overwritten in two halves. Load32 and Store32 cancel out, so the text
    // arrives as written: "00000000" behind entry 1, which is "00000001".
    Poke(leaf, node.slot(2), Load32(reinterpret_cast<const uint8_t*>("0000")));  // entry 2 = "00000000"-ish
    Poke(leaf, node.slot(2) + 4, Load32(reinterpret_cast<const uint8_t*>("0000")));
    IntegrityReport report = Integrity();
    EXPECT_TRUE(Mentions(report, "out of order"));
}

// A node passes its structure check once: later reads of bytes the file got
// from this program's cache are trusted, as long as nothing else could
// have written the file since.
class CheckedNodes : public DamagedTree {
protected:
    // Child 0 is a leaf because 120 entries need just two levels. It holds key 1, which the tests
    // then search for.
    uint32_t FirstLeaf() {
        std::vector<uint8_t> bytes = Root();
        return Node(bytes.data(), 512).child(0);
    }
    // Gives the node on disk an entry count no node can hold.
    void DamageOnDisk(uint32_t position) {
        // Opening for both input and output keeps the existing contents; output alone would
        // truncate the file. The write goes past the engine's cache, and the stream is closed when
        // the helper returns, before the next search.
        std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(position);
        file.write("\xFF\xFF", 2);
        ASSERT_TRUE(file.good());
    }
};

TEST_F(CheckedNodes, AFreedNodeMeetsTheCheckAgain) {
    for (unsigned i = 1; i <= 120; ++i) ASSERT_EQ(Delete(Decimal(i), 1000 + i), kDbOk);
    // The chain's last node: taken as an empty leaf, it would answer "not found".
    uint32_t last = Index()->freeChain();
    // Stops at the node whose link is 0. The temporary byte vector lives until the end of the
    // condition, long enough for the Node built over it.
    for (uint32_t next; last != 0 && (next = Node(NodeBytes(last).data(), 512).link()) != 0;) last = next;
    ASSERT_NE(last, 0u);
    Request().keyEntry->root = last;  // a damaged root naming a cached free node
    EXPECT_EQ(Search(SearchKind::Find, Decimal(1)), kDbIoError);
}

TEST_F(CheckedNodes, DiscardedPagesAreCheckedWhenReadAgain) {
    const uint32_t leaf = FirstLeaf();
    // Has to come before the damage: a leaf still dirty in the cache would later be written over
    // it.
    ASSERT_EQ(WriteHeader(handle_), kDbOk);  // the nodes go to disk, checked
    DamageOnDisk(leaf);                      // as another program might in shared mode
    // Drops the cached nodes, so the search must read the leaf from disk and may not rely on its
    // earlier check.
    ASSERT_EQ(ReloadHeader(handle_), kDbOk);
    EXPECT_EQ(Search(SearchKind::Find, Decimal(1)), kDbIoError);
}

TEST_F(CheckedNodes, ANodeWhoseWriteFailedIsCheckedWhenReadAgain) {
    const uint32_t leaf = FirstLeaf();
    ASSERT_EQ(WriteHeader(handle_), kDbOk);
    ASSERT_EQ(Insert(Decimal(0), 1000), kDbOk);  // into the first leaf, which is dirty again
    DamageOnDisk(leaf);
    // If this write succeeded it would replace the damaged count with good bytes. Because it fails
    // and the page is dropped all the same, the next search reads what is really on disk.
    SysArmFault(SysCall::Write, 1, true);
    FlushPages(handle_, kFlushDropUnpinned);
    SysDisarmFault();
    EXPECT_EQ(Search(SearchKind::Find, Decimal(1)), kDbIoError);
}

}  // namespace
