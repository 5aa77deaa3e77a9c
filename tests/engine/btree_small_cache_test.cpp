// Splits and merges in the smallest cache: with nodes of three blocks the
// ten buffers hold three nodes, fewer than a split or merge of interior
// nodes pins.  A change that runs out of buffers midway must leave the tree
// as it was.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/engine/btree_support.h"

namespace enginetest {
namespace {

// Three keys fill a node of 1536 bytes: a tree of three levels after a few
// dozen entries.
constexpr KeySpec kWideKey{kTypeText, 400, kFlagKey};

class SmallCacheTest : public IndexFileTest {
protected:
    // Reopens the index in an engine with the fewest buffers allowed.
    void ShrinkCache() {
        Close();
        DbShutdown();
        DbSettings().bufferCount = 10;
        ASSERT_EQ(DbInit(), kDbOk);
        ASSERT_EQ(DbRegisterDictionary(dictionary_.data(), kTreeDictionaryId), 1);
        ASSERT_EQ(Reopen(), kDbOk);
    }

    // A change either succeeds or is refused for want of buffers with the
    // tree exactly as it was.
    void ExpectWholeOrNothing(EngineStatus status, const std::string& key, bool inserted) {
        SCOPED_TRACE(key);
        if (status == kDbOk) {
            if (inserted)
                keys_.insert(key);
            else
                keys_.erase(key);
        } else {
            EXPECT_EQ(status, kDbOverflow);
            ++refused_;
        }
        EXPECT_EQ(Integrity(), IntegrityReport{});
        EXPECT_EQ(Total(), keys_.size());
        for (const std::string& kept : keys_) EXPECT_EQ(Search(SearchKind::Find, kept), kDbOk) << kept;
    }

    std::set<std::string> keys_;
    int refused_ = 0;
};

TEST_F(SmallCacheTest, SplitsAndMergesOutOfBuffersChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenIndex(kWideKey));
    ASSERT_EQ(NodeSize(), 1536u);
    // Built in the default cache: three levels.
    for (unsigned i = 0; i < 60; ++i) {
        ASSERT_EQ(Insert(Decimal(i * 2), i + 1), kDbOk);
        keys_.insert(Decimal(i * 2));
    }
    ASSERT_NO_FATAL_FAILURE(ShrinkCache());

    // Deleting merges nodes up to the root; inserting between the keys splits them.
    for (unsigned i = 0; i < 60; i += 2) {
        const std::string key = Decimal(i * 2);
        ExpectWholeOrNothing(Delete(key, i + 1), key, false);
    }
    for (unsigned i = 0; i < 60; ++i) {
        const std::string key = Decimal(i * 2 + 1);
        ExpectWholeOrNothing(Insert(key, 100 + i), key, true);
    }
    EXPECT_GT(refused_, 0) << "no change ran out of buffers";
    EXPECT_GT(keys_.size(), 30u) << "the small cache should still allow most changes";
}

}  // namespace
}  // namespace enginetest
