// Internals of changing a tree: nodes pinned while they are changed, node
// allocation, and the moves of entries between sibling nodes.
//
// Invariants every change keeps: entries in key order (equal values by
// record position when the key allows duplicates), every non-root node's
// parent position right, every stored subtree count equal to the entries of
// that child's subtree, freed nodes on the file's free-node chain.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/btree/btree_access.h"
#include "engine/btree/btree_journal.h"

// A node pinned for a change; released (dirty when touched) when the holder
// lets go, as ReleaseNode orders it.
class PinnedNode {
public:
    explicit PinnedNode(const Tree& tree) : tree_(&tree) {}
    ~PinnedNode() { Release(); }
    PinnedNode(const PinnedNode&) = delete;
    PinnedNode& operator=(const PinnedNode&) = delete;

    // Pins the node for a change (recorded in an open journal).
    EngineStatus Pin(uint32_t position) {
        EngineStatus status = PinUnrecorded(position);
        if (status == kDbOk) Record();
        return status;
    }
    // Pins the node for a change that its holder records first: Record for
    // the whole node, or JournalCount for a count alone.
    EngineStatus PinUnrecorded(uint32_t position) {
        Release();
        return FetchNode(*tree_, position, kFetchPin, page_);
    }
    void Record() { JournalNode(tree_->handle, page_, tree_->nodeSize); }
    // Takes over what `other` holds.
    void Take(PinnedNode& other) {
        Release();
        page_ = other.page_;
        dirty_ = other.dirty_;
        other.page_ = PageRef{};
        other.dirty_ = false;
    }
    void Release() {
        ReleaseNode(page_, dirty_);
        dirty_ = false;
    }
    // Hands the page over to the caller, who releases it.
    PageRef Detach() {
        PageRef page = page_;
        page_ = PageRef{};
        dirty_ = false;
        return page;
    }

    Node node() const { return Node(page_.data, tree_->nodeSize); }
    uint32_t position() const { return page_.position; }
    PageRef& page() { return page_; }
    void Touch() { dirty_ = true; }

private:
    const Tree* tree_;
    PageRef page_;
    bool dirty_ = false;
};

// Marks the index file changed and, with write-through, writes its pages.
void TreeChanged(const Tree& tree);
void WriteThrough(const Tree& tree);

// A formatted node of the tree's key (parent 0) held pinned and dirty.
[[nodiscard]] EngineStatus AllocateTreeNode(const Tree& tree, bool interior, PinnedNode& holder);
// Room in the file for `count` more nodes, so that allocating them cannot
// fail for want of disk space; the host's status when it refuses.
[[nodiscard]] EngineStatus ReserveNodes(const Tree& tree, unsigned count);
// Clears the node, puts it at the head of the free-node chain, releases it.
void FreeTreeNode(const Tree& tree, PinnedNode& holder);

// The entry on its way into a node, with its key bytes kept stable.
struct PendingEntry {
    NodeEntry entry;
    std::vector<uint8_t> key;
    std::vector<uint8_t> spare;  // the next key bytes while `key` may still be their source
    // Copies the entry and its key bytes (which may lie in `key` itself).
    void Set(const NodeEntry& e);
    // A value of `length` bytes padded with zeros to `stored` bytes.
    void SetValue(const void* value, uint16_t length, uint16_t stored, uint32_t record);
};

// Splits full node X (child k of P, or the root) around the pending entry
// that belongs at slot s.  On success X keeps the lower part, a new node Y
// the upper part, and `pending` becomes the separator to insert into P at
// k + 1.  When X is the root a new root P is made first.  kDbOverflow when no
// split leaves both halves within a node.
[[nodiscard]] EngineStatus SplitNode(const Tree& tree, PinnedNode& x, unsigned s, PendingEntry& pending,
                                     PinnedNode& p, unsigned& k);
// Tries to place the pending entry at slot s of X by redistributing X, its
// sibling (child k - 1 when `toLeft`, else child k + 1 of P) and their
// separator.  `done` tells whether it was placed; nothing changes when not.
[[nodiscard]] EngineStatus ShiftIntoSibling(const Tree& tree, PinnedNode& x, unsigned s,
                                            const PendingEntry& pending, PinnedNode& p, unsigned k,
                                            bool toLeft, bool& done);
// Children k and k + 1 of P, around P's entry k + 1: merges the right into
// the left when they fit in one node (freeing the right, dropping the
// separator from P); otherwise evens them out when the sibling of the
// underfull node (`siblingIsLeft`) can spare entries.  A new separator that
// does not fit P in place is left in `raised` (raise = true) for the caller to
// insert into P at k + 1 once it has released the nodes.
enum class Rebalanced { Nothing, Merged, Borrowed };
[[nodiscard]] EngineStatus MergeOrBorrow(const Tree& tree, PinnedNode& p, unsigned k, PinnedNode& left,
                                         PinnedNode& right, bool siblingIsLeft, Rebalanced& outcome,
                                         PendingEntry& raised, bool& raise);
