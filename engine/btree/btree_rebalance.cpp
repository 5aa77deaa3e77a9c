// Moving entries between sibling nodes: split, shift, merge and borrow.
//
// Each move lays the entries concerned out as one sequence in key order
// (left node, separator from the parent, right node, and any entry being
// inserted), picks the element that goes up as the new separator, and
// rebuilds the nodes from the sequence.  The sequence is held as pieces:
// runs of consecutive entries of a copied node, which move as byte blocks,
// and single entries.  An element carries the child to its right; the child
// to the left of the first element is the left node's child 0.  Children
// that end up under another node get their parent position rewritten.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/btree/btree_change.h"

namespace {

// Consecutive elements of the sequence: entries first..first + length - 1 of
// a copied node of the sequence's level, or one entry of its own.
struct Piece {
    Node source{nullptr, 0};  // no bytes for a single entry
    unsigned first = 0;
    unsigned length = 1;
    NodeEntry single;
    uint32_t origin = 0;  // the node the children hang under before the move

    bool run() const { return source.bytes() != nullptr; }
};

struct Reparent {
    uint32_t child;
    uint32_t parent;
};

// The operation's sequence and the copies its pieces point into.  Tree
// changes run one at a time (the engine is not re-entrant).
struct Sequence {
    std::vector<uint8_t> leftCopy, rightCopy, separatorCopy;
    std::vector<Piece> pieces;
    size_t size = 0;  // elements
    NodeEntry lead;   // child 0 of the left node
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

void AddRun(Sequence& sequence, const Node& source, uint32_t origin) {
    if (source.count() == 0) return;
    Piece piece;
    piece.source = source;
    piece.first = 1;
    piece.length = source.count();
    piece.origin = origin;
    sequence.pieces.push_back(piece);
    sequence.size += piece.length;
}

Piece Single(const NodeEntry& entry, uint32_t origin) {
    Piece piece;
    piece.single = entry;
    piece.origin = origin;
    return piece;
}

// Starts the sequence with the entries of `left` (copied).
void Begin(Sequence& sequence, const Tree& tree, const PinnedNode& left) {
    sequence.pieces.clear();
    sequence.size = 0;
    sequence.moves.clear();
    const Node copy = CopyOf(tree, left.node(), sequence.leftCopy);
    sequence.lead = NodeEntry{};
    if (copy.interior()) {
        sequence.lead.child = copy.child(0);
        sequence.lead.childCount = copy.childCount(0);
    }
    sequence.leadOrigin = left.position();
    AddRun(sequence, copy, left.position());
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
    sequence.pieces.push_back(Single(separator, right.position()));
    ++sequence.size;
    AddRun(sequence, copy, right.position());
}

// Puts `entry` in as element `at`, splitting the run it falls into.
void InsertElement(Sequence& sequence, size_t at, const NodeEntry& entry, uint32_t origin) {
    auto piece = sequence.pieces.begin();
    for (; piece != sequence.pieces.end() && at >= piece->length; ++piece) at -= piece->length;
    if (at > 0) {
        Piece tail = *piece;
        tail.first += static_cast<unsigned>(at);
        tail.length -= static_cast<unsigned>(at);
        piece->length = static_cast<unsigned>(at);
        piece = sequence.pieces.insert(piece + 1, tail);
    }
    sequence.pieces.insert(piece, Single(entry, origin));
    ++sequence.size;
}

// Bytes and slots the first m elements of `piece` take in a node of its level.
int32_t Weight(const Piece& piece, unsigned m, bool interior) {
    if (!piece.run()) return static_cast<int32_t>(m) * node::EntryWeight(interior, piece.single.keyLength);
    return piece.source.slot(piece.first - 1) - piece.source.slot(piece.first + m - 1) +
           2 * static_cast<int32_t>(m);
}

// Where element j (< size) lies: its piece, its index within it and the
// weight of the elements before it in a node of the sequence's level.
struct Place {
    const Piece& piece;
    unsigned index;
    int32_t weightBefore;
};

// One pass over the pieces finds the element and the weight before it.
Place Locate(const Sequence& sequence, size_t j, bool interior) {
    int32_t weight = 0;
    const Piece* piece = sequence.pieces.data();
    for (; j >= piece->length; ++piece) {
        weight += Weight(*piece, piece->length, interior);
        j -= piece->length;
    }
    const auto index = static_cast<unsigned>(j);
    return {*piece, index, weight + Weight(*piece, index, interior)};
}

NodeEntry EntryOf(const Place& at) {
    return at.piece.run() ? at.piece.source.entry(at.piece.first + at.index) : at.piece.single;
}

uint16_t KeyLengthOf(const Piece& piece, unsigned i) {
    return piece.run() ? piece.source.keyLength(piece.first + i) : piece.single.keyLength;
}

// Weight of the elements before element t.
int32_t WeightBefore(const Sequence& sequence, size_t t, bool interior) {
    int32_t weight = 0;
    for (const Piece& piece : sequence.pieces) {
        const auto m = static_cast<unsigned>(std::min<size_t>(t, piece.length));
        weight += Weight(piece, m, interior);
        t -= m;
    }
    return weight;
}

// The sides' weights and the key length when element t goes up.
struct Cut {
    int32_t left, right;
    uint16_t keyLength;
};

Cut CutAt(const Sequence& sequence, size_t t, bool interior, int32_t total) {
    const Place at = Locate(sequence, t, interior);
    const uint16_t keyLength = KeyLengthOf(at.piece, at.index);
    return {at.weightBefore, total - at.weightBefore - node::EntryWeight(interior, keyLength), keyLength};
}

// The first element whose going up leaves the left side no lighter than the
// right.  Left minus right grows with every element, so the pieces that end
// below the turn are passed over whole and the turn's piece is halved.
int Turn(const Sequence& sequence, bool interior, int32_t total) {
    int32_t before = 0;  // weight of the pieces passed over
    size_t start = 0;    // their elements
    // Element k of `piece` is at or past the turn: its left side plus the
    // next element's left side reach the total.
    const auto reaches = [&](const Piece& piece, unsigned k) {
        return 2 * before + Weight(piece, k, interior) + Weight(piece, k + 1, interior) >= total;
    };
    auto piece = sequence.pieces.begin();
    // The last element, with nothing on its right, is always past the turn.
    for (; !reaches(*piece, piece->length - 1); ++piece) {
        before += Weight(*piece, piece->length, interior);
        start += piece->length;
    }
    unsigned low = 0, high = piece->length - 1;
    while (low < high) {
        const unsigned middle = (low + high) / 2;
        if (reaches(*piece, middle))
            high = middle;
        else
            low = middle + 1;
    }
    return static_cast<int>(start + low);
}

// The element that goes up: elements before it go left, after it right.
// With fixed key lengths it is `preferred` when both sides fit; with
// variable lengths the one that evens out the bytes best (the first of
// equals).  Both sides keep at least one entry, and the separator must fit
// `parentRoom` at the parent's level.  -1 when no element will do.
int ChooseSeparator(const Tree& tree, const Sequence& sequence, bool interior, int preferred,
                    int32_t parentRoom) {
    const int n = static_cast<int>(sequence.size);
    const int32_t capacity = node::Capacity(tree.nodeSize, interior);
    const int32_t total = WeightBefore(sequence, sequence.size, interior);
    const auto cut = [&](int t) { return CutAt(sequence, static_cast<size_t>(t), interior, total); };
    const auto fits = [&](const Cut& c) {
        return c.left <= capacity && c.right <= capacity &&
               node::EntryWeight(true, c.keyLength) <= parentRoom;
    };
    if (!tree.variable) return preferred >= 1 && preferred <= n - 2 && fits(cut(preferred)) ? preferred : -1;
    if (n < 3) return -1;
    // The best lies next to the turn: the nearest element that fits below it
    // or at or above it.  Moving away, the side that grows only gets heavier,
    // so an overfull one ends that direction.
    const int turn = Turn(sequence, interior, total);
    int best = -1;
    int32_t bestDifference = INT32_MAX;
    for (int t = std::min(turn, n - 1) - 1; t >= 1; --t) {
        const Cut c = cut(t);
        if (c.right > capacity) break;
        if (fits(c)) {
            best = t;
            bestDifference = c.right - c.left;
            break;
        }
    }
    for (int t = std::max(turn, 1); t <= n - 2; ++t) {
        const Cut c = cut(t);
        if (c.left > capacity) break;
        if (fits(c)) {
            if (c.left - c.right < bestDifference) best = t;
            break;
        }
    }
    return best;
}

// Appends elements [from, to) of `piece` (indices within it) to `node`.
void Append(Sequence& sequence, Node node, const Piece& piece, unsigned from, unsigned to, uint32_t at) {
    const unsigned n = node.count();
    if (piece.run())
        AppendEntries(node, piece.source, piece.first + from, piece.first + to - 1);
    else
        InsertEntry(node, n + 1, piece.single);
    if (node.interior() && piece.origin != at)
        for (unsigned i = n + 1; i <= node.count(); ++i) sequence.moves.push_back({node.child(i), at});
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
    size_t start = 0;  // element index of the piece's first element
    for (const Piece& piece : sequence.pieces) {
        const size_t from = std::max(first, start);
        const size_t to = std::min(last, start + piece.length);
        if (from < to)
            Append(sequence, node, piece, static_cast<unsigned>(from - start),
                   static_cast<unsigned>(to - start), at);
        start += piece.length;
    }
    target.Touch();
}

// Left gets elements [0, t), right (t, n); element t is returned as the
// separator with `right` as its child.
NodeEntry Distribute(const Tree& tree, Sequence& sequence, PinnedNode& left, PinnedNode& right, bool interior,
                     size_t t) {
    Build(tree, sequence, left, interior, sequence.lead, sequence.leadOrigin, 0, t);
    const Place at = Locate(sequence, t, interior);
    NodeEntry separator = EntryOf(at);
    Build(tree, sequence, right, interior, separator, at.piece.origin, t + 1, sequence.size);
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
// removes the old one and leaves the new one to the caller.  A separator as
// long as the old one takes its bytes where they are: the same node as
// removing one and inserting the other.
void ReplaceSeparator(PinnedNode& p, unsigned index, const NodeEntry& separator, uint32_t leftCount,
                      PendingEntry& raised, bool& raise) {
    Node parent = p.node();
    if (parent.keyLength(index) == separator.keyLength) {
        if (separator.keyLength != 0) std::memcpy(parent.key(index), separator.key, separator.keyLength);
        parent.setRecord(index, separator.record);
        parent.setChild(index, separator.child);
        parent.setChildCount(index, separator.childCount);
        parent.setChildCount(index - 1, leftCount);
        p.Touch();
        return;
    }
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
    spare.assign(e.key, e.key + e.keyLength);
    key.swap(spare);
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
    InsertElement(sequence, s - 1, pending.entry, x.position());
    const int t = ChooseSeparator(tree, sequence, interior, static_cast<int>((n + 1) / 2), INT32_MAX);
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
    const uint32_t siblingPosition = p.node().child(toLeft ? k - 1 : k + 1);
    const bool interior = x.node().interior();
    const unsigned index = toLeft ? k : k + 1;  // the separator between them
    // The full node can only give entries, so the sibling takes at least the
    // separator: when that does not fit, no shift can work, which a look at
    // the sibling tells before it is pinned.
    PageRef look;
    EngineStatus status = FetchPathNode(tree, siblingPosition, look);
    if (status != kDbOk) return status;
    if (NodeOf(tree, look).interior() != interior) return kDbIoError;
    if (NodeOf(tree, look).freeSpace() < node::EntryWeight(interior, p.node().keyLength(index))) return kDbOk;
    PinnedNode sibling(tree);
    status = sibling.Pin(siblingPosition);
    if (status != kDbOk) return status;

    PinnedNode& left = toLeft ? sibling : x;
    PinnedNode& right = toLeft ? x : sibling;
    Sequence& sequence = TheSequence();
    Begin(sequence, tree, left);
    const size_t leftCount = sequence.size;
    AddSeparatorAndRight(sequence, tree, p.node(), index, right);
    InsertElement(sequence, toLeft ? leftCount + 1 + (s - 1) : s - 1, pending.entry, x.position());

    const Node parent = p.node();
    const int32_t parentRoom = parent.freeSpace() + node::EntryWeight(true, parent.keyLength(index));
    const int preferred = static_cast<int>((sequence.size - 1) / 2);
    const int t = ChooseSeparator(tree, sequence, interior, preferred, parentRoom);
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

    if (WeightBefore(sequence, sequence.size, interior) <= node::Capacity(tree.nodeSize, interior)) {
        Build(tree, sequence, left, interior, sequence.lead, sequence.leadOrigin, 0, sequence.size);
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
        t = ChooseSeparator(tree, sequence, interior, static_cast<int>((sequence.size - 1) / 2), INT32_MAX);
    } else {
        // Evening out by bytes keeps a node from staying empty.
        t = ChooseSeparator(tree, sequence, interior, -1, INT32_MAX);
        if (t == static_cast<int>(leftEntries)) t = -1;
    }
    if (t < 0) return kDbOk;
    const NodeEntry separator = Distribute(tree, sequence, left, right, interior, static_cast<size_t>(t));
    ReplaceSeparator(p, index, separator, left.node().subtreeCount(), raised, raise);
    outcome = Rebalanced::Borrowed;
    return ApplyMoves(tree, sequence);
}
