/*
 * Drives the page cache directly through one open index file and checks what it did from three
 * sides: the buffer descriptors and lists in g_engine, the count of system writes, and the bytes
 * in the file. Pages come in through FetchPage, change between pinned and unpinned through
 * ReleasePage, and go out through FlushPages or by eviction when no buffer is free. An unpinned
 * page is in the recency list and can give way, a pinned one is in neither that list nor reach of
 * eviction. The engine state is global, so the fixture restarts the engine for each test with nine
 * page buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/frame/cache.h"
#include "engine/frame/frame.h"
#include "engine/host/sysfile.h"
#include "tests/engine/test_support.h"

namespace {

using enginetest::FreshStampDictionary;
using enginetest::LruOrder;
using enginetest::TempDir;

// An index file of 512-byte nodes, opened alone, in a cache of 10 buffers
// (9 page buffers).
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shuts down whatever an earlier test left running. The settings must be in place before
        // DbInit, which sets up the buffers from them.
        DbShutdown();
        DbSettings() = EngineSettings{};
        DbSettings().bufferCount = 10;
        ASSERT_EQ(DbInit(), kDbOk);
        dictionary_ = FreshStampDictionary();
        ASSERT_EQ(DbRegisterDictionary(dictionary_.data(), 1), 1);
        path_ = dir_.File("CACHE.IDX");
        OpenRequest request{};
        request.indexName = path_.c_str();
        ASSERT_EQ(DbOpenPair(1, &request, &handle_), kDbOk);
        // Room for the nodes the tests fetch: an unreadable node is an error.
        std::filesystem::resize_file(path_, Node(16));
    }
    void TearDown() override {
        DbShutdown();
        DbSettings() = EngineSettings{};
    }

    // Node 0 starts at 512, behind the first block of the file. As a file size Node(16) is 8704
    // bytes, just enough for nodes 0 to 15.
    static uint32_t Node(int i) { return 512u * (i + 1); }

    // A failure that a test provokes is passed in as the expected status. The check doesn't stop
    // the test, so the page returned after a failed fetch must not be used.
    PageRef Fetch(uint32_t position, unsigned flags, EngineStatus expected = kDbOk) {
        PageRef page;
        page.position = position;
        EXPECT_EQ(FetchPage(handle_, flags, page), expected) << position;
        return page;
    }

    // The free-run list as (start, length) pairs.
    static std::vector<std::pair<uint16_t, uint8_t>> FreeRuns() {
        std::vector<std::pair<uint16_t, uint8_t>> runs;
        // Buffer number 0 ends the list, which is why page buffers are counted from 1.
        for (uint16_t b = g_engine.freeRunHead; b != 0; b = g_engine.descriptors[b].globalNext)
            runs.emplace_back(b, g_engine.descriptors[b].runLength);
        return runs;
    }

    TempDir dir_;
    std::vector<DictEntry> dictionary_;
    std::string path_;
    uint16_t handle_ = 0;
};

TEST_F(CacheTest, TenthPinnedPageFailsWhileNinePagesArePinned) {
    for (int i = 0; i < 9; ++i) Fetch(Node(i), kFetchPin | kFetchNew);
    // All nine buffers are pinned, so there is no page to evict and the fetch must fail instead of
    // taking one that is in use.
    Fetch(Node(9), kFetchPin, kDbOverflow);
    // Fetching node 0 again is a hit that yields its buffer number; releasing it leaves one
    // unpinned page, enough for the next fetch to succeed.
    ReleasePage(Fetch(Node(0), kFetchPin).buffer, kReleaseRecent);
    PageRef page = Fetch(Node(9), kFetchPin);
    EXPECT_NE(page.buffer, 0);
}

TEST_F(CacheTest, FetchingAPinnedPageWithoutPinUnpinsIt) {
    PageRef pinned = Fetch(Node(0), kFetchPin);
    EXPECT_TRUE(g_engine.descriptors[pinned.buffer].state & kPagePinned);
    // The flags of the latest fetch decide, since pins are not counted. Code that holds a page
    // pinned loses the pin if something it calls fetches the same page without one.
    PageRef again = Fetch(Node(0), 0);
    EXPECT_EQ(again.buffer, pinned.buffer);
    EXPECT_FALSE(g_engine.descriptors[pinned.buffer].state & kPagePinned);
    EXPECT_EQ(g_engine.lruHead, pinned.buffer);
}

TEST_F(CacheTest, FetchingACachedPageAsNewClearsItAndMarksItDirty) {
    PageRef page = Fetch(Node(0), kFetchNew);
    page.data[100] = 0x77;
    // Clears the dirty mark while keeping the page, so that the mark seen at the end can only come
    // from the second fetch.
    FlushPages(handle_, kFlushKeep);
    EXPECT_FALSE(g_engine.descriptors[page.buffer].state & kPageDirty);
    PageRef cleared = Fetch(Node(0), kFetchNew);
    EXPECT_EQ(cleared.buffer, page.buffer);
    EXPECT_EQ(cleared.data[100], 0);
    EXPECT_TRUE(g_engine.descriptors[page.buffer].state & kPageDirty);
}

TEST_F(CacheTest, AdjacentDirtyPagesGoOutInOneWrite) {
    PageRef first = Fetch(Node(0), kFetchNew);
    PageRef second = Fetch(Node(1), kFetchNew);
    // One write needs the pages side by side in memory as well as in the file, so the test first
    // makes sure of the neighbouring buffers.
    ASSERT_EQ(second.buffer, first.buffer + 1);
    std::memset(first.data, 0x11, 512);
    std::memset(second.data, 0x22, 512);
    uint64_t writes = SysCounters().writes;
    FlushPages(handle_, kFlushKeep);
    EXPECT_EQ(SysCounters().writes - writes, 1u);
    auto bytes = enginetest::ReadFileBytes(path_);
    ASSERT_GE(bytes.size(), Node(2));
    EXPECT_EQ(bytes[Node(0)], 0x11);
    EXPECT_EQ(bytes[Node(1) + 511], 0x22);
}

TEST_F(CacheTest, PagesNotAdjacentInTheFileAreWrittenSeparately) {
    Fetch(Node(0), kFetchNew);
    // Node 1 lies between the two in the file; a joined write would put the second page at the
    // wrong position.
    Fetch(Node(2), kFetchNew);
    uint64_t writes = SysCounters().writes;
    FlushPages(handle_, kFlushKeep);
    EXPECT_EQ(SysCounters().writes - writes, 2u);
}

TEST_F(CacheTest, DroppingEveryPageLeavesOneFreeRun) {
    // Nodes 1 and 3 are pinned, the others not, so the flush has to drop both kinds.
    for (int i = 0; i < 5; ++i) Fetch(Node(i), kFetchNew | (i % 2 ? kFetchPin : 0));
    FlushPages(handle_, kFlushDropAll);
    // The freed buffers must be joined with their free neighbours: one run from buffer 1 over all
    // nine, not several short ones.
    EXPECT_EQ(FreeRuns(), (std::vector<std::pair<uint16_t, uint8_t>>{{1, 9}}));
    EXPECT_EQ(g_engine.lruHead, 0);
}

TEST_F(CacheTest, ADirtyVictimIsWrittenBeforeItsBufferIsReused) {
    PageRef page = Fetch(Node(0), kFetchNew);
    std::memset(page.data, 0x5C, 512);
    // Nodes 1 to 8 fill the remaining buffers; node 9 then needs the one holding node 0, whose
    // bytes exist nowhere but in the cache.
    for (int i = 1; i <= 9; ++i) Fetch(Node(i), kFetchNew);  // the tenth page forces an eviction
    auto bytes = enginetest::ReadFileBytes(path_);
    ASSERT_GE(bytes.size(), Node(1));
    EXPECT_EQ(bytes[Node(0) + 7], 0x5C);
    PageRef back = Fetch(Node(0), 0);
    EXPECT_EQ(back.data[7], 0x5C) << "read back from the file";
}

TEST_F(CacheTest, LeastRecentlyUsedPageGivesWayFirst) {
    for (int i = 0; i < 9; ++i) Fetch(Node(i), 0);
    PageRef spared = Fetch(Node(0), 0);  // a hit does not move the page
    PageRef late = Fetch(Node(9), 0);
    EXPECT_EQ(late.buffer, spared.buffer) << "node 0 was the least recently brought in";
    // Takes the place of node 1 but enters at the end that gives way first, so node 11 evicts it
    // again and node 2, although older, stays.
    Fetch(Node(10), kFetchLeastRecent);
    PageRef next = Fetch(Node(11), 0);
    EXPECT_EQ(g_engine.descriptors[next.buffer].position, Node(11));
    const std::vector<uint32_t> order = LruOrder();
    EXPECT_EQ(std::ranges::find(order, Node(10)), order.end())
        << "a page brought in at the least recently used end goes first";
}

TEST_F(CacheTest, APinnedPageAtTheLeastRecentEndIsPassedOverByEvictionAndWriteBack) {
    PageRef pinned = Fetch(Node(0), kFetchNew | kFetchPin);
    std::memset(pinned.data, 0x5A, 512);
    std::vector<uint16_t> buffers;
    // Index k of this list belongs to node k + 1: buffers[1] is node 2 and buffers[2] is node 3.
    for (int i = 1; i <= 8; ++i) buffers.push_back(Fetch(Node(i), kFetchNew).buffer);
    Fetch(Node(9), 0);  // node 1 gives way, written with the next unpinned page
    EXPECT_EQ(g_engine.descriptors[pinned.buffer].position, Node(0));
    EXPECT_TRUE(g_engine.descriptors[pinned.buffer].state & kPagePinned);
    EXPECT_TRUE(g_engine.descriptors[pinned.buffer].state & kPageDirty);
    EXPECT_FALSE(g_engine.descriptors[buffers[1]].state & kPageDirty) << "node 2 went out with the victim";
    EXPECT_TRUE(g_engine.descriptors[buffers[2]].state & kPageDirty)
        << "only two unpinned pages are examined";
    auto bytes = enginetest::ReadFileBytes(path_);
    ASSERT_GE(bytes.size(), Node(1));
    // Extending the file filled it with zeros, so a 0 here shows that the 0x5A bytes of the pinned
    // page were not written.
    EXPECT_EQ(bytes[Node(0) + 7], 0) << "a page in the middle of a change is not written";
}

TEST_F(CacheTest, AVictimIsWrittenWithTheLeastRecentPagesOfItsOwnFileOnly) {
    const std::string otherPath = dir_.File("OTHER.IDX");
    OpenRequest request{};
    request.indexName = otherPath.c_str();
    uint16_t other = 0;
    ASSERT_EQ(DbOpenPair(1, &request, &other), kDbOk);
    std::filesystem::resize_file(otherPath, Node(16));
    // From the least recent end: this file's node 0, the other file's node 0,
    // this file's node 1, all dirty; then clean pages to fill the cache.
    Fetch(Node(0), kFetchNew);
    PageRef foreign;
    foreign.position = Node(0);
    // Fetched directly because the Fetch helper works on this fixture's own handle. Both files use
    // position Node(0), so only the handle tells the two pages apart.
    ASSERT_EQ(FetchPage(other, kFetchNew, foreign), kDbOk);
    std::memset(foreign.data, 0x0F, 512);
    PageRef second = Fetch(Node(1), kFetchNew);
    // Six clean pages join the three dirty ones and fill all nine buffers, so that the next fetch
    // must evict.
    for (int i = 2; i <= 7; ++i) Fetch(Node(i), 0);
    Fetch(Node(8), 0);  // this file's node 0 gives way
    EXPECT_FALSE(g_engine.descriptors[second.buffer].state & kPageDirty) << "written with the victim";
    EXPECT_TRUE(g_engine.descriptors[foreign.buffer].state & kPageDirty) << "another file's page waits";
    auto bytes = enginetest::ReadFileBytes(otherPath);
    ASSERT_GE(bytes.size(), Node(1));
    EXPECT_EQ(bytes[Node(0) + 7], 0);
}

TEST_F(CacheTest, ReleaseMovesPagesBetweenPinnedAndUnpinned) {
    PageRef page = Fetch(Node(0), 0);
    ReleasePage(page.buffer, kReleasePin);
    EXPECT_TRUE(g_engine.descriptors[page.buffer].state & kPagePinned);
    // A pinned page leaves the recency list, and as it is the only page cached, the list is empty.
    EXPECT_TRUE(LruOrder().empty());
    ReleasePage(page.buffer, kReleaseDirty);
    EXPECT_TRUE(g_engine.descriptors[page.buffer].state & kPagePinned) << "dirty alone changes nothing else";
    ReleasePage(page.buffer, kReleaseLeastRecent);
    EXPECT_FALSE(g_engine.descriptors[page.buffer].state & kPagePinned);
    EXPECT_EQ(g_engine.lruTail, page.buffer);
    // Buffer number 0 stands for no page; releasing it is accepted and returns 0.
    EXPECT_EQ(ReleasePage(0, kReleasePin), 0);
}

TEST_F(CacheTest, MakingAPageMostRecentMatchesPinningAndReleasingIt) {
    // Each case: the page (by fetch order) to move among five unpinned ones.
    for (int moved : {0, 2, 4}) {
        SCOPED_TRACE(moved);
        std::vector<uint32_t> expected;
        // The pass with false must come first: it records the order that pinning and releasing
        // produces, which the second pass compares with.
        for (bool direct : {false, true}) {
            // Empties the cache so that both passes fetch the same five pages into the same
            // starting order.
            FlushPages(handle_, kFlushDropAll);
            uint16_t buffer = 0;
            for (int i = 0; i < 5; ++i) {
                PageRef page = Fetch(Node(i), 0);
                if (i == moved) buffer = page.buffer;
            }
            if (direct) {
                MakeMostRecent(buffer);
                EXPECT_EQ(LruOrder(), expected);
            } else {
                ReleasePage(buffer, kReleasePin);
                ReleasePage(buffer, kReleaseRecent);
                expected = LruOrder();
                ASSERT_EQ(expected.front(), Node(moved));
            }
        }
    }
    PageRef pinned = Fetch(Node(6), kFetchPin);
    MakeMostRecent(pinned.buffer);
    EXPECT_TRUE(g_engine.descriptors[pinned.buffer].state & kPagePinned) << "a pinned page stays pinned";
}

TEST_F(CacheTest, PeekingFindsOnlyACachedUnpinnedPageAndMovesNothing) {
    // Peeks at the older of two pages, because moving the one already at the front would leave the
    // order unchanged and go unnoticed.
    PageRef older = Fetch(Node(1), 0);
    Fetch(Node(2), 0);
    const std::vector<uint32_t> before = LruOrder();
    PageRef peeked;
    peeked.position = Node(1);
    ASSERT_TRUE(PeekPage(handle_, peeked));
    EXPECT_EQ(peeked.buffer, older.buffer);
    EXPECT_EQ(peeked.data, older.data);
    EXPECT_EQ(LruOrder(), before) << "a peek is a hit, and a hit moves nothing";

    PageRef pinned = Fetch(Node(2), kFetchPin);
    PageRef notPeeked;
    notPeeked.position = Node(2);
    EXPECT_FALSE(PeekPage(handle_, notPeeked)) << "a pinned page";
    EXPECT_TRUE(g_engine.descriptors[pinned.buffer].state & kPagePinned);
    notPeeked.position = Node(3);
    EXPECT_FALSE(PeekPage(handle_, notPeeked)) << "a page not cached";
    // Refused peeks leave the reference without data, so a caller has to check the result before
    // using it.
    EXPECT_EQ(notPeeked.data, nullptr);
}

TEST_F(CacheTest, DiscardDropsDirtyPagesUnwritten) {
    PageRef page = Fetch(Node(3), kFetchNew);
    std::memset(page.data, 0x33, 512);
    // The counter must stand still while the buffer becomes free again: discarding gives up the
    // changes instead of saving them.
    uint64_t writes = SysCounters().writes;
    FlushPages(handle_, kFlushDiscard);
    EXPECT_EQ(SysCounters().writes, writes);
    EXPECT_EQ(FreeRuns(), (std::vector<std::pair<uint16_t, uint8_t>>{{1, 9}}));
}

TEST_F(CacheTest, AnUnreadablePageFailsAndKeepsNoBuffer) {
    Fetch(Node(40), kFetchPin, kDbIoError);  // behind the end of the file
    // The buffer taken for the read has to go back even though a pin was asked for; otherwise each
    // failed read would shrink the cache by one page.
    EXPECT_EQ(FreeRuns(), (std::vector<std::pair<uint16_t, uint8_t>>{{1, 9}}));
    EXPECT_EQ(g_engine.lruHead, 0);
}

}  // namespace
