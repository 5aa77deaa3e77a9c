// Byte-level facts of B-tree nodes and the search within one node.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/btree/btree.h"
#include "engine/btree/btree_access.h"
#include "engine/frame/fieldtypes.h"

namespace {

// Owns the bytes of one node. Each node() call builds a new view over the same bytes, so a change
// made through one view shows in the next and in direct reads of bytes. The 0xEE filling makes any
// byte that formatting fails to clear stand out.
struct NodeBuffer {
    explicit NodeBuffer(uint32_t size = 512) : bytes(size, 0xEE) {}
    Node node() { return Node(bytes.data(), static_cast<uint32_t>(bytes.size())); }
    std::vector<uint8_t> bytes;
};

// The entry points at the bytes of text and does not copy them, so the string must outlive the
// entry. A literal passed inside the InsertEntry call lives just long enough, until that statement
// ends. Leaf entries leave child and count at 0.
NodeEntry TextEntry(const std::string& text, uint32_t record, uint32_t child = 0, uint32_t count = 0) {
    return NodeEntry{reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size()),
                     record, child, count};
}

TEST(BTreeNode, NewLeafHoldsNoEntriesAndTheFixedSlot) {
    NodeBuffer buffer;
    FormatNode(buffer.node(), false, true);
    Node node = buffer.node();
    EXPECT_EQ(node.count(), 0);
    EXPECT_EQ(node.overhead(), 4);
    EXPECT_EQ(node.flags(), 0x02);
    // Slot 0 holds the node size plus 4, so entry 1 is placed by the same rule as later ones: a
    // slot is the slot before it, less the overhead, less the key length.
    EXPECT_EQ(node.slot(0), 516);
    EXPECT_EQ(node.link(), 0u);
    // 512 bytes less the 10 in front of the first free slot: slot 0 lies at offset 8 and takes two
    // bytes.
    EXPECT_EQ(node.freeSpace(), 502);
    // The buffer started as 0xEE, so zeros here show that formatting clears the whole area for
    // slots and entries.
    for (size_t i = 10; i < 512; ++i) ASSERT_EQ(buffer.bytes[i], 0) << "byte " << i;
}

TEST(BTreeNode, ThreeByteTextKeyLandsAtTheEndOfALeaf) {
    NodeBuffer buffer;
    FormatNode(buffer.node(), false, true);
    const std::string key = "ABC";
    InsertEntry(buffer.node(), 1, TextEntry(key, 512));
    Node node = buffer.node();
    EXPECT_EQ(node.count(), 1);
    // A slot gives the offset of the key bytes, not of the entry's start: 516 - 4 - 3 = 509. The
    // record number sits in the four bytes before it, at 505.
    EXPECT_EQ(node.slot(1), 509);
    // Record 512 is 0x200, stored with its low byte first.
    EXPECT_EQ(std::vector<uint8_t>(buffer.bytes.begin() + 505, buffer.bytes.begin() + 509),
              (std::vector<uint8_t>{0x00, 0x02, 0x00, 0x00}));
    EXPECT_EQ(std::string(buffer.bytes.begin() + 509, buffer.bytes.end()), key);
    EXPECT_EQ(node.keyLength(1), 3);
    // A leaf entry costs its two-byte slot, the four-byte record and the key: 502 - 2 - 4 - 3 =
    // 493.
    EXPECT_EQ(node.freeSpace(), 493);
    EXPECT_EQ(node.used(), 2u + 7u);
}

TEST(BTreeNode, InteriorNodeKeepsChildZeroInItsLastEightBytes) {
    NodeBuffer buffer;
    FormatNode(buffer.node(), true, false);
    Node node = buffer.node();
    // Child 0 belongs to no entry, so it is set directly, while the other children arrive with
    // their entries. Its count goes to offset 504 and its position to 508, the place that slot 0
    // less the overhead of 12 leaves free below 516.
    node.setChild(0, 1024);
    node.setChildCount(0, 17);
    const std::string key = "K1";
    InsertEntry(node, 1, TextEntry(key, 2000, 1536, 9));
    EXPECT_EQ(node.overhead(), 12);
    EXPECT_EQ(node.flags(), 0x04);
    EXPECT_EQ(Load32(buffer.bytes.data() + 504), 17u);
    EXPECT_EQ(Load32(buffer.bytes.data() + 508), 1024u);
    // Entry 1: count, child, record, then the key bytes.
    EXPECT_EQ(node.slot(1), 516 - 12 - 2);
    // The key starts at 502, which puts the count at 490, the child at 494 and the record at 498.
    EXPECT_EQ(Load32(buffer.bytes.data() + node.slot(1) - 12), 9u);
    EXPECT_EQ(Load32(buffer.bytes.data() + node.slot(1) - 8), 1536u);
    EXPECT_EQ(Load32(buffer.bytes.data() + node.slot(1) - 4), 2000u);
    // The node's own entry counts too: 1 + 17 + 9 = 27 entries in the whole subtree.
    EXPECT_EQ(node.subtreeCount(), 1u + 17u + 9u);
    // Children are numbered from 0, so the child carried by entry 1 has index 1. A position that
    // no child has gives -1.
    EXPECT_EQ(node.childIndexOf(1536), 1);
    EXPECT_EQ(node.childIndexOf(999), -1);
}

TEST(BTreeNode, RemovingAnEntryClosesTheGapAndClearsItsBytes) {
    NodeBuffer buffer;
    FormatNode(buffer.node(), false, true);
    const std::vector<std::string> keys = {"a", "bbbb", "cc", "ddddddd"};
    for (size_t i = 0; i < keys.size(); ++i)
        InsertEntry(buffer.node(), static_cast<unsigned>(i + 1),
                    TextEntry(keys[i], 100 + static_cast<uint32_t>(i)));
    std::vector<uint8_t> reference(512, 0xEE);
    NodeBuffer expected;
    expected.bytes = reference;
    FormatNode(expected.node(), false, true);
    // The expected node is built without "bbbb" but keeps the original record numbers 100, 102 and
    // 103, as removal must not alter the entries that stay.
    for (size_t i : {0u, 2u, 3u})
        InsertEntry(expected.node(), expected.node().count() + 1u,
                    TextEntry(keys[i], 100 + static_cast<uint32_t>(i)));

    RemoveEntry(buffer.node(), 2);
    // Comparing whole buffers also covers the free area: the eight bytes the removed entry took
    // and the slot no longer used must be zero again, as in a node that never held the entry.
    EXPECT_EQ(buffer.bytes, expected.bytes);
    EXPECT_TRUE(NodeIsSound(buffer.node(), 10));
}

TEST(BTreeNode, InsertingInTheMiddleKeepsEntriesInSlotOrder) {
    NodeBuffer buffer;
    FormatNode(buffer.node(), false, true);
    InsertEntry(buffer.node(), 1, TextEntry("a", 1));
    InsertEntry(buffer.node(), 2, TextEntry("ccc", 3));
    // Slot 2 is taken, so "ccc" has to move to slot 3, and its bytes have to move down to make
    // room for "bb" between its neighbours.
    InsertEntry(buffer.node(), 2, TextEntry("bb", 2));
    Node node = buffer.node();
    ASSERT_EQ(node.count(), 3);
    const char* expected[] = {"a", "bb", "ccc"};
    for (unsigned i = 1; i <= 3; ++i) {
        EXPECT_EQ(std::string(reinterpret_cast<char*>(node.key(i)), node.keyLength(i)), expected[i - 1]);
        EXPECT_EQ(node.record(i), i);
    }
}

// A damaged node is recognised before any accessor is trusted.
// A block of entries moved between nodes must come out exactly as if each
// entry had been inserted on its own, children and counts included.
TEST(BTreeNode, AppendingARunOfEntriesEqualsInsertingThemOneByOne) {
    const std::vector<std::string> keys = {"a", "bbbb", "cc", "ddddddd", "e"};
    NodeBuffer source, appended, expected;
    for (NodeBuffer* buffer : {&source, &appended, &expected}) FormatNode(buffer->node(), true, true);
    for (size_t i = 0; i < keys.size(); ++i)
        InsertEntry(
            source.node(), static_cast<unsigned>(i + 1),
            TextEntry(keys[i], 100 + static_cast<uint32_t>(i), 512 * (i + 2), 10 + static_cast<uint32_t>(i)));
    // Held in a named string because first points into it and is used by two later statements.
    const std::string firstKey = "0";
    const NodeEntry first = TextEntry(firstKey, 7, 9216, 4);
    InsertEntry(appended.node(), 1, first);
    InsertEntry(expected.node(), 1, first);

    // Copies entries 2 to 4, both ends included: "bbbb", "cc" and "ddddddd" with children 1536,
    // 2048 and 2560 and counts 11, 12 and 13. They go behind the entry already there, so their
    // slots have to be worked out anew from slot 1 of the target.
    AppendEntries(appended.node(), source.node(), 2, 4);
    for (unsigned i = 2; i <= 4; ++i)
        InsertEntry(expected.node(), expected.node().count() + 1u, source.node().entry(i));

    EXPECT_EQ(appended.bytes, expected.bytes);
    EXPECT_TRUE(NodeIsSound(appended.node(), 8));
}

TEST(BTreeNode, SoundnessCheckRejectsDamagedNodes) {
    struct Damage {
        const char* what;
        unsigned offset;
        uint16_t value;
    };
    // Each case overwrites one field of a sound leaf with two entries. A count of 300 would need
    // slots up to offset 610 in a 512-byte node. Slot 1 at 520 lies above slot 0 at 516. Slot 2 at
    // 400 makes its key 509 - 4 - 400 = 105 bytes long, against a key length of 8.
    const Damage cases[] = {
        {"slot 0 not size + 4", 8, 512},        {"entry count beyond the slot table", 0, 300},
        {"slots not descending", 10, 520},      {"overhead of the other kind", 2, 12},
        {"entry longer than the key", 12, 400},
    };
    for (const Damage& damage : cases) {
        NodeBuffer buffer;
        FormatNode(buffer.node(), false, true);
        InsertEntry(buffer.node(), 1, TextEntry("abc", 1));
        InsertEntry(buffer.node(), 2, TextEntry("abd", 2));
        ASSERT_TRUE(NodeIsSound(buffer.node(), 8));
        // The overhead is a single byte; a 16-bit store would change the byte behind it as well,
        // and the case would no longer test the overhead alone.
        if (damage.offset == 2)
            buffer.bytes[2] = static_cast<uint8_t>(damage.value);
        else
            Store16(buffer.bytes.data() + damage.offset, damage.value);
        EXPECT_FALSE(NodeIsSound(buffer.node(), 8)) << damage.what;
    }
    NodeBuffer fixed;
    // Without the variable-length flag each key must have exactly the key length, so the same
    // three-byte entry fails for 8 and passes for 3.
    FormatNode(fixed.node(), false, false);
    InsertEntry(fixed.node(), 1, TextEntry("abc", 1));
    EXPECT_FALSE(NodeIsSound(fixed.node(), 8)) << "fixed-length entry shorter than the key";
    EXPECT_TRUE(NodeIsSound(fixed.node(), 3));
    NodeBuffer wrapped;
    FormatNode(wrapped.node(), false, true);
    InsertEntry(wrapped.node(), 1, TextEntry("abc", 1));
    // The length worked out from this slot is 516 - 4 - 6000 = -5488, which wraps to 60048 in 16
    // bits. That is below the key length of 65000 passed here, so a check of the length alone
    // would accept it; the order of the slots has to be checked itself.
    Store16(wrapped.bytes.data() + 10, 6000);
    EXPECT_FALSE(NodeIsSound(wrapped.node(), 65000))
        << "a slot above its predecessor, whatever the key length";
}

TEST(BTreeNode, OrdinalCountsEntriesAndChildSubtreesBefore) {
    NodeBuffer buffer;
    FormatNode(buffer.node(), true, false);
    Node node = buffer.node();
    // The subtree total is 2 entries + 5 + 7 + 3 = 17. An entry's ordinal is its index plus the
    // counts of the children before it, so entry 2 is 2 + 5 + 7 = 14; from the far end that is 17
    // - 3.
    node.setChildCount(0, 5);
    InsertEntry(node, 1, TextEntry("m", 1, 1024, 7));
    InsertEntry(node, 2, TextEntry("t", 2, 1536, 3));
    EXPECT_EQ(OrdinalInNode(node, 0), 0u);
    EXPECT_EQ(OrdinalInNode(node, 1), 1u + 5u);
    EXPECT_EQ(OrdinalInNode(node, 2), 2u + 5u + 7u);
    EXPECT_EQ(OrdinalInNode(node, 3), 17u + 1u) << "beyond the last entry: total + 1";
    EXPECT_EQ(OrdinalInNode(node, 9), 18u);
    // Given the subtree's total (17), the same answers from either end.
    for (uint32_t i : {0u, 1u, 2u, 3u, 9u})
        EXPECT_EQ(OrdinalInNode(node, i, 17), OrdinalInNode(node, i)) << i;
}

// Three equal text keys at 512, 642, 772 in a key with duplicates, between
// "AAA" and "ZZZ".
class FindInNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        FormatNode(buffer_.node(), false, true);
        // "ZZZ" has the lowest record of all yet comes last: the position decides only between
        // equal keys.
        const std::pair<const char*, uint32_t> entries[] = {
            {"AAA", 900}, {"MMM", 512}, {"MMM", 642}, {"MMM", 772}, {"ZZZ", 100}};
        unsigned slot = 1;
        for (const auto& [text, record] : entries)
            InsertEntry(buffer_.node(), slot++, TextEntry(text, record));
        cursor_.compare = CompareForType(kTypeText);
        key_ = DictEntry{300, kTypeText, 8, kFlagKey | kFlagVariableKey | kFlagDuplicates | kFlagText, 8, 0,
                         0,   0,         0};
        request_.cursor = &cursor_;
        request_.keyEntry = &key_;
    }
    // Buffer A carries the key and buffer B the record position. The text is kept in value_
    // because the request holds just a pointer to it, taken afresh on each call since assigning
    // may move the string's storage.
    NodeSearch Find(const char* text, uint32_t position) {
        value_ = text;
        request_.a.data = value_.data();
        request_.a.length = static_cast<uint16_t>(value_.size());
        request_.b.position = position;
        return FindInNode(request_, buffer_.node());
    }

    NodeBuffer buffer_;
    KeyCursor cursor_;
    DictEntry key_{};
    RequestBlock request_{};
    std::string value_;
};

// Tells three outcomes apart: key and position both match, the key is there but not at that
// position, or the key is absent. On a miss the slot is where the entry would go, from 1 up to one
// past the last, so "ZZZZ" gives 6 in a node of five.
TEST_F(FindInNodeTest, EqualKeysAreOrderedByRecordPosition) {
    struct Case {
        const char* text;
        uint32_t position;
        EngineStatus status;
        uint16_t slot;
    };
    const Case cases[] = {
        {"MMM", 0, kDbRejected, 2},  // before every equal key
        {"MMM", 512, kDbOk, 2},
        {"MMM", 642, kDbOk, 3},
        {"MMM", 700, kDbRejected, 4},  // between 642 and 772
        {"MMM", 772, kDbOk, 4},
        {"MMM", 800, kDbRejected, 5},  // behind every equal key
        {"BBB", 0, kDbWildcardNotFound, 2},
        {"A", 0, kDbWildcardNotFound, 1},
        {"ZZZZ", 0, kDbWildcardNotFound, 6},
        {"AAA", 1, kDbRejected, 1},
        {"ZZZ", 100, kDbOk, 5},
    };
    for (const Case& c : cases) {
        NodeSearch result = Find(c.text, c.position);
        EXPECT_EQ(result.status, c.status) << c.text << " at " << c.position;
        EXPECT_EQ(result.slot, c.slot) << c.text << " at " << c.position;
    }
}

TEST_F(FindInNodeTest, UniqueKeyMatchesWhateverThePosition) {
    // Leaving out kFlagDuplicates takes the position out of the comparison. The node is formatted
    // again because the one from SetUp holds "MMM" three times, which a unique key cannot.
    key_.flags = kFlagKey | kFlagVariableKey | kFlagText;
    FormatNode(buffer_.node(), false, true);
    InsertEntry(buffer_.node(), 1, TextEntry("AAA", 900));
    InsertEntry(buffer_.node(), 2, TextEntry("MMM", 512));
    EXPECT_EQ(Find("MMM", 4711).status, kDbOk);
    EXPECT_EQ(Find("MMM", 4711).slot, 2);
    EXPECT_EQ(Find("MMN", 0).status, kDbWildcardNotFound);
    EXPECT_EQ(Find("MMN", 0).slot, 3);
}

TEST(BTreeNode, NodePositionsAreWholeNodesInsideTheDataArea) {
    // Nodes of one and of two blocks, from 512 to the end of data at 4608.
    alignas(8) uint8_t block[sizeof(FileControlBlock) + 512] = {};
    // Built in place in the zeroed local block, so there is nothing to delete; the tree only
    // borrows the pointer.
    auto* fcb = new (block) FileControlBlock;
    fcb->Set32(hdr::kDataStart, 512);
    fcb->Set32(hdr::kEndOfData, 4608);
    Tree tree;
    tree.fcb = fcb;
    struct Case {
        uint32_t nodeSize, position;
        bool node;
    };
    // A position counts when it is a whole number of nodes from 512, not from 0, and the node ends
    // by 4608. With nodes of 1024, 3584 is the last one, ending exactly at 4608, while 1024 and
    // 2048 fall in the middle of a node.
    const Case cases[] = {
        {512, 512, true},   {512, 1024, true},   {512, 4096, true},  {512, 4608, false},  {512, 0, false},
        {512, 700, false},  {512, 1023, false},  {1024, 512, true},  {1024, 1536, true},  {1024, 1024, false},
        {1024, 3584, true}, {1024, 4096, false}, {1024, 2560, true}, {1024, 2048, false},
    };
    for (const Case& c : cases) {
        tree.nodeSize = c.nodeSize;
        EXPECT_EQ(IsNodePosition(tree, c.position), c.node) << c.position << " in nodes of " << c.nodeSize;
    }
}

}  // namespace
