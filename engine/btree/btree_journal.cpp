#include "engine/btree/btree_journal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/btree/node.h"
#include "engine/frame/frame.h"

namespace {

// Bytes of a node as they were, the whole node or a few of its bytes, are
// followed in Journal::bytes by this record of them, so that an undo walks
// the records back from the end.
struct SavedNode {
    uint32_t position;
    uint16_t at;      // offset in the node
    uint16_t length;  // the node size for a whole node
};

struct Level {
    uint16_t handle = 0;
    size_t bytesMark = 0;  // where this level's records start
    uint32_t endOfData = 0;
    size_t headerLength = 0;
    size_t cursorCount = 0;
    bool coversInner = false;
    uint32_t stamp = 0;  // tells this level's marks from every other's
    // The header's bytes, then the key cursors; it only grows, so that
    // opening a level copies and allocates nothing else once it has grown.
    std::vector<uint8_t> snapshot;
};

// Kept from one operation to the next, so that recording allocates nothing
// once the vectors have grown; operations run one at a time.
struct Journal {
    std::vector<Level> levels;
    size_t depth = 0;
    // Saved bytes and their records fill bytes[0, used); the rest is room
    // already had.
    std::vector<uint8_t> bytes;
    size_t used = 0;
    // Per cache buffer: the node it held when a level saved it whole, so
    // that a level sees without a search that it has the node already.
    struct WholeMark {
        uint32_t stamp = 0;
        uint32_t position = 0;
    };
    std::vector<WholeMark> savedWhole;
    uint32_t lastStamp = 0;
};

// At namespace scope rather than inside a function: the journal is asked
// for at every node change, and needs no guard of its first use there.
Journal g_journal;

Journal& TheJournal() { return g_journal; }

// Puts the saved bytes back into their node: a whole node is taken without
// reading, as all of it is replaced.
EngineStatus Restore(uint16_t handle, const SavedNode& saved, const uint8_t* bytes, uint32_t nodeSize) {
    PageRef page;
    page.position = saved.position;
    const bool whole = saved.length == nodeSize;
    EngineStatus status = FetchPage(handle, whole ? kFetchNew : 0, page);
    if (status != kDbOk) return status;
    std::memcpy(page.data + saved.at, bytes, saved.length);
    if (!whole) {
        MarkUnchecked(page.buffer);
        ReleasePage(page.buffer, kReleaseDirty);
    }
    return kDbOk;
}

// Room at the end of the journal for `length` bytes at offset `at` of the
// node on `page`, their record already written behind it; null when no open
// level of this index records them, or the level has the node whole already.
// Inline, so that a count's fixed length copies without a call.
[[gnu::always_inline]] inline uint8_t* Room(uint16_t indexHandle, const PageRef& page, uint16_t at,
                                            uint16_t length, bool whole) {
    Journal& journal = TheJournal();
    if (journal.depth == 0 || page.data == nullptr) return nullptr;
    const Level& level = journal.levels[journal.depth - 1];
    if (level.handle != indexHandle) return nullptr;
    // A node saved whole at this level comes back whole.  A node that left
    // the cache and came back in another buffer is saved again, which the
    // undo's order makes harmless.
    if (page.buffer < journal.savedWhole.size()) {
        const Journal::WholeMark& mark = journal.savedWhole[page.buffer];
        if (mark.stamp == level.stamp && mark.position == page.position) return nullptr;
    }
    // Every container grows before anything is written: one that cannot
    // grow leaves the journal as it was.
    if (whole && journal.savedWhole.size() <= page.buffer)
        journal.savedWhole.resize(g_engine.lastBuffer + 1u);
    const size_t end = journal.used + length + sizeof(SavedNode);
    if (journal.bytes.size() < end) journal.bytes.resize(std::max(journal.bytes.size() * 2, end));
    uint8_t* to = journal.bytes.data() + journal.used;
    const SavedNode saved{page.position, at, length};
    std::memcpy(to + length, &saved, sizeof saved);
    journal.used = end;
    if (whole) journal.savedWhole[page.buffer] = {level.stamp, page.position};
    return to;
}

// A stamp comes round again only after 2^32 of them; the marks of its last
// round go first.
uint32_t NextStamp(Journal& journal) {
    if (++journal.lastStamp == 0) {
        journal.savedWhole.assign(journal.savedWhole.size(), Journal::WholeMark{});
        journal.lastStamp = 1;
    }
    return journal.lastStamp;
}

// The nodes from `from` to the end of data become free nodes at the head of
// the chain, as cleared nodes must be.
EngineStatus ChainAppended(uint16_t handle, FileControlBlock* fcb, uint32_t from) {
    const uint32_t nodeSize = fcb->unitSize();
    for (uint32_t position = from; position < fcb->endOfData(); position += nodeSize) {
        PageRef page;
        page.position = position;
        EngineStatus status = FetchPage(handle, kFetchNew, page);
        if (status != kDbOk) return status;
        Node(page.data, nodeSize).setLink(fcb->freeChain());
        fcb->Set32(hdr::kFreeChain, position);
    }
    return kDbOk;
}

}  // namespace

IndexJournal::IndexJournal(uint16_t indexHandle) {
    Journal& journal = TheJournal();
    if (journal.depth > 0) {
        const Level& enclosing = journal.levels[journal.depth - 1];
        if (enclosing.coversInner && indexHandle != 0 && enclosing.handle == indexHandle) {
            level_ = kCovered;
            return;
        }
    }
    level_ = journal.depth;
    if (journal.levels.size() <= level_) journal.levels.resize(level_ + 1);
    Level& level = journal.levels[level_];
    FileControlBlock* fcb = ControlBlockOf(indexHandle);
    level.handle = fcb != nullptr ? indexHandle : 0;
    level.coversInner = false;
    level.stamp = NextStamp(journal);
    level.bytesMark = journal.used;
    if (fcb != nullptr) {
        level.endOfData = fcb->endOfData();
        // The fixed fields and the entry table (the roots) are all a tree
        // change touches of the header.
        level.headerLength =
            std::min<size_t>(hdr::kFixedSize + hdr::kEntrySize * fcb->entryCount(), fcb->imageLength);
        level.cursorCount = fcb->keyCursorCapacity;
        const size_t cursorBytes = sizeof(KeyCursor) * level.cursorCount;
        if (level.snapshot.size() < level.headerLength + cursorBytes)
            level.snapshot.resize(level.headerLength + cursorBytes);
        std::memcpy(level.snapshot.data(), fcb->image(), level.headerLength);
        std::memcpy(level.snapshot.data() + level.headerLength, fcb->keyCursors, cursorBytes);
    }
    // Opened only now: a copy that finds no memory throws before, and no
    // destructor would close a level opened earlier.
    journal.depth = level_ + 1;
}

IndexJournal::~IndexJournal() {
    if (level_ == kCovered) return;
    Journal& journal = TheJournal();
    journal.depth = level_;
    if (level_ == 0) journal.used = 0;
}

EngineStatus IndexJournal::Undo() {
    if (level_ == kCovered) return kDbOk;
    Journal& journal = TheJournal();
    Level& level = journal.levels[level_];
    FileControlBlock* fcb = ControlBlockOf(level.handle);
    if (fcb == nullptr) return kDbOk;
    const uint32_t nodeSize = fcb->unitSize();
    EngineStatus status = kDbOk;
    // Latest first, so that a node recorded twice ends as it was first.
    for (size_t end = journal.used; end > level.bytesMark;) {
        SavedNode saved;
        std::memcpy(&saved, journal.bytes.data() + end - sizeof saved, sizeof saved);
        end -= sizeof saved + saved.length;
        const EngineStatus restored = Restore(level.handle, saved, journal.bytes.data() + end, nodeSize);
        if (status == kDbOk) status = restored;
    }
    journal.used = level.bytesMark;
    // The marks of the records just dropped must not count.
    level.stamp = NextStamp(journal);

    // The file keeps its size and its appended nodes; everything else of
    // the header is as it was.
    const uint32_t allocated = fcb->allocatedSize();
    const uint32_t end = fcb->endOfData();
    std::memcpy(fcb->image(), level.snapshot.data(), level.headerLength);
    fcb->Set32(hdr::kAllocatedSize, allocated);
    fcb->Set32(hdr::kEndOfData, end);
    std::memcpy(fcb->keyCursors, level.snapshot.data() + level.headerLength,
                sizeof(KeyCursor) * std::min<size_t>(level.cursorCount, fcb->keyCursorCapacity));
    const EngineStatus chained = ChainAppended(level.handle, fcb, level.endOfData);
    if (status == kDbOk) status = chained;
    fcb->state |= kStateModified;
    return status;
}

JournalCover::JournalCover(IndexJournal& journal) : level_(journal.level_), covered_(true) {
    // A covered journal's level is its cover's, which covers already.
    if (level_ == IndexJournal::kCovered) return;
    Level& level = TheJournal().levels[level_];
    covered_ = level.coversInner;
    level.coversInner = true;
}

JournalCover::~JournalCover() {
    if (level_ != IndexJournal::kCovered) TheJournal().levels[level_].coversInner = covered_;
}

void JournalNode(uint16_t indexHandle, const PageRef& page, uint32_t nodeSize) {
    const auto length = static_cast<uint16_t>(nodeSize);
    uint8_t* to = Room(indexHandle, page, 0, length, true);
    if (to != nullptr) std::memcpy(to, page.data, length);
}

void JournalCount(uint16_t indexHandle, const PageRef& page, uint16_t at) {
    constexpr uint16_t kLength = sizeof(uint32_t);
    uint8_t* to = Room(indexHandle, page, at, kLength, false);
    if (to != nullptr) std::memcpy(to, page.data + at, kLength);
}
