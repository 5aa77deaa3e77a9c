// Key values, search, ordinals and cursor positioning in one key's B-tree.
#include <algorithm>
#include <cstring>

#include "engine/btree/btree_access.h"

namespace {

// Buffer B describes entry `slot` of the node.
void DescribeEntry(const Tree& tree, RequestBlock& request, const Node& node, unsigned slot) {
    // Only the pointer is stored, so b.data refers to the bytes of the node itself; CopyCurrentKey
    // is the way to get a copy.
    request.b.data = node.key(slot);
    request.b.length = ValueLength(tree, node.key(slot), node.keyLength(slot));
    request.b.position = node.record(slot);
}

// The state is overwritten whole, which drops marks such as kCursorBeforeFirst. An insertion may
// pass slot count + 1, the free place behind the last entry; no entry stands there, so buffer B
// keeps its former contents.
void SetPositioned(const Tree& tree, RequestBlock& request, const PageRef& page, unsigned slot,
                   uint32_t ordinal) {
    KeyCursor& cursor = *tree.cursor;
    cursor.state = kCursorPositioned;
    cursor.slot = static_cast<uint16_t>(slot);
    cursor.nodePosition = page.position;
    cursor.ordinal = ordinal;
    const Node node = NodeOf(tree, page);
    if (slot >= 1 && slot <= node.count()) DescribeEntry(tree, request, node, slot);
}

struct Remembered {
    uint32_t position = 0;
    uint16_t slot = 0;
    // The entries that precede the node's whole subtree; the share of `slot` within the node is
    // not yet in it.
    uint32_t ordinal = 0;
};

// From a slot behind the last entry of the node on `page`, climbs to the
// next entry in key order.  kDbNotFound when the root is passed.
EngineStatus ClimbToNextEntry(const Tree& tree, PageRef& page, uint16_t& slot) {
    uint32_t childPosition = page.position;
    uint32_t parent = NodeOf(tree, page).link();
    for (unsigned depth = 0; parent != 0; ++depth) {
        // Bounds the climb, so that parent links running in a circle end in an error rather than
        // an endless loop.
        if (depth >= kMaxTreeDepth) return kDbIoError;
        EngineStatus status = FetchNode(tree, parent, kFetchLeastRecent, page);
        if (status != kDbOk) return status;
        const Node node = NodeOf(tree, page);
        const int k = node.childIndexOf(childPosition);
        if (k < 0) return kDbIoError;
        // Child k lies just before entry k + 1. With three entries, coming up from child 1 gives
        // slot 2, while coming up from child 3 leaves nothing here and the climb goes on.
        if (k < node.count()) {
            slot = static_cast<uint16_t>(k + 1);
            return kDbOk;
        }
        childPosition = parent;
        parent = node.link();
    }
    return kDbNotFound;
}

// A deletion's search does without the ordinal: its caller keeps the
// cursor's own, and summing the subtree counts is much of a descent's work.
bool CountsOrdinal(SearchKind kind) { return kind != SearchKind::Delete; }

// One descent for (value, position); leaves the page and slot of the result.
EngineStatus Descend(const Tree& tree, const RecordBuffer& value, uint32_t position, SearchKind kind,
                     PageRef& page, NodeSearch& found, uint32_t& ordinal, DescentPath* path) {
    const PreparedValue prepared(tree.compare, static_cast<const uint8_t*>(value.data), value.length);
    Remembered remembered;
    bool haveRemembered = false;
    ordinal = 0;
    if (path != nullptr) path->depth = 0;
    uint32_t at = tree.key->root;
    uint32_t total = kTotalUnknown;  // entries below `at`, as its parent counts them
    for (unsigned depth = 0;; ++depth) {
        if (depth >= kMaxTreeDepth) return kDbIoError;
        EngineStatus status = FetchNode(tree, at, 0, page);
        if (status != kDbOk) return status;
        const Node node = NodeOf(tree, page);
        found = SearchNode(tree, prepared, position, node);
        // The function's own result tells whether the descent could be read; what was found is in
        // found.status and must be tested separately.
        if (found.status == kDbOk) {
            if (CountsOrdinal(kind)) ordinal += OrdinalInNode(node, found.slot, total);
            return kDbOk;
        }
        if (!node.interior()) break;
        if (found.status == kDbRejected) {
            // Taken before this node's share is added to the ordinal, since the share depends on
            // whether the search ends here or goes down. The descent continues because the exact
            // pair, or a nearer equal value, may lie further below.
            remembered = {at, found.slot, ordinal};
            haveRemembered = true;
        }
        // Slots count from 1 and children from 0, so the child to the left of slot 1 is child 0.
        const unsigned child = found.slot - 1u;
        // Adds entries 1 to `child` and the subtrees of children 0 to child - 1, which is what
        // precedes the child about to be entered.
        if (CountsOrdinal(kind)) ordinal += OrdinalInNode(node, child, total);
        if (path != nullptr) path->steps[path->depth++] = {at, static_cast<uint16_t>(child)};
        total = node.childCount(child);
        at = node.child(child);
    }
    // At the leaf: an equal value met higher up is the nearer answer unless
    // the leaf holds one itself.
    if (kind != SearchKind::Insert && haveRemembered && found.status != kDbRejected) {
        // `page` holds the leaf by now, so the remembered node has to be fetched again before its
        // slot means anything.
        EngineStatus status = FetchNode(tree, remembered.position, 0, page);
        if (status != kDbOk) return status;
        found = {kDbRejected, remembered.slot};
        if (CountsOrdinal(kind))
            ordinal = remembered.ordinal + OrdinalInNode(NodeOf(tree, page), remembered.slot);
    } else {
        // A deletion gets here with the sums of the upper levels left out; SearchTree discards the
        // ordinal in that case.
        ordinal += found.slot;
    }
    return kDbOk;
}

// The node the cursor stands in: from the cache without the fetch's work
// when it is there unpinned and checked, as the cursor left it.
EngineStatus FetchCursorNode(const Tree& tree, const KeyCursor& cursor, PageRef& page) {
    page.position = cursor.nodePosition;
    if (PeekPage(tree.handle, page) && (g_engine.descriptors[page.buffer].state & kPageChecked)) return kDbOk;
    return FetchNode(tree, cursor.nodePosition, kFetchLeastRecent, page);
}

}  // namespace

// Settles the length of the value in buffer A and writes it back to the request. Zero stands for
// the full key length. With a key length of 10, a given length of 14 becomes 10 under
// kFlagTruncate and is rejected without it.
EngineStatus KeyValue(RequestBlock& request, KeyUse use) {
    const DictEntry* key = request.keyEntry;
    if (key == nullptr || request.a.data == nullptr) return kDbIllegalParameter;
    uint16_t length = request.a.length == 0 ? key->keyLength : request.a.length;
    if (length > key->keyLength) {
        if (!(key->flags & kFlagTruncate)) return kDbRejected;
        length = key->keyLength;
    }
    if (key->flags & kFlagText) length = TextLength(static_cast<const uint8_t*>(request.a.data), length);
    // A zero given by the caller has been replaced by the key length above, so this test concerns
    // the length that TextLength leaves.
    if (use == KeyUse::Search && length == 0 && (key->flags & kFlagVariableKey)) return kDbIllegalParameter;
    request.a.length = length;
    return kDbOk;
}

void RecordKeyValue(const DictEntry& field, const uint8_t* record, RecordBuffer& key) {
    const uint8_t* bytes = record + field.offset + field.keyStart;
    uint16_t length = field.keyLength;
    if (field.flags & kFlagText) length = TextLength(bytes, length);
    key.data = const_cast<uint8_t*>(bytes);
    key.length = length;
}

// Searches this one node and does not descend. The cursor and the key entry are dereferenced at
// once, so the caller must have set both.
NodeSearch FindInNode(const RequestBlock& request, const Node& node) {
    Tree tree;
    tree.compare = request.cursor->compare;
    DescribeKey(*request.keyEntry, tree);
    const PreparedValue value(tree.compare, static_cast<const uint8_t*>(request.a.data), request.a.length);
    return SearchNode(tree, value, request.b.position, node);
}

// Ordinal of entry i counted from the start of this node's subtree: the entries up to i plus
// children 0 to i - 1. An i beyond n + 1 is treated as n + 1, the place behind the last entry.
// With `total` known, the shorter side is summed.
uint32_t OrdinalInNode(const Node& node, uint32_t i, uint32_t total) {
    const uint32_t n = node.count();
    const uint32_t c = std::min<uint32_t>(i, n + 1u);
    if (!node.interior()) return c;
    if (total != kTotalUnknown && c > (n + 1u) / 2) {
        // total = n + all counts, so what lies before c is total less the
        // entries c+1..n and the children c..n.
        uint32_t behind = n + 1u - c;
        // With n = 3 and child counts 4, 5, 6, 7 the total is 25. For entry 3, behind is 1 + 7 = 8
        // and the result 25 + 1 - 8 = 18, the same as 3 + 4 + 5 + 6 from the front.
        for (uint32_t k = c; k <= n; ++k) behind += node.childCount(k);
        return total + 1u - behind;
    }
    uint32_t result = c;
    for (uint32_t k = 0; k < c; ++k) result += node.childCount(k);
    return result;
}

EngineStatus SearchKey(RequestBlock& request, SearchKind kind, DescentPath* path) {
    Tree tree;
    EngineStatus status = TreeOf(request, tree);
    return status == kDbOk ? SearchTree(tree, request, kind, path) : status;
}

// Follows the last child at each level down to the last leaf and compares with its last entry
// alone. False means that the place is not established, also after a failed read; InsertTreeEntry
// then does an ordinary search, which fills the path anew.
bool FindAppendPoint(const Tree& tree, const RecordBuffer& value, uint32_t position, DescentPath& path,
                     AppendPoint& point) {
    path.depth = 0;
    uint32_t at = tree.key->root;
    uint32_t total = kTotalUnknown;
    uint32_t ordinal = 0;
    for (unsigned depth = 0; at != 0 && depth < kMaxTreeDepth; ++depth) {
        PageRef page;
        if (FetchNode(tree, at, 0, page) != kDbOk) return false;
        const Node node = NodeOf(tree, page);
        const unsigned n = node.count();
        if (node.interior()) {
            // Counts all entries of this node and all subtrees except the last, which the next
            // round enters.
            ordinal += OrdinalInNode(node, n, total);
            path.steps[path.depth++] = {at, static_cast<uint16_t>(n)};
            total = node.childCount(n);
            at = node.child(n);
            continue;
        }
        // The last entry of the last leaf is the greatest of the tree.
        if (n == 0) return false;
        const uint8_t* last = node.key(n);
        const uint16_t lastLength = node.keyLength(n);
        const int valueOrder =
            tree.compare(static_cast<const uint8_t*>(value.data), value.length, last,
                         tree.orderStopsAtZero ? lastLength : ValueLength(tree, last, lastLength));
        // Equal values are ordered by record position. If the last entry has the same value and
        // record 40, position 41 may follow it when duplicates are allowed, while 40 may not. With
        // a unique key an equal value is refused here.
        if (valueOrder < 0 || (valueOrder == 0 && (!tree.duplicates || position <= node.record(n))))
            return false;
        // kDbRejected reports that the value itself exists already; InsertTreeEntry accepts this
        // for a key with duplicates. The ordinal is the entries before the leaf, plus its n, plus
        // the new one.
        point = {valueOrder == 0 ? kDbRejected : kDbWildcardNotFound, at, static_cast<uint16_t>(n + 1),
                 ordinal + n + 1};
        return true;
    }
    return false;
}

// Tells whether the slot is the end of the whole tree: behind the leaf's last entry, with the last
// child taken at each step of the path. Pages are looked up in the cache alone, so false can also
// mean that one has left it; InsertTreeEntry then merely restarts its count of insertions at the
// end.
bool BehindLastEntry(const Tree& tree, const DescentPath& path, uint32_t leaf, unsigned slot) {
    PageRef page;
    page.position = leaf;
    if (!PeekPage(tree.handle, page) || slot != NodeOf(tree, page).count() + 1u) return false;
    for (unsigned i = 0; i < path.depth; ++i) {
        page.position = path.steps[i].node;
        if (!PeekPage(tree.handle, page) || path.steps[i].child != NodeOf(tree, page).count()) return false;
    }
    return true;
}

EngineStatus SearchTree(const Tree& tree, RequestBlock& request, SearchKind kind, DescentPath* path) {
    if (request.a.data == nullptr) return kDbIllegalParameter;
    KeyCursor& cursor = *tree.cursor;
    uint32_t position = request.b.position;
    PageRef page;
    NodeSearch found{};
    uint32_t ordinal = 0;
    EngineStatus status;
    for (;;) {
        if (tree.key->root == 0) {
            ClearCursor(cursor);
            return kDbNotFound;
        }
        status = Descend(tree, request.a, position, kind, page, found, ordinal, path);
        if (status != kDbOk) return status;
        // A Find on a key with duplicates may take two descents: the first for the exact pair, the
        // second, with position 0, for the first entry with that value. The second cannot repeat,
        // because position 0 ends the loop.
        if (kind != SearchKind::Find || found.status != kDbRejected) break;
        if (!tree.duplicates || position == 0) {
            found.status = kDbOk;  // the first entry with the value
            break;
        }
        position = 0;  // look for the first entry with the value
    }
    if (kind != SearchKind::Insert) {
        if (found.status == kDbRejected) found.status = kDbWildcardNotFound;
        // The next greater entry then stands in an ancestor. The ordinal needs no change: behind a
        // leaf of 3 entries under child 0 it is 4, and entry 1 of the parent is also number 1 + 3
        // = 4. An insertion skips this, as it needs the free slot in the leaf.
        if (found.slot > NodeOf(tree, page).count()) {
            status = ClimbToNextEntry(tree, page, found.slot);
            if (status == kDbNotFound) ClearCursor(cursor);
            if (status != kDbOk) return status;
        }
    }
    SetPositioned(tree, request, page, found.slot, CountsOrdinal(kind) ? ordinal : 0);
    // The 0 passed above is no real ordinal, so the flag that would make StepCursor count from it
    // is taken away.
    if (!CountsOrdinal(kind)) cursor.state &= static_cast<uint16_t>(~kCursorOrdinal);
    return found.status;
}

// Gives the record `distance` entries from the cursor if it lies in the same leaf, else 0. It
// reads no page and does not move the cursor. From slot 3 of a leaf with 4 entries, distance 1
// yields a record and distance 2 yields 0.
uint32_t RecordAhead(RequestBlock& request, int distance) {
    const KeyCursor* cursor = request.cursor;
    if (request.index == nullptr || cursor == nullptr || (cursor->state & kCursorNode) == 0) return 0;
    // The cursor's leaf was just read and checked; when it has left the
    // cache meanwhile, the hint is not worth reading it again.
    PageRef page;
    page.position = cursor->nodePosition;
    if (!PeekPage(request.indexHandle, page) || !(g_engine.descriptors[page.buffer].state & kPageChecked))
        return 0;
    const Node node(page.data, request.index->unitSize());
    const int64_t slot = static_cast<int64_t>(cursor->slot) + distance;
    return !node.interior() && slot >= 1 && slot <= node.count() ? node.record(static_cast<unsigned>(slot))
                                                                 : 0;
}

// Moves by `count` entries by computing a target ordinal and finding that entry. A count of 0
// finds the entry at the cursor's ordinal again, which CurrentEntry relies on after the tree has
// changed.
EngineStatus StepCursor(RequestBlock& request, int32_t count) {
    Tree tree;
    EngineStatus status = TreeOf(request, tree);
    if (status != kDbOk) return status;
    KeyCursor& cursor = *tree.cursor;
    if (tree.key->root == 0) return kDbNotFound;

    int64_t start;
    if (cursor.state & kCursorOrdinal) {
        start = cursor.ordinal;
    } else {
        if (count == 0) return kDbNotFound;
        if ((cursor.state & kCursorAfterLast) && count > 0) return kDbNotFound;
        if ((cursor.state & kCursorBeforeFirst) && count < 0) return kDbNotFound;
        // Without an ordinal, a forward step starts before the first entry and a backward step
        // behind the last. In a tree of 50 entries, count -1 gives 51 - 1 = 50, the last one.
        if (count > 0) {
            start = 0;
        } else {
            uint32_t total;
            status = TreeTotal(tree, total);
            if (status != kDbOk) return status;
            start = static_cast<int64_t>(total) + 1;
        }
    }
    const int64_t target = start + count;
    if (target < 1) {
        cursor.state = kCursorBeforeFirst;
        return kDbNotFound;
    }

    PageRef page;
    // A short step within one leaf needs no descent. Interior nodes are excluded because an
    // entry's neighbours there lie in the children. If the node cannot be had, the descent below
    // takes over.
    if ((cursor.state & kCursorPositioned) == kCursorPositioned &&
        FetchCursorNode(tree, cursor, page) == kDbOk) {
        const Node node = NodeOf(tree, page);
        const int64_t slot = static_cast<int64_t>(cursor.slot) + count;
        if (!node.interior() && slot >= 1 && slot <= node.count()) {
            SetPositioned(tree, request, page, static_cast<unsigned>(slot), static_cast<uint32_t>(target));
            return kDbOk;
        }
    }

    // Entries that precede the subtree at `at`; target - passed is thus the ordinal within that
    // subtree.
    int64_t passed = 0;
    uint32_t at = tree.key->root;
    for (unsigned depth = 0;; ++depth) {
        if (depth >= kMaxTreeDepth) return kDbIoError;
        status = FetchNode(tree, at, kFetchLeastRecent, page);
        if (status != kDbOk) return status;
        const Node node = NodeOf(tree, page);
        const unsigned n = node.count();
        if (!node.interior()) {
            if (target - passed > n) break;
            SetPositioned(tree, request, page, static_cast<unsigned>(target - passed),
                          static_cast<uint32_t>(target));
            return kDbOk;
        }
        bool descended = false;
        for (unsigned k = 0; k <= n && !descended; ++k) {
            const int64_t below = node.childCount(k);
            // With child counts 4 and 5, target 5 is not in child 0; passing it and entry 1 makes
            // `passed` 5, so entry 1 is the target. For target 7, child 1 is entered with 5
            // passed, and slot 2 of that leaf is the result.
            if (passed + below >= target) {
                at = node.child(k);
                descended = true;
            } else if (k < n) {
                passed += below + 1;
                if (passed == target) {
                    SetPositioned(tree, request, page, k + 1, static_cast<uint32_t>(target));
                    return kDbOk;
                }
            }
        }
        if (!descended) break;
    }
    cursor.state = kCursorAfterLast;
    return kDbNotFound;
}

// The ordinal has three uses: 0 resets the cursor, kOrdinalCount stores the number of entries in
// `total` and leaves the cursor alone, and another value becomes the base for the next StepCursor.
// That value is not compared with the size of the tree.
EngineStatus SetCursorOrdinal(RequestBlock& request, uint32_t ordinal, uint32_t* total) {
    Tree tree;
    EngineStatus status = TreeOf(request, tree);
    if (status != kDbOk) return status;
    if (ordinal == 0) {
        ClearCursor(*tree.cursor);
        return kDbOk;
    }
    if (ordinal == kOrdinalCount) {
        if (total == nullptr) return kDbIllegalParameter;
        return TreeTotal(tree, *total);
    }
    if (tree.key->root == 0) return kDbIllegalParameter;
    // kCursorOnEntry is left out, so CurrentEntry does not look up an entry by this ordinal before
    // a step has been made.
    tree.cursor->state = kCursorOrdinal;
    tree.cursor->ordinal = ordinal;
    return kDbOk;
}

// Describes the cursor's entry in buffer B. InsertTreeEntry leaves the cursor with just an
// ordinal, and DeleteTreeEntry clears kCursorNode, because slots and nodes may have moved; the
// entry is then looked up by ordinal.
EngineStatus CurrentEntry(RequestBlock& request) {
    Tree tree;
    EngineStatus status = TreeOf(request, tree);
    if (status != kDbOk) return status;
    const KeyCursor& cursor = *tree.cursor;
    if ((cursor.state & kCursorPositioned) == kCursorPositioned) {
        PageRef page;
        status = FetchNode(tree, cursor.nodePosition, 0, page);
        if (status != kDbOk) return status;
        const Node node = NodeOf(tree, page);
        if (cursor.slot < 1 || cursor.slot > node.count()) return kDbNotFound;
        DescribeEntry(tree, request, node, cursor.slot);
        return kDbOk;
    }
    // The tree changed under the cursor: find its entry again by ordinal.
    if ((cursor.state & (kCursorOrdinal | kCursorOnEntry)) == (kCursorOrdinal | kCursorOnEntry))
        return StepCursor(request, 0);
    return kDbNotFound;
}

// On entry target->length is the room available, on return the length copied. With no data
// pointer, just the length and the record position are reported.
EngineStatus CopyCurrentKey(RequestBlock& request, RecordBuffer* target) {
    if (target == nullptr) return kDbIllegalParameter;
    EngineStatus status = CurrentEntry(request);
    if (status != kDbOk) return status;
    const DictEntry& key = *request.keyEntry;
    // A length of 0 means room for a full key and a closing zero: 11 bytes for a key length of 10.
    // A value longer than the room is cut without an error.
    const uint32_t room = target->length != 0 ? target->length : key.keyLength + 1u;
    const auto length = static_cast<uint16_t>(std::min<uint32_t>(request.b.length, room));
    if (target->data != nullptr) {
        auto* out = static_cast<uint8_t*>(target->data);
        std::memcpy(out, request.b.data, length);
        const bool terminated = (key.flags & kFlagVariableKey) && (key.flags & kFlagText);
        // The closing zero is not counted in the length. A value that fills the key length gets
        // none, even where a byte is left.
        if (terminated && length < room && length < key.keyLength) out[length] = 0;
    }
    target->length = length;
    target->position = request.b.position;
    return kDbOk;
}
