// B-tree node layout and the primitives that edit one node in place.
//
// A node is node-size bytes (the index header's unit size, a multiple of
// 512), little-endian:
//
//   offset        size      field
//   ------        ----      ---------------------------------------------------
//        0           2      entry count n
//        2           1      entry overhead E: 4 in a leaf, 12 in an interior node
//        3           1      flags: 0x02 variable key lengths, 0x04 interior node
//        4           4      parent position, 0 for the root;
//                           in a free node: the next free node, 0 = end of chain
//        8      2(n+1)      slot table slot[0..n]: byte offsets within the node
//      ...                  gap (free space)
//  slot[n]-E                entry n, entry n-1, ..., entry 1 (packed, entry 1 last)
//   size-8           4      interior node: subtree count of child 0
//   size-4           4      interior node: position of child 0
//
// slot[0] is always size + 4.  Entry i spans [slot[i] - E, slot[i-1] - E):
// its E overhead bytes, then its key bytes from slot[i], so its key length is
// slot[i-1] - slot[i] - E.  Overhead of entry i:
//
//   slot[i]-12   4   interior only: subtree count of child i
//   slot[i]-8    4   interior only: position of child i
//   slot[i]-4    4   record position
//
// Child 0 uses the same offsets from slot[0], which lands on the last 8 bytes.
// Child i holds the entries between entry i and entry i+1; a subtree count is
// the number of entries in the child's whole subtree.  Without flag 0x02
// every key occupies the key's full length, padded with zero bytes.
//
// A node holds n entries of B key-and-overhead bytes when
//   10 + 2n + B <= size - (8 if interior),
// and its free space slot[n] - 2n - E - 10 is what remains of that room.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/le_bytes.h"

namespace node {
constexpr unsigned kCount = 0;
constexpr unsigned kOverhead = 2;
constexpr unsigned kFlags = 3;
constexpr unsigned kLink = 4;
constexpr unsigned kSlotTable = 8;
constexpr unsigned kHeaderAndSlot0 = 10;  // fixed fields plus slot[0]

constexpr uint8_t kFlagVariable = 0x02;
constexpr uint8_t kFlagInterior = 0x04;

constexpr uint8_t kLeafOverhead = 4;
constexpr uint8_t kInteriorOverhead = 12;

constexpr unsigned kChildCountBack = 12;  // from slot[i]
constexpr unsigned kChildBack = 8;
constexpr unsigned kRecordBack = 4;

// Room for entries (bytes and slots) in an empty node of this kind.
constexpr int32_t Capacity(uint32_t size, bool interior) {
    return static_cast<int32_t>(size) - static_cast<int32_t>(kHeaderAndSlot0) - (interior ? 8 : 0);
}
// Bytes an entry with `keyLength` key bytes takes in a node, slot included.
constexpr int32_t EntryWeight(bool interior, uint32_t keyLength) {
    return static_cast<int32_t>((interior ? kInteriorOverhead : kLeafOverhead) + keyLength + 2);
}
}  // namespace node

// One entry as it moves between nodes: key bytes, record position and, at
// interior level, the child to its right with that child's subtree count.
struct NodeEntry {
    const uint8_t* key = nullptr;
    uint16_t keyLength = 0;
    uint32_t record = 0;
    uint32_t child = 0;
    uint32_t childCount = 0;
};

// A view of one node's bytes; it owns nothing.
class Node {
public:
    Node(uint8_t* bytes, uint32_t size) : p_(bytes), size_(size) {}

    uint8_t* bytes() const { return p_; }
    uint32_t size() const { return size_; }

    uint16_t count() const { return Load16(p_ + node::kCount); }
    uint8_t overhead() const { return p_[node::kOverhead]; }
    uint8_t flags() const { return p_[node::kFlags]; }
    bool interior() const { return (flags() & node::kFlagInterior) != 0; }
    bool variable() const { return (flags() & node::kFlagVariable) != 0; }
    uint32_t link() const { return Load32(p_ + node::kLink); }
    void setLink(uint32_t position) { Store32(p_ + node::kLink, position); }

    uint16_t slot(unsigned i) const { return Load16(p_ + node::kSlotTable + 2 * i); }
    void setSlot(unsigned i, uint16_t offset) { Store16(p_ + node::kSlotTable + 2 * i, offset); }

    uint8_t* key(unsigned i) const { return p_ + slot(i); }
    uint16_t keyLength(unsigned i) const { return static_cast<uint16_t>(slot(i - 1) - slot(i) - overhead()); }
    uint32_t record(unsigned i) const { return Load32(p_ + slot(i) - node::kRecordBack); }
    void setRecord(unsigned i, uint32_t position) { Store32(p_ + slot(i) - node::kRecordBack, position); }

    // Child i, 0 <= i <= n; interior nodes only.
    uint32_t child(unsigned i) const { return Load32(p_ + slot(i) - node::kChildBack); }
    void setChild(unsigned i, uint32_t position) { Store32(p_ + slot(i) - node::kChildBack, position); }
    uint32_t childCount(unsigned i) const { return Load32(p_ + slot(i) - node::kChildCountBack); }
    void setChildCount(unsigned i, uint32_t n) { Store32(p_ + slot(i) - node::kChildCountBack, n); }

    int32_t freeSpace() const { return static_cast<int32_t>(slot(count())) - 2 * count() - overhead() - 10; }
    uint32_t used() const { return 2u * count() + slot(0) - slot(count()); }

    // Entries of this node's whole subtree: n plus the children's counts.
    uint32_t subtreeCount() const;
    // Index of the child at `position`, or -1.
    int childIndexOf(uint32_t position) const;
    NodeEntry entry(unsigned i) const;

private:
    uint8_t* p_;
    uint32_t size_;
};

// Writes an empty node of the given kind: n = 0, E, flags, slot[0] = size + 4,
// every other byte 0 (the caller sets the parent).
void FormatNode(Node node, bool interior, bool variableKeys);
// Inserts `entry` as entry s (1 <= s <= n + 1); the caller checked the free
// space.  At interior level the entry's child and count are stored too.
void InsertEntry(Node node, unsigned s, const NodeEntry& entry);
// Removes entry i and clears the bytes it leaves.
void RemoveEntry(Node node, unsigned i);
// Appends entries first..last of `source`, another node of the same kind,
// behind entry n as one block; the caller checked the room.
void AppendEntries(Node node, const Node& source, unsigned first, unsigned last);

// The slot table and entry sizes are consistent with the node's size and
// kind, so every accessor above stays inside the node.  `keyLength` is the
// key's full length (entries must match it unless keys are variable).
bool NodeIsSound(const Node& node, uint16_t keyLength);
