#include "engine/frame/cache.h"

#include <algorithm>
#include <cstring>

#include "engine/frame/checked_pages.h"
#include "engine/frame/frame.h"
#include "engine/host/sysfile.h"

namespace {

BufferDescriptor& D(uint16_t buffer) { return g_engine.descriptors[buffer]; }
uint8_t* BufferBytes(uint16_t buffer) {
    return g_engine.bufferArea + static_cast<size_t>(buffer) * kBlockSize;
}

// A doubly linked list through one pair of descriptor links; head is the
// most recently used (or lowest) end.
struct List {
    uint16_t& head;
    uint16_t& tail;
    uint16_t BufferDescriptor::*next;
    uint16_t BufferDescriptor::*prev;

    void Unlink(uint16_t b) {
        uint16_t n = D(b).*next, p = D(b).*prev;
        if (p != 0)
            D(p).*next = n;
        else
            head = n;
        if (n != 0)
            D(n).*prev = p;
        else
            tail = p;
        D(b).*next = D(b).*prev = 0;
    }
    void PushHead(uint16_t b) {
        D(b).*prev = 0;
        D(b).*next = head;
        if (head != 0)
            D(head).*prev = b;
        else
            tail = b;
        head = b;
    }
    void PushTail(uint16_t b) {
        D(b).*next = 0;
        D(b).*prev = tail;
        if (tail != 0)
            D(tail).*next = b;
        else
            head = b;
        tail = b;
    }
    void InsertAfter(uint16_t after, uint16_t b) {
        if (after == 0) return PushHead(b);
        uint16_t n = D(after).*next;
        D(b).*prev = after;
        D(b).*next = n;
        D(after).*next = b;
        if (n != 0)
            D(n).*prev = b;
        else
            tail = b;
    }
    // b takes over the place of `old` in the list.
    void Replace(uint16_t old, uint16_t b) {
        uint16_t n = D(old).*next, p = D(old).*prev;
        D(b).*next = n;
        D(b).*prev = p;
        if (p != 0)
            D(p).*next = b;
        else
            head = b;
        if (n != 0)
            D(n).*prev = b;
        else
            tail = b;
    }
};

List FreeRuns() {
    return {g_engine.freeRunHead, g_engine.freeRunTail, &BufferDescriptor::globalNext,
            &BufferDescriptor::globalPrev};
}
List Lru() {
    return {g_engine.lruHead, g_engine.lruTail, &BufferDescriptor::globalNext, &BufferDescriptor::globalPrev};
}
List FilePages(FileControlBlock* fcb) {
    return {fcb->pageHead, fcb->pageTail, &BufferDescriptor::fileNext, &BufferDescriptor::filePrev};
}

FileControlBlock* OwnerOf(uint16_t buffer) { return g_engine.handles[D(buffer).owner].fcb; }

}  // namespace

// The cached pages by file and position: open addressing with linear
// probing, sized at start-up to at least twice the pool so that it stays
// at most half full.
namespace cache_detail {
uint16_t g_pageIndex[kMaxIndexSlots];
size_t g_indexMask = 0;
}  // namespace cache_detail

namespace {

using cache_detail::g_indexMask;
using cache_detail::g_pageIndex;
using cache_detail::IndexFind;
using cache_detail::IndexHome;
using cache_detail::IsPinned;

void IndexAdd(uint16_t b) {
    size_t i = IndexHome(D(b).owner, D(b).position);
    while (g_pageIndex[i] != 0) i = (i + 1) & g_indexMask;
    g_pageIndex[i] = b;
}

// Removes page b and moves later members of its probe run back into the gap.
void IndexRemove(uint16_t b) {
    size_t i = IndexHome(D(b).owner, D(b).position);
    while (g_pageIndex[i] != b) i = (i + 1) & g_indexMask;
    g_pageIndex[i] = 0;
    for (size_t j = (i + 1) & g_indexMask; g_pageIndex[j] != 0; j = (j + 1) & g_indexMask) {
        uint16_t moved = g_pageIndex[j];
        size_t home = IndexHome(D(moved).owner, D(moved).position);
        bool reachable = i < j ? (home > i && home <= j) : (home > i || home <= j);
        if (!reachable) {
            g_pageIndex[i] = moved;
            g_pageIndex[j] = 0;
            i = j;
        }
    }
}

// A page leaves the cache: its buffers become free.
void DropPage(uint16_t b) {
    IndexRemove(b);
    D(b).state = 0;
}

// Links a page that is in no list into its file's pages and at one end of
// the LRU list.
void LinkPage(uint16_t b, bool leastRecent) {
    FilePages(OwnerOf(b)).PushHead(b);
    if (leastRecent)
        Lru().PushTail(b);
    else
        Lru().PushHead(b);
}

// Moves the page to one end of the list; a page there already stays.
void MoveToEnd(List list, uint16_t b, bool leastRecent) {
    if ((leastRecent ? list.tail : list.head) == b) return;
    list.Unlink(b);
    if (leastRecent)
        list.PushTail(b);
    else
        list.PushHead(b);
}

void Unpin(uint16_t b, bool leastRecent) {
    D(b).state &= static_cast<uint8_t>(~kPagePinned);
    MoveToEnd(Lru(), b, leastRecent);
}

// Writes the pages (all of one file) in ascending file position, merging
// pages that continue each other both in the pool and in the file into one
// write.  Write errors are not reported, as the callers of a flush expect
// no status; the file remembers them (kStateWriteLost) for its close.
void WriteBack(uint16_t* queue, size_t count, bool drop) {
    if (count == 0) return;
    std::sort(queue, queue + count, [](uint16_t a, uint16_t b) { return D(a).position < D(b).position; });
    FileControlBlock* fcb = OwnerOf(queue[0]);
    uint32_t nodeSize = fcb->unitSize();
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count) {
            const BufferDescriptor& last = D(queue[i + run - 1]);
            uint16_t nextBuffer = queue[i + run];
            if (nextBuffer != queue[i + run - 1] + last.runLength ||
                D(nextBuffer).position != last.position + nodeSize)
                break;
            ++run;
        }
        const bool written = WriteAt(D(queue[i]).position, static_cast<uint32_t>(run * nodeSize),
                                     BufferBytes(queue[i]), fcb->sysSlot) == kDbOk;
        if (!written) fcb->state |= kStateWriteLost;
        for (size_t j = i; j < i + run; ++j) {
            BufferDescriptor& d = D(queue[j]);
            RememberChecked(fcb, d.position, written && (d.state & kPageChecked));
            if (drop)
                DropPage(queue[j]);
            else
                d.state = static_cast<uint8_t>(d.state & ~kPageDirty);
        }
        i += run;
    }
}

// The pages of one write-back; a pool holds fewer pages than buffers.
uint16_t g_writeQueue[size_t{1} << 16];

// Lets a dirty victim give way: it and the dirty pages among the least
// recently used of its file go to disk together and stay cached, clean.
// The pages of a file are all of one run length, so the victim is the least
// recently used unpinned page of its file and the others follow it.
void WriteBackVictim(uint16_t victim) {
    uint16_t* queue = g_writeQueue;
    size_t count = 0;
    queue[count++] = victim;
    const uint16_t batch = DbSettings().writeBackBatch;
    const uint16_t owner = D(victim).owner;
    for (uint16_t seen = 0, b = victim; b != 0 && seen < batch; b = D(b).globalPrev) {
        if (D(b).owner != owner || IsPinned(b)) continue;
        ++seen;
        if (b != victim && (D(b).state & kPageDirty)) queue[count++] = b;
    }
    WriteBack(queue, count, false);
}

void RebuildFreeRuns() {
    g_engine.freeRunHead = g_engine.freeRunTail = 0;
    List freeRuns = FreeRuns();
    uint16_t b = 1;
    while (b <= g_engine.lastBuffer) {
        if (D(b).state != 0) {
            b = static_cast<uint16_t>(b + D(b).runLength);
            continue;
        }
        uint16_t start = b;
        while (b <= g_engine.lastBuffer && D(b).state == 0) b = static_cast<uint16_t>(b + D(b).runLength);
        D(start).runLength = static_cast<uint16_t>(b - start);
        freeRuns.PushTail(start);
    }
}

// First fit in buffer order; 0 when no free run is long enough.
uint16_t TakeFreeRun(uint16_t k) {
    List freeRuns = FreeRuns();
    for (uint16_t b = g_engine.freeRunHead; b != 0; b = D(b).globalNext) {
        uint16_t length = D(b).runLength;
        if (length < k) continue;
        if (length == k) {
            freeRuns.Unlink(b);
        } else {
            uint16_t rest = static_cast<uint16_t>(b + k);
            D(rest).runLength = static_cast<uint16_t>(length - k);
            D(rest).state = 0;
            freeRuns.Replace(b, rest);
        }
        return b;
    }
    return 0;
}

// Puts a free run back into the list in buffer order, merged into the run
// before it when that one ends where this one starts.
void InsertFreeRun(uint16_t start, uint16_t length) {
    D(start).state = 0;
    D(start).runLength = length;
    uint16_t before = 0;
    for (uint16_t b = g_engine.freeRunHead; b != 0 && b < start; b = D(b).globalNext) before = b;
    if (before != 0 && before + D(before).runLength == start) {
        D(before).runLength = static_cast<uint16_t>(D(before).runLength + length);
        return;
    }
    FreeRuns().InsertAfter(before, start);
}

// Takes the least recently used unpinned page of at least k buffers; 0
// when none.
uint16_t TakeVictim(uint16_t k) {
    uint16_t victim = g_engine.lruTail;
    while (victim != 0 && (IsPinned(victim) || D(victim).runLength < k)) victim = D(victim).globalPrev;
    if (victim == 0) return 0;
    if (D(victim).state & kPageDirty) WriteBackVictim(victim);
    FilePages(OwnerOf(victim)).Unlink(victim);
    Lru().Unlink(victim);
    IndexRemove(victim);
    uint16_t r = D(victim).runLength;
    if (r == k) return victim;
    uint16_t behind = static_cast<uint16_t>(victim + r);
    if (behind <= g_engine.lastBuffer && D(behind).state == 0) {
        uint16_t moved = static_cast<uint16_t>(victim + k);
        D(moved).runLength = static_cast<uint16_t>(D(behind).runLength + r - k);
        D(moved).state = 0;
        FreeRuns().Replace(behind, moved);
        return victim;
    }
    InsertFreeRun(victim, static_cast<uint16_t>(r - k));
    return static_cast<uint16_t>(victim + r - k);
}

uint16_t AllocateBuffers(uint16_t k) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint16_t b = TakeFreeRun(k);
        if (b == 0) b = TakeVictim(k);
        if (b != 0) return b;
        if (g_engine.lruHead == 0) return 0;
        for (uint16_t h = 1; h <= g_engine.slotCount; ++h) {
            FileControlBlock* fcb = ControlBlockOf(h);
            if (fcb != nullptr && fcb->isIndex()) FlushPages(h, kFlushDropUnpinned);
        }
    }
    return 0;
}

}  // namespace

void ResetCacheLists() {
    std::memset(g_engine.descriptors, 0, sizeof(BufferDescriptor) * (g_engine.lastBuffer + 1u));
    D(0).runLength = 1;
    D(1).runLength = static_cast<uint16_t>(g_engine.lastBuffer);
    g_engine.freeRunHead = g_engine.freeRunTail = 1;
    g_engine.lruHead = g_engine.lruTail = 0;
    size_t slots = 2;
    while (slots < 2u * (g_engine.lastBuffer + 1u)) slots *= 2;
    g_indexMask = slots - 1;
    std::memset(g_pageIndex, 0, slots * sizeof g_pageIndex[0]);
}

namespace cache_detail {

uint16_t BringIn(uint16_t handle, unsigned flags, uint32_t position, EngineStatus& status) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr || fcb->unitSize() < kBlockSize) {
        status = kDbIllegalParameter;
        return 0;
    }
    const auto k = static_cast<uint16_t>(fcb->unitSize() / kBlockSize);
    const uint16_t b = AllocateBuffers(k);
    if (b == 0) {
        status = kDbOverflow;
        return 0;
    }
    BufferDescriptor& d = D(b);
    d.position = position;
    d.runLength = k;
    d.owner = handle;
    d.state = kPageValid;
    if (!(flags & kFetchNew)) {
        if (ReadAt(position, fcb->unitSize(), BufferBytes(b), fcb->sysSlot) != kDbOk) {
            // Taking an unreadable node as a new, empty one would write the
            // empty node over it later: the fetch fails and keeps nothing.
            d.state = 0;
            RebuildFreeRuns();
            status = kDbIoError;
            return 0;
        }
        if (HoldsChecked(fcb, position)) d.state |= kPageChecked;
    }
    IndexAdd(b);
    const bool pin = flags & kFetchPin;
    if (pin) d.state |= kPagePinned;
    LinkPage(b, !pin && (flags & kFetchLeastRecent));
    return b;
}

void UnpinAsRecent(uint16_t buffer) { Unpin(buffer, false); }

void Renew(uint16_t buffer) {
    std::memset(BufferBytes(buffer), 0, D(buffer).runLength * kBlockSize);
    D(buffer).state = static_cast<uint8_t>((D(buffer).state | kPageDirty) & ~kPageChecked);
}

}  // namespace cache_detail

uint16_t ReleasePage(uint16_t buffer, unsigned flags) {
    if (buffer == 0) return 0;
    BufferDescriptor& d = D(buffer);
    if (flags & kReleaseDirty) {
        d.state |= kPageDirty;
        if (flags == kReleaseDirty) return buffer;
    }
    const bool pinned = IsPinned(buffer);
    if ((flags & kReleasePin) && !pinned) {
        d.state |= kPagePinned;
    } else if ((flags & (kReleaseRecent | kReleaseLeastRecent)) && pinned) {
        Unpin(buffer, (flags & kReleaseLeastRecent) != 0);
    }
    return buffer;
}

void MarkChecked(uint16_t buffer) {
    BufferDescriptor& d = D(buffer);
    d.state |= kPageChecked;
    if (!(d.state & kPageDirty)) RememberChecked(OwnerOf(buffer), d.position, true);
}

void MarkUnchecked(uint16_t buffer) { D(buffer).state &= static_cast<uint8_t>(~kPageChecked); }

void MakeMostRecent(uint16_t buffer) {
    if (buffer == 0 || IsPinned(buffer)) return;
    MoveToEnd(Lru(), buffer, false);
}

void FlushPages(uint16_t handle, unsigned flags) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return;
    uint16_t* queue = g_writeQueue;
    size_t count = 0;
    if (flags & (kFlushDiscard | kFlushDropAll)) ForgetChecked(fcb);
    if (flags & kFlushKeep) {
        for (uint16_t b = fcb->pageHead; b != 0; b = D(b).fileNext)
            if (D(b).state & kPageDirty) queue[count++] = b;
        WriteBack(queue, count, false);
        return;
    }
    if (!(flags & (kFlushDiscard | kFlushDropAll | kFlushDropUnpinned))) return;
    const bool keepPinned = !(flags & (kFlushDiscard | kFlushDropAll));
    const bool write = !(flags & kFlushDiscard);
    List pages = FilePages(fcb);
    for (uint16_t b = fcb->pageHead; b != 0;) {
        const uint16_t next = D(b).fileNext;
        if (!(keepPinned && IsPinned(b))) {
            if (write && (D(b).state & kPageDirty))
                queue[count++] = b;
            else
                DropPage(b);
            pages.Unlink(b);
            Lru().Unlink(b);
        }
        b = next;
    }
    WriteBack(queue, count, true);
    RebuildFreeRuns();
}

void WillReadAt(uint32_t position, uint16_t slot) { SysFileWillRead(slot, position); }

EngineStatus ReadAt(uint32_t position, uint32_t length, void* buffer, uint16_t slot) {
    uint32_t count = length;
    if (position == kCurrentPosition) return SysFileRead(slot, &count, buffer);
    return SysFileReadAt(slot, position, &count, buffer);
}

EngineStatus WriteAt(uint32_t position, uint32_t length, const void* buffer, uint16_t slot) {
    uint32_t count = length;
    if (position == kCurrentPosition) return SysFileWrite(slot, &count, buffer);
    return SysFileWriteAt(slot, position, &count, buffer);
}

EngineStatus WriteHeader(uint16_t handle) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return kDbIllegalParameter;
    if (fcb->isIndex()) FlushPages(handle, kFlushKeep);
    return WriteAt(0, fcb->imageLength, fcb->image(), fcb->sysSlot);
}

EngineStatus ReloadHeader(uint16_t handle) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return kDbIllegalParameter;
    EngineStatus status = ReadAt(0, fcb->imageLength, fcb->image(), fcb->sysSlot);
    fcb->ForgetEntryHints();
    if (fcb->isIndex()) FlushPages(handle, kFlushDiscard);
    return status;
}
