// What the B-tree code shares: the key being worked on, checked node
// fetches and the order of entries.
#pragma once

#include <cstdint>

#include "engine/btree/btree.h"
#include "engine/frame/fieldtypes.h"

// Deeper than any tree a 32-bit file can hold; a longer path means a cycle.
constexpr unsigned kMaxTreeDepth = 48;

// The interior nodes a search went down through, root first, with the child
// it took in each; the last one is the parent of the node it stopped in.
struct DescentPath {
    struct Step {
        uint32_t node;
        uint16_t child;
    };
    unsigned depth = 0;
    Step steps[kMaxTreeDepth];
};

// The key a request names, with what the tree code needs of it.
struct Tree {
    uint16_t handle = 0;
    FileControlBlock* fcb = nullptr;
    KeyCursor* cursor = nullptr;
    DictEntry* key = nullptr;
    KeyCompare compare = nullptr;
    uint32_t nodeSize = 0;
    uint16_t keyLength = 0;
    bool variable = false;          // key bytes in their own length
    bool duplicates = false;        // equal values ordered by record position
    bool text = false;              // a value ends at its first zero byte
    bool orderStopsAtZero = false;  // the key's order finds that end itself
};

// Fills in what the key's dictionary entry says of its values.
void DescribeKey(const DictEntry& key, Tree& tree);
// kDbIllegalParameter when the request names no usable key.
[[nodiscard]] EngineStatus TreeOf(const RequestBlock& request, Tree& tree);
// TreeOf for the key `keyId` of the index file `fcb` (handle `handle`), as
// ValidateRequest with kKeyLookup resolves it.
[[nodiscard]] EngineStatus TreeOfKey(uint16_t handle, FileControlBlock* fcb, uint16_t keyId, Tree& tree);
// The key description of an index file's entry k, for walks that have no
// request; false when the file's node size or the key is unusable.
bool TreeOfEntry(uint16_t handle, FileControlBlock* fcb, uint16_t k, Tree& tree);

// A position where a node of this file can start.  Inline: every node
// fetch asks it.
inline bool IsNodePosition(const Tree& tree, uint32_t position) {
    const uint32_t start = tree.fcb->dataStart();
    const uint32_t end = tree.fcb->endOfData();
    if (position < start || position >= end || end - position < tree.nodeSize) return false;
    // Nodes are whole blocks, mostly one: no division on that path.
    const uint32_t offset = position - start;
    const uint32_t blocks = tree.nodeSize / kBlockSize;
    return offset % kBlockSize == 0 && (blocks == 1 || offset / kBlockSize % blocks == 0);
}
// Fetches the node at `position` (FetchPage flags) and checks its structure;
// a bad position or node is kDbIoError (a pinned node is released again).
[[nodiscard]] EngineStatus FetchNode(const Tree& tree, uint32_t position, unsigned flags, PageRef& page);
inline Node NodeOf(const Tree& tree, const PageRef& page) { return Node(page.data, tree.nodeSize); }
// FetchNode without flags for a node known to be a node of the tree (the
// descent just read it, or a parent in hand names it), taken from the cache
// without the fetch's work when it is there unpinned and checked.
[[nodiscard]] EngineStatus FetchPathNode(const Tree& tree, uint32_t position, PageRef& page);

// The bytes of a text before its first zero byte, within `length`.  A
// plain loop: key values are short, and a library scan's setup and call
// cost more than the few bytes do.
inline uint16_t TextLength(const uint8_t* text, uint16_t length) {
    uint16_t n = 0;
    while (n < length && text[n] != 0) ++n;
    return n;
}
// Length of a stored or given key value as the comparison sees it.
uint16_t ValueLength(const Tree& tree, const uint8_t* key, uint16_t length);
// SearchKey for the key `tree` describes, which the request names.
[[nodiscard]] EngineStatus SearchTree(const Tree& tree, RequestBlock& request, SearchKind kind,
                                      DescentPath* path);
// Where an insertion of (value, position) goes when it belongs behind the
// last entry of the tree: the last leaf, the slot behind its last entry and
// the new entry's ordinal, with the path down the last children; what
// SearchTree(Insert) gives then, found without searching a node.
struct AppendPoint {
    EngineStatus status;  // kDbWildcardNotFound, or kDbRejected behind an equal value
    uint32_t leaf;
    uint16_t slot;
    uint32_t ordinal;
};
// False when the pair does not belong there, the tree is empty, or a node
// on the way cannot be had (a search then says why).
bool FindAppendPoint(const Tree& tree, const RecordBuffer& value, uint32_t position, DescentPath& path,
                     AppendPoint& point);
// Whether slot `slot` of `leaf`, reached by `path`, lies behind the last
// entry of the tree, as far as the cache tells without reading a node.
bool BehindLastEntry(const Tree& tree, const DescentPath& path, uint32_t leaf, unsigned slot);

// InsertKey and DeleteKey for the key `tree` describes, which the request
// names; buffer A is a value KeyValue prepared.
[[nodiscard]] EngineStatus InsertTreeEntry(const Tree& tree, RequestBlock& request);
[[nodiscard]] EngineStatus DeleteTreeEntry(const Tree& tree, RequestBlock& request);

// The first entry not below (value, position) with FindInNode's status.
NodeSearch SearchNode(const Tree& tree, const PreparedValue& value, uint32_t position, const Node& node);

// No current entry: state, slot, node and ordinal 0.
inline void ClearCursor(KeyCursor& cursor) {
    cursor.state = 0;
    cursor.slot = 0;
    cursor.nodePosition = 0;
    cursor.ordinal = 0;
}

// The number of entries of the tree (0 when empty).
[[nodiscard]] EngineStatus TreeTotal(const Tree& tree, uint32_t& total);
// Releases the tree's nodes after a change: interior nodes as most recently
// used, leaves as least recently used unless they were already changed and
// unwritten (a leaf being filled in key order, which would otherwise be
// written and read back at every insertion).
void ReleaseNode(PageRef& page, bool dirty);
