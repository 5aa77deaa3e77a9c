// Taking back a change to an index's trees that could not be finished.
//
// While a journal is open, the tree code records every node's bytes before
// it first changes them; undoing puts those bytes back, together with the
// header image (roots, free-node chain) and the key cursors as they were.
// Nodes appended meanwhile stay in the data area as free nodes: the file
// already holds them and pages for them may still be cached.  Journals nest;
// an inner one takes back only what changed since it was opened, and what it
// keeps belongs to the outer one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/frame/cache.h"

class IndexJournal {
public:
    // Starts recording the changes to the index file `indexHandle`; handle 0
    // (no index) records nothing.  Opened directly within a covering journal
    // of the same index it records into that one.
    explicit IndexJournal(uint16_t indexHandle);
    // Keeps the changes.
    ~IndexJournal();
    IndexJournal(const IndexJournal&) = delete;
    IndexJournal& operator=(const IndexJournal&) = delete;

    // Puts the index back as it was when this journal was opened (a covered
    // journal leaves that to its cover).  Fails only when the cache cannot
    // take a node back in (kDbOverflow).
    EngineStatus Undo();

private:
    friend class JournalCover;
    static constexpr size_t kCovered = SIZE_MAX;
    size_t level_;
};

// While it lives, `journal` covers the journals opened directly within it
// for its index: those then record into it and take nothing back
// themselves, which saves their copies of the header and cursors.  Whoever
// holds the cover takes the journal back after every failure inside it.
class JournalCover {
public:
    explicit JournalCover(IndexJournal& journal);
    ~JournalCover();
    JournalCover(const JournalCover&) = delete;
    JournalCover& operator=(const JournalCover&) = delete;

private:
    size_t level_;
    bool covered_;  // whether the level covered before
};

// Records the node in `page` before the tree code changes it.
void JournalNode(uint16_t indexHandle, const PageRef& page, uint32_t nodeSize);
// Records the 32-bit subtree count at offset `at` of the node before a
// change of that count alone.
void JournalCount(uint16_t indexHandle, const PageRef& page, uint16_t at);
