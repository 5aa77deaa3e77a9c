// Inserting and deleting entries of one key's tree.
#include "engine/btree/btree_change.h"

#include <algorithm>

namespace {

// Stores `count` as the subtree count of the child at `childPosition` in its
// parent and recomputes upward to the root.
EngineStatus RefreshCounts(const Tree& tree, uint32_t childPosition, uint32_t parent, uint32_t count) {
    for (unsigned depth = 0; parent != 0; ++depth) {
        if (depth >= kMaxTreeDepth) return kDbIoError;
        PinnedNode p(tree);
        if (p.Pin(parent) != kDbOk) return kDbIoError;
        Node node = p.node();
        const int k = node.childIndexOf(childPosition);
        if (k < 0) return kDbIoError;
        if (node.childCount(k) != count) {
            node.setChildCount(k, count);
            p.Touch();
        }
        count = node.subtreeCount();
        childPosition = parent;
        parent = node.link();
    }
    return kDbOk;
}

EngineStatus RefreshFrom(const Tree& tree, PinnedNode& holder) {
    const Node node = holder.node();
    const uint32_t at = holder.position(), parent = node.link(), count = node.subtreeCount();
    holder.Release();
    return RefreshCounts(tree, at, parent, count);
}

// The index in P of the child at `position`, as the path's step to P says;
// -1 when the tree no longer matches the path.
int ChildOnPath(const DescentPath& path, unsigned levels, const Node& p, uint32_t position) {
    if (levels == 0) return -1;
    const unsigned k = path.steps[levels - 1].child;
    return k <= p.count() && p.interior() && p.child(k) == position ? static_cast<int>(k) : -1;
}

// Records child k's subtree count in the node on `page` before it changes.
void JournalChildCount(const Tree& tree, const PageRef& page, const Node& node, unsigned k) {
    JournalCount(tree.handle, page, static_cast<uint16_t>(node.slot(k) - node::kChildCountBack));
}

// The ancestors on steps `stop` to `levels - 1` of the path count `delta`
// entries more for the child each leads to, `child` being the child of the
// lowest; the same as recomputing the counts of a sound tree, without
// reading every child's count.  Nothing else is fetched while a node
// changes, so it needs no pin; it ends where a released interior node goes.
EngineStatus AddToPathCounts(const Tree& tree, const DescentPath& path, unsigned levels, unsigned stop,
                             uint32_t child, int delta) {
    for (unsigned i = levels; i > stop; --i) {
        PageRef page;
        if (FetchPathNode(tree, path.steps[i - 1].node, page) != kDbOk) return kDbIoError;
        Node node = NodeOf(tree, page);
        const int k = ChildOnPath(path, i, node, child);
        if (k < 0) return kDbIoError;
        JournalChildCount(tree, page, node, k);
        node.setChildCount(k, node.childCount(k) + static_cast<uint32_t>(delta));
        ReleasePage(page.buffer, kReleaseDirty);
        MakeMostRecent(page.buffer);
        child = page.position;
    }
    return kDbOk;
}

// The counts above `holder`, which gained one entry, brought up to date;
// `levels` ancestors of it lie on the path when there is one.
EngineStatus CountFrom(const Tree& tree, PinnedNode& holder, const DescentPath* path, unsigned levels) {
    if (path == nullptr) return RefreshFrom(tree, holder);
    const uint32_t at = holder.position();
    holder.Release();
    return AddToPathCounts(tree, *path, levels, 0, at, 1);
}

// Inserts the pending entry at slot s of the node at `position`: in place
// when it fits, else by shifting into a sibling, else by splitting and
// carrying the separator up.  `path`, when given, leads from the root to the
// node's parent.
EngineStatus InsertAt(const Tree& tree, uint32_t position, unsigned s, PendingEntry& pending,
                      const DescentPath* path = nullptr) {
    PinnedNode x(tree);
    EngineStatus status = x.Pin(position);
    unsigned levels = path != nullptr ? path->depth : 0;  // x's ancestors on the path
    for (unsigned depth = 0; status == kDbOk; ++depth) {
        if (depth >= kMaxTreeDepth) return kDbIoError;
        Node node = x.node();
        if (path != nullptr && node.link() != (levels > 0 ? path->steps[levels - 1].node : 0))
            return kDbIoError;
        if (node.freeSpace() >= node::EntryWeight(node.interior(), pending.entry.keyLength)) {
            InsertEntry(node, s, pending.entry);
            x.Touch();
            return CountFrom(tree, x, path, levels);
        }
        PinnedNode p(tree);
        unsigned k = 0;
        if (node.link() != 0) {
            status = p.Pin(node.link());
            if (status != kDbOk) return status;
            const int index = p.node().childIndexOf(x.position());
            if (index < 0) return kDbIoError;
            k = static_cast<unsigned>(index);
            bool done = false;
            if (k > 0) status = ShiftIntoSibling(tree, x, s, pending, p, k, true, done);
            if (status == kDbOk && !done && k + 1 <= p.node().count())
                status = ShiftIntoSibling(tree, x, s, pending, p, k, false, done);
            if (status != kDbOk) return status;
            if (done) {
                x.Release();
                return CountFrom(tree, p, path, levels > 0 ? levels - 1 : 0);
            }
        }
        status = SplitNode(tree, x, s, pending, p, k);
        x.Take(p);
        s = k + 1;
        if (levels > 0) --levels;
    }
    return status;
}

// The levels from the node at `position` (with `levels` ancestors on the
// path) up where Rebalance only counts one entry less: nodes that are not
// underfull, which move nothing.  Seen without a pin; a node that does not
// match the path ends them.  `settled` tells whether they reach a root that
// keeps entries, which leaves nothing else to do.
unsigned CountOnlyLevels(const Tree& tree, const DescentPath& path, uint32_t position, unsigned levels,
                         int32_t underfull, bool& settled) {
    settled = false;
    unsigned passed = 0;
    for (;; ++passed) {
        PageRef page;
        const uint32_t parent = passed < levels ? path.steps[levels - 1 - passed].node : 0;
        if (FetchPathNode(tree, position, page) != kDbOk) return passed;
        const Node node = NodeOf(tree, page);
        if (node.link() != parent) return passed;
        if (parent == 0) {
            settled = node.count() != 0;
            return passed;
        }
        if (node.freeSpace() >= underfull) return passed;
        position = parent;
    }
}

// Mends the node at `position` after it lost an entry, level by level up to
// the root, refreshing each level's subtree count; an empty root goes.
// `path`, when given, leads from the root to the node's parent and nothing
// was recounted yet: each count on the way up then falls by one, the same
// as recounting a sound tree, until a raised separator recounts them.
// A node and its parent are recorded whole only when they are mended; a
// parent that just counts one entry less records that count alone.
EngineStatus Rebalance(const Tree& tree, uint32_t position, const DescentPath* path = nullptr) {
    const int32_t underfull = static_cast<int32_t>((tree.nodeSize - 8) / 2);
    unsigned levels = path != nullptr ? path->depth : 0;  // the node's ancestors on the path
    for (unsigned depth = 0;; ++depth) {
        if (depth >= kMaxTreeDepth) return kDbIoError;
        if (path != nullptr) {
            bool settled = false;
            const unsigned passed = CountOnlyLevels(tree, *path, position, levels, underfull, settled);
            if (passed > 0) {
                EngineStatus status = AddToPathCounts(tree, *path, levels, levels - passed, position, -1);
                if (status != kDbOk) return status;
                levels -= passed;
                position = path->steps[levels].node;
                depth += passed;
            }
            if (settled) return kDbOk;
        }
        PinnedNode x(tree);
        EngineStatus status = x.PinUnrecorded(position);
        if (status != kDbOk) return status;
        const uint32_t parent = x.node().link();
        if (parent == 0) break;
        PinnedNode p(tree);
        status = p.PinUnrecorded(parent);
        if (status != kDbOk) return status;
        const int index = path != nullptr ? ChildOnPath(*path, levels, p.node(), position)
                                          : p.node().childIndexOf(position);
        if (index < 0) return kDbIoError;
        const auto k = static_cast<unsigned>(index);

        Rebalanced outcome = Rebalanced::Nothing;
        PendingEntry raised;
        bool raise = false;
        unsigned raiseSlot = 0;
        if (x.node().freeSpace() >= underfull) {
            x.Record();
            p.Record();
            PinnedNode sibling(tree);
            if (k > 0) {
                status = sibling.Pin(p.node().child(k - 1));
                if (status == kDbOk)
                    status = MergeOrBorrow(tree, p, k - 1, sibling, x, true, outcome, raised, raise);
                raiseSlot = k;
            }
            if (status == kDbOk && outcome == Rebalanced::Nothing && k < p.node().count()) {
                status = sibling.Pin(p.node().child(k + 1));
                if (status == kDbOk)
                    status = MergeOrBorrow(tree, p, k, x, sibling, false, outcome, raised, raise);
                raiseSlot = k + 1;
            }
            if (status != kDbOk) return status;
        }
        if (outcome == Rebalanced::Nothing) {
            Node node = p.node();
            const uint32_t count = path != nullptr ? node.childCount(k) - 1 : x.node().subtreeCount();
            if (node.childCount(k) != count) {
                JournalChildCount(tree, p.page(), node, k);
                node.setChildCount(k, count);
                p.Touch();
            }
        }
        x.Release();
        p.Release();
        if (raise) {
            path = nullptr;
            status = InsertAt(tree, parent, raiseSlot, raised);
            if (status != kDbOk) return status;
        }
        position = parent;
        if (levels > 0) --levels;
    }

    PinnedNode root(tree);
    EngineStatus status = root.PinUnrecorded(position);
    if (status != kDbOk || root.node().count() != 0) return status;
    root.Record();
    if (root.node().interior()) {
        PinnedNode child(tree);
        status = child.Pin(root.node().child(0));
        if (status != kDbOk) return status;
        child.node().setLink(0);
        child.Touch();
        tree.key->root = child.position();
    } else {
        tree.key->root = 0;
    }
    FreeTreeNode(tree, root);
    return kDbOk;
}

// Removes entry i of the node at `position`.  An interior entry is replaced
// by its successor, the first entry of the leftmost leaf of child i.  `path`
// leads from the root to the node's parent.
EngineStatus RemoveAt(const Tree& tree, uint32_t position, unsigned i, const DescentPath& path) {
    PinnedNode x(tree);
    EngineStatus status = x.Pin(position);
    if (status != kDbOk) return status;
    if (!x.node().interior()) {
        RemoveEntry(x.node(), i);
        x.Touch();
        x.Release();
        return Rebalance(tree, position, &path);
    }

    uint32_t leafPosition = x.node().child(i);
    for (unsigned depth = 0;; ++depth) {
        PageRef page;
        if (depth >= kMaxTreeDepth || leafPosition == position) return kDbIoError;
        status = FetchNode(tree, leafPosition, 0, page);
        if (status != kDbOk) return status;
        const Node node = NodeOf(tree, page);
        if (!node.interior()) break;
        leafPosition = node.child(0);
    }
    PinnedNode leaf(tree);
    status = leaf.Pin(leafPosition);
    if (status != kDbOk) return status;
    if (leaf.node().count() == 0) return kDbIoError;
    PendingEntry successor;
    successor.Set(leaf.node().entry(1));
    RemoveEntry(leaf.node(), 1);
    leaf.Touch();
    leaf.Release();

    const NodeEntry removed = x.node().entry(i);
    successor.entry.child = removed.child;
    successor.entry.childCount = removed.childCount;
    RemoveEntry(x.node(), i);
    x.Touch();
    x.Release();
    status = InsertAt(tree, position, i, successor);
    if (status != kDbOk) return status;
    return Rebalance(tree, leafPosition);
}

bool NoSuchPair(EngineStatus status) {
    return status == kDbNotFound || status == kDbWildcardNotFound || status == kDbRejected;
}

}  // namespace

EngineStatus InsertKey(RequestBlock& request) {
    Tree tree;
    EngineStatus status = TreeOf(request, tree);
    if (status == kDbOk) status = KeyValue(request, KeyUse::Entry);
    return status == kDbOk ? InsertTreeEntry(tree, request) : status;
}

EngineStatus DeleteKey(RequestBlock& request) {
    Tree tree;
    EngineStatus status = TreeOf(request, tree);
    if (status == kDbOk) status = KeyValue(request, KeyUse::Entry);
    return status == kDbOk ? DeleteTreeEntry(tree, request) : status;
}

EngineStatus InsertTreeEntry(const Tree& tree, RequestBlock& request) {
    EngineStatus status;
    KeyCursor& cursor = *tree.cursor;
    const KeyCursor before = cursor;
    const RecordBuffer pair = request.b;
    DescentPath path;
    // Keys entered in ascending order go behind the last entry, which is
    // found without searching: the place a search would give.  A key whose
    // insertions only now and then go there is not tried.
    AppendPoint end{};
    const bool behindLast =
        cursor.insertionsAtEnd >= 2 && FindAppendPoint(tree, request.a, pair.position, path, end);
    uint32_t ordinal = end.ordinal, leaf = end.leaf;
    unsigned slot = end.slot;
    bool atEnd = behindLast;
    if (behindLast) {
        status = end.status;
    } else {
        status = SearchTree(tree, request, SearchKind::Insert, &path);
        ordinal = cursor.ordinal;
        leaf = cursor.nodePosition;
        slot = cursor.slot;
        atEnd = tree.key->root == 0 || (NoSuchPair(status) && BehindLastEntry(tree, path, leaf, slot));
    }
    request.b = pair;
    if (status == kDbOk || (status == kDbRejected && !tree.duplicates))
        status = kDbRejected;
    else if (NoSuchPair(status))
        status = kDbOk;
    if (status != kDbOk) {
        cursor = before;
        return status;
    }

    // Room for a split at every level and a new root is had before anything
    // changes; whatever fails later is taken back whole.
    IndexJournal journal(tree.handle);
    status = ReserveNodes(tree, path.depth + 2);
    if (status != kDbOk) {
        cursor = before;
        return status;
    }
    // Kept from call to call, so that its key bytes need no allocation.
    static PendingEntry pending;
    pending.SetValue(request.a.data, request.a.length, tree.variable ? request.a.length : tree.keyLength,
                     pair.position);
    if (tree.key->root == 0) {
        PinnedNode root(tree);
        status = AllocateTreeNode(tree, false, root);
        if (status == kDbOk) {
            tree.key->root = leaf = root.position();
            slot = 1;
            ordinal = 1;
        }
    }
    if (status == kDbOk) status = InsertAt(tree, leaf, slot, pending, &path);
    if (status != kDbOk) {
        static_cast<void>(journal.Undo());
        cursor = before;
        return status;
    }
    ClearCursor(cursor);
    cursor.state = kCursorOrdinal | kCursorOnEntry;
    cursor.ordinal = ordinal;
    cursor.insertionsAtEnd = atEnd ? static_cast<uint8_t>(std::min(before.insertionsAtEnd + 1, 2)) : 0;
    TreeChanged(tree);
    WriteThrough(tree);
    return status;
}

EngineStatus DeleteTreeEntry(const Tree& tree, RequestBlock& request) {
    KeyCursor& cursor = *tree.cursor;
    const KeyCursor before = cursor;
    const RecordBuffer pair = request.b;
    DescentPath path;
    EngineStatus status = SearchTree(tree, request, SearchKind::Delete, &path);
    // A unique key matches the value alone; the pair must match exactly.
    if (status == kDbOk && request.b.position != pair.position) status = kDbNotFound;
    request.b = pair;
    if (status != kDbOk) {
        cursor = before;
        return NoSuchPair(status) ? kDbNotFound : status;
    }

    // Nothing is reserved: only a longer key taking a removed one's place
    // can split a node, and a full disk must not keep records from going.
    IndexJournal journal(tree.handle);
    status = RemoveAt(tree, cursor.nodePosition, cursor.slot, path);
    if (status != kDbOk) {
        static_cast<void>(journal.Undo());
        cursor = before;
        return status;
    }
    if (tree.key->root == 0) {
        ClearCursor(cursor);
    } else {
        cursor = before;
        cursor.state &= static_cast<uint16_t>(~kCursorNode);
    }
    TreeChanged(tree);
    WriteThrough(tree);
    return status;
}
