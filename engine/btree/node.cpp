// Editing one B-tree node in place; the layout is described in node.h.
#include "engine/btree/node.h"

#include <bit>

namespace {

// Adds `delta` (modulo 2^16) to `count` consecutive slot offsets after a
// block move of the slot table.  The engine runs on little-endian hosts
// only, where the offsets are native 16-bit words, which the compiler adds
// in vector lanes.
void OffsetSlots(uint8_t* slots, unsigned count, unsigned delta) {
    static_assert(std::endian::native == std::endian::little, "slot offsets are added as native words");
    for (unsigned k = 0; k < count; ++k) {
        uint16_t offset;
        std::memcpy(&offset, slots + 2 * static_cast<size_t>(k), 2);
        offset = static_cast<uint16_t>(offset + delta);
        std::memcpy(slots + 2 * static_cast<size_t>(k), &offset, 2);
    }
}

uint8_t* SlotAt(const Node& node, unsigned i) { return node.bytes() + node::kSlotTable + 2 * i; }

}  // namespace

uint32_t Node::subtreeCount() const {
    uint32_t total = count();
    if (interior())
        for (unsigned i = 0; i <= count(); ++i) total += childCount(i);
    return total;
}

int Node::childIndexOf(uint32_t position) const {
    if (!interior()) return -1;
    for (unsigned i = 0; i <= count(); ++i)
        if (child(i) == position) return static_cast<int>(i);
    return -1;
}

NodeEntry Node::entry(unsigned i) const {
    NodeEntry e;
    e.key = key(i);
    e.keyLength = keyLength(i);
    e.record = record(i);
    if (interior()) {
        e.child = child(i);
        e.childCount = childCount(i);
    }
    return e;
}

void FormatNode(Node node, bool interior, bool variableKeys) {
    std::memset(node.bytes(), 0, node.size());
    node.bytes()[node::kOverhead] = interior ? node::kInteriorOverhead : node::kLeafOverhead;
    node.bytes()[node::kFlags] =
        static_cast<uint8_t>((variableKeys ? node::kFlagVariable : 0) | (interior ? node::kFlagInterior : 0));
    node.setSlot(0, static_cast<uint16_t>(node.size() + 4));
}

void InsertEntry(Node node, unsigned s, const NodeEntry& entry) {
    uint8_t* p = node.bytes();
    const unsigned n = node.count();
    const unsigned e = node.overhead();
    const unsigned size = e + entry.keyLength;
    // Entries s..n occupy [low, high) and move down to make room; an entry
    // behind the last, as appends and rebuilt nodes put them, moves none.
    if (s <= n) {
        const unsigned low = node.slot(n) - e;
        const unsigned high = node.slot(s - 1) - e;
        std::memmove(p + low - size, p + low, high - low);
        std::memmove(SlotAt(node, s + 1), SlotAt(node, s), 2 * (n + 1 - s));
        OffsetSlots(SlotAt(node, s + 1), n + 1 - s, 0u - size);
    }
    node.setSlot(s, static_cast<uint16_t>(node.slot(s - 1) - size));
    if (entry.keyLength != 0) std::memcpy(node.key(s), entry.key, entry.keyLength);
    node.setRecord(s, entry.record);
    if (node.interior()) {
        node.setChild(s, entry.child);
        node.setChildCount(s, entry.childCount);
    }
    Store16(p + node::kCount, static_cast<uint16_t>(n + 1));
}

void RemoveEntry(Node node, unsigned i) {
    uint8_t* p = node.bytes();
    const unsigned n = node.count();
    const unsigned e = node.overhead();
    const unsigned size = node.slot(i - 1) - node.slot(i);
    // Entries i+1..n occupy [low, high) and move up over entry i.
    const unsigned low = node.slot(n) - e;
    const unsigned high = node.slot(i) - e;
    std::memmove(p + low + size, p + low, high - low);
    std::memset(p + low, 0, size);
    std::memmove(SlotAt(node, i), SlotAt(node, i + 1), 2 * (n - i));
    OffsetSlots(SlotAt(node, i), n - i, size);
    node.setSlot(n, 0);
    Store16(p + node::kCount, static_cast<uint16_t>(n - 1));
}

void AppendEntries(Node node, const Node& source, unsigned first, unsigned last) {
    const unsigned n = node.count();
    const unsigned e = node.overhead();
    // The entries occupy [slot[last] - E, slot[first-1] - E) of the source and
    // keep their distances, so their slots move by one constant.
    const unsigned length = source.slot(first - 1) - source.slot(last);
    std::memcpy(node.bytes() + node.slot(n) - e - length, source.bytes() + source.slot(last) - e, length);
    const unsigned shift = node.slot(n) - source.slot(first - 1);
    std::memcpy(SlotAt(node, n + 1), SlotAt(source, first), 2 * (last + 1 - first));
    OffsetSlots(SlotAt(node, n + 1), last + 1 - first, shift);
    Store16(node.bytes() + node::kCount, static_cast<uint16_t>(n + 1 + last - first));
}

bool NodeIsSound(const Node& node, uint16_t keyLength) {
    const uint32_t size = node.size();
    const unsigned n = node.count();
    const unsigned e = node.overhead();
    if (e != (node.interior() ? node::kInteriorOverhead : node::kLeafOverhead)) return false;
    if (node::kHeaderAndSlot0 + 2u * n > size) return false;
    if (node.slot(0) != size + 4) return false;
    // Checked without a branch per entry, as every node read passes here,
    // in 16-bit lanes.  An entry's length lies in [E, E + key length]
    // (exactly E + key length when lengths are fixed); a length below E
    // wraps far above any key length, and a slot above its predecessor is
    // wrong in itself (its difference could wrap into range).
    const auto spread = static_cast<uint16_t>(node.variable() ? keyLength : 0);
    const auto shortest = static_cast<uint16_t>(node.variable() ? e : e + keyLength);
    const uint8_t* slots = node.bytes() + node::kSlotTable;
    uint16_t wrong = 0;
    for (unsigned i = 1; i <= n; ++i) {
        const uint16_t above = Load16(slots + 2 * (i - 1)), here = Load16(slots + 2 * i);
        const auto length = static_cast<uint16_t>(above - here - shortest);
        wrong |= static_cast<uint16_t>((here > above) | (length > spread));
    }
    if (wrong != 0) return false;
    return node.slot(n) >= e + node::kHeaderAndSlot0 + 2u * n;
}
