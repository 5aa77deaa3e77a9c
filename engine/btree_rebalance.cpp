// Moving entries between sibling nodes: split, shift, merge and borrow.
//
// Each move lays the entries concerned out as one sequence in key order
// (left node, separator from the parent, right node, and any entry being
// inserted), picks the element that goes up as the new separator, and
// rebuilds the nodes from the sequence.  An element carries the child to
// its right; the child to the left of the first element is the left node's
// child 0.  Children that end up under another node get their parent
// position rewritten.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/btree_change.h"

namespace {

struct Element {
    NodeEntry entry;
    uint32_t origin;  // the node the entry's child hangs under before the move
};

struct Reparent {
    uint32_t child;
    uint32_t parent;
};

// The operation's sequence and the copies its keys point into.  Tree
// changes run one at a time (the engine is not re-entrant).
struct Sequence {
    std::vector<uint8_t> leftCopy, rightCopy, separatorCopy;
    std::vector<Element> elements;
    NodeEntry lead;  // child 0 of the left node
    uint32_t leadOrigin = 0;
    std::vector<Reparent> moves;
};

Sequence& TheSequence() {
    static Sequence sequence;
    return sequence;
}

Node CopyOf(const Tree& tree, const Node& source, std::vector<uint8_t>& buffer) {
    buffer.assign(source.bytes(), source.bytes() + tree.nodeSize);
    return Node(buffer.data(), tree.nodeSize);
}

// Starts the sequence with the entries of `left` (copied).
void Begin(Sequence& sequence, const Tree& tree, const PinnedNode& left) {
    sequence.elements.clear();
    sequence.moves.clear();
    const Node copy = CopyOf(tree, left.node(), sequence.leftCopy);
    sequence.lead = NodeEntry{};
    if (copy.interior()) {
        sequence.lead.child = copy.child(0);
        sequence.lead.childCount = copy.childCount(0);
    }
    sequence.leadOrigin = left.position();
    for (unsigned i = 1; i <= copy.count(); ++i)
        sequence.elements.push_back({copy.entry(i), left.position()});
}

// Appends P's separator at `index` and the entries of `right`.
void AddSeparatorAndRight(Sequence& sequence, const Tree& tree, const Node& parent, unsigned index,
                          const PinnedNode& right) {
    const Node copy = CopyOf(tree, right.node(), sequence.rightCopy);
    NodeEntry separator = parent.entry(index);
    sequence.separatorCopy.assign(separator.key, separator.key + separator.keyLength);
    separator.key = sequence.separatorCopy.data();
    separator.child = copy.interior() ? copy.child(0) : 0;
    separator.childCount = copy.interior() ? copy.childCount(0) : 0;
    sequence.elements.push_back({separator, right.position()});
    for (unsigned i = 1; i <= copy.count(); ++i)
        sequence.elements.push_back({copy.entry(i), right.position()});
}

int32_t Weight(bool interior, const Element& element) {
    return node::EntryWeight(interior, element.entry.keyLength);
}

int32_t TotalWeight(const std::vector<Element>& elements, bool interior) {
    int32_t total = 0;
    for (const Element& element : elements) total += Weight(interior, element);
    return total;
}

// The element that goes up: elements before it go left, after it right.
// With fixed key lengths it is `preferred` when both sides fit; with
// variable lengths the one that evens out the bytes best.  Both sides keep
// at least one entry, and the separator must fit `parentRoom` at the
// parent's level.  -1 when no element will do.
int ChooseSeparator(const Tree& tree, const std::vector<Element>& elements, bool interior, int preferred,
                    int32_t parentRoom) {
    const int n = static_cast<int>(elements.size());
    const int32_t capacity = node::Capacity(tree.nodeSize, interior);
    const int32_t total = TotalWeight(elements, interior);
    int best = -1;
    int32_t bestDifference = INT32_MAX;
    int32_t left = 0;
    for (int t = 0; t < n; left += Weight(interior, elements[t]), ++t) {
        if (t < 1 || t > n - 2 || (!tree.variable && t != preferred)) continue;
        const int32_t right = total - left - Weight(interior, elements[t]);
        if (left > capacity || right > capacity) continue;
        if (node::EntryWeight(true, elements[t].entry.keyLength) > parentRoom) continue;
        const int32_t difference = std::abs(left - right);
        if (difference < bestDifference) {
            best = t;
            bestDifference = difference;
        }
    }
    return best;
}

// Rebuilds `target` from elements [first, last) below child 0 `lead`.
void Build(const Tree& tree, Sequence& sequence, PinnedNode& target, bool interior, const NodeEntry& lead,
           uint32_t leadOrigin, size_t first, size_t last) {
    Node node = target.node();
    const uint32_t parent = node.link();
    const uint32_t at = target.position();
    FormatNode(node, interior, tree.variable);
    node.setLink(parent);
    if (interior) {
        node.setChild(0, lead.child);
        node.setChildCount(0, lead.childCount);
        if (leadOrigin != at) sequence.moves.push_back({lead.child, at});
    }
    for (size_t j = first; j < last; ++j) {
        const Element& element = sequence.elements[j];
        InsertEntry(node, node.count() + 1u, element.entry);
        if (interior && element.origin != at) sequence.moves.push_back({element.entry.child, at});
    }
    target.Touch();
}

// Left gets elements [0, t), right (t, n); element t is returned as the
// separator with `right` as its child.
NodeEntry Distribute(const Tree& tree, Sequence& sequence, PinnedNode& left, PinnedNode& right, bool interior,
                     size_t t) {
    Build(tree, sequence, left, interior, sequence.lead, sequence.leadOrigin, 0, t);
    const Element& up = sequence.elements[t];
    Build(tree, sequence, right, interior, up.entry, up.origin, t + 1, sequence.elements.size());
    NodeEntry separator = up.entry;
    separator.child = right.position();
    separator.childCount = right.node().subtreeCount();
    return separator;
}

EngineStatus ApplyMoves(const Tree& tree, Sequence& sequence) {
    for (const Reparent& move : sequence.moves) {
        PinnedNode child(tree);
        EngineStatus status = child.Pin(move.child);
        if (status != kDbOk) return status;
        child.node().setLink(move.parent);
        child.Touch();
    }
    sequence.moves.clear();
    return kDbOk;
}

// Puts `separator` in place of P's entry `index`, or, when it does not fit,
// removes the old one and leaves the new one to the caller.
void ReplaceSeparator(PinnedNode& p, unsigned index, const NodeEntry& separator, uint32_t leftCount,
                      PendingEntry& raised, bool& raise) {
    Node parent = p.node();
    const int32_t room = parent.freeSpace() + node::EntryWeight(true, parent.keyLength(index));
    RemoveEntry(parent, index);
    parent.setChildCount(index - 1, leftCount);
    if (node::EntryWeight(true, separator.keyLength) <= room) {
        InsertEntry(parent, index, separator);
    } else {
        raised.Set(separator);
        raise = true;
    }
    p.Touch();
}

}  // namespace

void PendingEntry::Set(const NodeEntry& e) {
    std::vector<uint8_t> bytes(e.key, e.key + e.keyLength);
    key.swap(bytes);
    entry = e;
    entry.key = key.data();
}

void PendingEntry::SetValue(const void* value, uint16_t length, uint16_t stored, uint32_t record) {
    key.assign(stored, 0);
    if (length != 0) std::memcpy(key.data(), value, length);
    entry = NodeEntry{key.data(), stored, record, 0, 0};
}

EngineStatus SplitNode(const Tree& tree, PinnedNode& x, unsigned s, PendingEntry& pending, PinnedNode& p,
                       unsigned& k) {
    Sequence& sequence = TheSequence();
    const bool interior = x.node().interior();
    const unsigned n = x.node().count();
    Begin(sequence, tree, x);
    sequence.elements.insert(sequence.elements.begin() + (s - 1), {pending.entry, x.position()});
    const int t =
        ChooseSeparator(tree, sequence.elements, interior, static_cast<int>((n + 1) / 2), INT32_MAX);
    if (t < 0) return kDbOverflow;

    PinnedNode y(tree);
    EngineStatus status = AllocateTreeNode(tree, interior, y);
    if (status != kDbOk) return status;
    if (x.node().link() == 0) {
        status = AllocateTreeNode(tree, true, p);
        if (status != kDbOk) {
            FreeTreeNode(tree, y);
            return status;
        }
        Node root = p.node();
        root.setChild(0, x.position());
        root.setChildCount(0, x.node().subtreeCount());
        tree.key->root = p.position();
        x.node().setLink(p.position());
        x.Touch();
        k = 0;
    }
    y.node().setLink(x.node().link());
    const NodeEntry separator = Distribute(tree, sequence, x, y, interior, static_cast<size_t>(t));
    p.node().setChildCount(k, x.node().subtreeCount());
    p.Touch();
    pending.Set(separator);
    return ApplyMoves(tree, sequence);
}

EngineStatus ShiftIntoSibling(const Tree& tree, PinnedNode& x, unsigned s, const PendingEntry& pending,
                              PinnedNode& p, unsigned k, bool toLeft, bool& done) {
    done = false;
    PinnedNode sibling(tree);
    EngineStatus status = sibling.Pin(p.node().child(toLeft ? k - 1 : k + 1));
    if (status != kDbOk) return status;
    const bool interior = x.node().interior();
    if (sibling.node().interior() != interior) return kDbIoError;

    PinnedNode& left = toLeft ? sibling : x;
    PinnedNode& right = toLeft ? x : sibling;
    const unsigned index = toLeft ? k : k + 1;  // the separator between them
    Sequence& sequence = TheSequence();
    Begin(sequence, tree, left);
    const size_t leftCount = sequence.elements.size();
    AddSeparatorAndRight(sequence, tree, p.node(), index, right);
    const size_t at = toLeft ? leftCount + 1 + (s - 1) : s - 1;
    sequence.elements.insert(sequence.elements.begin() + static_cast<long>(at),
                             {pending.entry, x.position()});

    const Node parent = p.node();
    const int32_t parentRoom = parent.freeSpace() + node::EntryWeight(true, parent.keyLength(index));
    const int preferred = static_cast<int>((sequence.elements.size() - 1) / 2);
    const int t = ChooseSeparator(tree, sequence.elements, interior, preferred, parentRoom);
    if (t < 0) return kDbOk;

    const NodeEntry separator = Distribute(tree, sequence, left, right, interior, static_cast<size_t>(t));
    PendingEntry unused;
    bool raise = false;
    ReplaceSeparator(p, index, separator, left.node().subtreeCount(), unused, raise);
    done = true;
    return ApplyMoves(tree, sequence);
}

EngineStatus MergeOrBorrow(const Tree& tree, PinnedNode& p, unsigned k, PinnedNode& left, PinnedNode& right,
                           bool siblingIsLeft, Rebalanced& outcome, PendingEntry& raised, bool& raise) {
    outcome = Rebalanced::Nothing;
    raise = false;
    const bool interior = left.node().interior();
    if (right.node().interior() != interior) return kDbIoError;
    const unsigned index = k + 1;
    const unsigned leftEntries = left.node().count();
    const unsigned rightEntries = right.node().count();
    Sequence& sequence = TheSequence();
    Begin(sequence, tree, left);
    AddSeparatorAndRight(sequence, tree, p.node(), index, right);

    if (TotalWeight(sequence.elements, interior) <= node::Capacity(tree.nodeSize, interior)) {
        Build(tree, sequence, left, interior, sequence.lead, sequence.leadOrigin, 0,
              sequence.elements.size());
        Node parent = p.node();
        RemoveEntry(parent, index);
        parent.setChildCount(k, left.node().subtreeCount());
        p.Touch();
        FreeTreeNode(tree, right);
        outcome = Rebalanced::Merged;
        return ApplyMoves(tree, sequence);
    }

    int t;
    if (!tree.variable) {
        const unsigned siblingEntries = siblingIsLeft ? leftEntries : rightEntries;
        if (2 * siblingEntries <= leftEntries + rightEntries + 1) return kDbOk;
        t = ChooseSeparator(tree, sequence.elements, interior,
                            static_cast<int>((sequence.elements.size() - 1) / 2), INT32_MAX);
    } else {
        // Evening out by bytes keeps a node from staying empty.
        t = ChooseSeparator(tree, sequence.elements, interior, -1, INT32_MAX);
        if (t == static_cast<int>(leftEntries)) t = -1;
    }
    if (t < 0) return kDbOk;
    const NodeEntry separator = Distribute(tree, sequence, left, right, interior, static_cast<size_t>(t));
    ReplaceSeparator(p, index, separator, left.node().subtreeCount(), raised, raise);
    outcome = Rebalanced::Borrowed;
    return ApplyMoves(tree, sequence);
}
