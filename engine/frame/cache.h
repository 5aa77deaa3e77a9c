// The block cache: one engine-wide pool of 512-byte buffers holding the
// pages (nodes) of open index files, and the positioned transfers that every
// file access goes through.
//
// Buffer 0 is the scratch buffer for record transfers and never holds a page.
// Buffers 1..L (L = buffer count - 1) are free runs or pages; a page of k
// blocks occupies k consecutive buffers and only its first descriptor counts.
// Every buffer is in exactly one of: a free run (in the free-run list) or a
// valid page (its file's page list, in no order, and the global LRU list).
// The LRU list runs from the most recently used page; a pinned page keeps
// its place until it is released to one of the ends, and whoever looks for
// the least recently used pages passes it over.  So the unpinned pages stand
// in the order that taking pinned pages out of the list would give, without
// the moves; a file's least recently used pages are its pages in that order.
#pragma once

#include <cstdint>

#include "engine/db.h"
#include "engine/frame/frame.h"

struct BufferDescriptor {
    uint32_t position;
    uint16_t runLength;
    uint8_t state;   // kPage... bits; 0 = free
    uint16_t owner;  // index file handle
    uint16_t fileNext, filePrev;
    uint16_t globalNext, globalPrev;
};

constexpr uint8_t kPageValid = 0x02;
constexpr uint8_t kPagePinned = 0x04;
constexpr uint8_t kPageDirty = 0x08;
// A node that passed its structure check since it was read, or whose bytes
// the file held as a checked node when it was read (checked_pages.h).
constexpr uint8_t kPageChecked = 0x10;

// FetchPage flags.
constexpr unsigned kFetchNew = 0x01;  // do not read: clear and mark dirty
constexpr unsigned kFetchPin = 0x04;
constexpr unsigned kFetchLeastRecent = 0x10;  // an unpinned page goes to the LRU end
constexpr unsigned kFetchNotCached = 0x40;    // known not to be cached: skip the lookup

// ReleasePage flags.
constexpr unsigned kReleaseRecent = 0x02;  // unpin as most recently used
constexpr unsigned kReleasePin = 0x04;
constexpr unsigned kReleaseDirty = 0x08;
constexpr unsigned kReleaseLeastRecent = 0x10;  // unpin as least recently used

// FlushPages flags.
constexpr unsigned kFlushDropAll = 0x01;       // write dirty pages, drop every page
constexpr unsigned kFlushKeep = 0x08;          // write dirty pages, keep them clean
constexpr unsigned kFlushDropUnpinned = 0x10;  // write dirty unpinned pages, drop unpinned
constexpr unsigned kFlushDiscard = 0x40;       // drop every page without writing

// A page in work: the caller sets position; FetchPage fills buffer and data.
struct PageRef {
    uint16_t slot = 0;  // slot index within the node, for the B-tree's use
    uint8_t* data = nullptr;
    uint16_t buffer = 0;
    uint32_t position = 0;
};

// Sets up the free-run list after DbInit allocated the pool.
void ResetCacheLists();

// 0, or kDbOverflow when no buffers can be had, or kDbIoError when the
// page cannot be read (nothing is cached for it then).  Inline: a hit, the
// common case, is a look-up and a state bit.
[[nodiscard]] inline EngineStatus FetchPage(uint16_t handle, unsigned flags, PageRef& page);
// Returns the buffer number (0 for buffer 0, which is left alone).
uint16_t ReleasePage(uint16_t buffer, unsigned flags);
// Marks the page as a checked node, which the file holds too while the
// page is clean.
void MarkChecked(uint16_t buffer);
// The page's bytes are no longer a checked node (what the file holds there
// is settled when the page is written back).
void MarkUnchecked(uint16_t buffer);
// When the page at page.position is cached and not pinned, fills in buffer
// and data as FetchPage without flags would on that hit (which moves
// nothing), without the rest of a fetch's work; false otherwise.  Inline:
// the tree code peeks at every step and at every level it counts.
inline bool PeekPage(uint16_t handle, PageRef& page);
// Moves an unpinned page to the most recently used end of the LRU list:
// where pinning it and releasing it with kReleaseRecent would leave it.
void MakeMostRecent(uint16_t buffer);
void FlushPages(uint16_t handle, unsigned flags);

// Position kCurrentPosition transfers at the slot's current position.
constexpr uint32_t kCurrentPosition = 0xFFFFFFFF;
[[nodiscard]] EngineStatus ReadAt(uint32_t position, uint32_t length, void* buffer, uint16_t slot);
[[nodiscard]] EngineStatus WriteAt(uint32_t position, uint32_t length, const void* buffer, uint16_t slot);
// A hint that a ReadAt at `position` will follow soon.
void WillReadAt(uint32_t position, uint16_t slot);

// Writes the header image (an index file's dirty pages first).
[[nodiscard]] EngineStatus WriteHeader(uint16_t handle);
// Reads the header image again; an index file's cached pages are dropped.
[[nodiscard]] EngineStatus ReloadHeader(uint16_t handle);

// What the inline FetchPage and PeekPage need of the cache: its page index
// and the parts of a fetch beyond a hit.
namespace cache_detail {
constexpr size_t kMaxIndexSlots = size_t{1} << 17;  // twice the largest pool
extern uint16_t g_pageIndex[kMaxIndexSlots];
extern size_t g_indexMask;

inline size_t IndexHome(uint16_t handle, uint32_t position) {
    uint32_t key = (position / kBlockSize) * 0x9E3779B1u ^ handle * 0x85EBCA6Bu;
    return (key ^ (key >> 16)) & g_indexMask;
}

// The buffer of the cached page, 0 when it is not cached.
inline uint16_t IndexFind(uint16_t handle, uint32_t position) {
    for (size_t i = IndexHome(handle, position);; i = (i + 1) & g_indexMask) {
        const uint16_t b = g_pageIndex[i];
        if (b == 0 ||
            (g_engine.descriptors[b].owner == handle && g_engine.descriptors[b].position == position))
            return b;
    }
}

inline bool IsPinned(uint16_t buffer) { return (g_engine.descriptors[buffer].state & kPagePinned) != 0; }

// Brings the page at `position` into a buffer (FetchPage's flags); the
// buffer, or 0 with the status in `status`.
uint16_t BringIn(uint16_t handle, unsigned flags, uint32_t position, EngineStatus& status);
// Releases the pinned page as most recently used.
void UnpinAsRecent(uint16_t buffer);
// Clears the page and marks it dirty, as a new one.
void Renew(uint16_t buffer);
}  // namespace cache_detail

inline EngineStatus FetchPage(uint16_t handle, unsigned flags, PageRef& page) {
    uint16_t b = flags & kFetchNotCached ? 0 : cache_detail::IndexFind(handle, page.position);
    if (b == 0) {
        EngineStatus status = kDbOk;
        b = cache_detail::BringIn(handle, flags, page.position, status);
        if (b == 0) return status;
    } else if (flags & kFetchPin) {
        // Pinned in place: the release puts it where it belongs.
        g_engine.descriptors[b].state |= kPagePinned;
    } else if (cache_detail::IsPinned(b)) {
        cache_detail::UnpinAsRecent(b);
    }
    if (flags & kFetchNew) cache_detail::Renew(b);
    page.buffer = b;
    page.data = g_engine.bufferArea + static_cast<size_t>(b) * kBlockSize;
    return kDbOk;
}

inline bool PeekPage(uint16_t handle, PageRef& page) {
    const uint16_t b = cache_detail::IndexFind(handle, page.position);
    if (b == 0 || cache_detail::IsPinned(b)) return false;
    page.buffer = b;
    page.data = g_engine.bufferArea + static_cast<size_t>(b) * kBlockSize;
    return true;
}
