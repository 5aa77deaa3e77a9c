// The undo journal's nesting: a journal of its own takes back what changed
// since it was opened and leaves the rest to the one around it; a covered
// journal takes back nothing, and its cover takes back all of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/btree/btree_journal.h"
#include "tests/engine/btree_support.h"

namespace enginetest {
namespace {

constexpr KeySpec kKey{kTypeText, 40, kFlagKey};

class JournalTest : public IndexFileTest {
protected:
    void SetUp() override {
        IndexFileTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenIndex(kKey));
        // Enough keys for a few levels, so that the changes below split nodes.
        for (unsigned i = 0; i < kBefore; ++i) ASSERT_EQ(Insert(Key(i * 2), i + 1), kDbOk);
    }
    static std::string Key(unsigned i) { return "key " + std::to_string(1000 + i); }
    // Inserts the keys between the first `count` ones, splitting leaves.
    void InsertBetween(unsigned count) {
        for (unsigned i = 0; i < count; ++i) ASSERT_EQ(Insert(Key(i * 2 + 1), kBefore + i + 1), kDbOk);
    }
    void ExpectOnly(unsigned count) {
        EXPECT_EQ(Integrity(), IntegrityReport{});
        EXPECT_EQ(Total(), count);
        for (unsigned i = 0; i < kBefore; ++i) EXPECT_EQ(Search(SearchKind::Find, Key(i * 2)), kDbOk);
    }

    static constexpr unsigned kBefore = 200;
    static constexpr unsigned kAdded = 60;
};

TEST_F(JournalTest, AnInnerJournalTakesBackOnlyWhatChangedSinceItWasOpened) {
    IndexJournal outer(handle_);
    InsertBetween(kAdded / 2);
    {
        IndexJournal inner(handle_);
        for (unsigned i = kAdded / 2; i < kAdded; ++i)
            ASSERT_EQ(Insert(Key(i * 2 + 1), kBefore + i + 1), kDbOk);
        ASSERT_EQ(inner.Undo(), kDbOk);
    }
    ExpectOnly(kBefore + kAdded / 2);
    ASSERT_EQ(outer.Undo(), kDbOk);
    ExpectOnly(kBefore);
}

TEST_F(JournalTest, ACoveredJournalLeavesItsChangesToItsCover) {
    IndexJournal cover(handle_);
    const JournalCover covering(cover);
    InsertBetween(kAdded / 2);
    {
        // Each insertion opens a journal of its own inside, covered too.
        IndexJournal inner(handle_);
        for (unsigned i = kAdded / 2; i < kAdded; ++i)
            ASSERT_EQ(Insert(Key(i * 2 + 1), kBefore + i + 1), kDbOk);
        ASSERT_EQ(inner.Undo(), kDbOk);
    }
    ExpectOnly(kBefore + kAdded);
    ASSERT_EQ(cover.Undo(), kDbOk);
    ExpectOnly(kBefore);
}

TEST_F(JournalTest, AJournalUndoneAndChangedAgainTakesBackTheNewChangesToo) {
    // The insertions' own journals are covered: every node is saved at the
    // cover's level, before and after its first undo.
    IndexJournal cover(handle_);
    const JournalCover covering(cover);
    InsertBetween(kAdded);
    ASSERT_EQ(cover.Undo(), kDbOk);
    ExpectOnly(kBefore);
    InsertBetween(kAdded);
    ASSERT_EQ(cover.Undo(), kDbOk);
    ExpectOnly(kBefore);
}

TEST_F(JournalTest, AnUndoTakesEveryNodeBackByteForByte) {
    // Nodes changed in place, counts recorded alone and nodes split or
    // shifted all come back exactly, free bytes included.  The leaves split
    // first, so that the journal also sees entries go in place.
    InsertBetween(kAdded / 2);
    const uint32_t start = Index()->dataStart(), end = Index()->endOfData();
    std::vector<std::vector<uint8_t>> before;
    for (uint32_t position = start; position < end; position += NodeSize())
        before.push_back(NodeBytes(position));
    IndexJournal journal(handle_);
    for (unsigned i = kAdded / 2; i < kAdded; ++i) ASSERT_EQ(Insert(Key(i * 2 + 1), kBefore + i + 1), kDbOk);
    ASSERT_EQ(journal.Undo(), kDbOk);
    size_t i = 0;
    for (uint32_t position = start; position < end; position += NodeSize(), ++i)
        EXPECT_EQ(NodeBytes(position), before[i]) << "node at " << position;
}

}  // namespace
}  // namespace enginetest
