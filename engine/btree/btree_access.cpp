// Checked access to the nodes of one key's tree.
#include "engine/btree/btree_access.h"

namespace {

bool UsableNodeSize(uint32_t nodeSize) { return nodeSize >= kBlockSize && nodeSize % kBlockSize == 0; }

// The length of a stored key the order is given.
uint16_t OrderedLength(const Tree& tree, const uint8_t* key, uint16_t length) {
    return tree.orderStopsAtZero ? length : ValueLength(tree, key, length);
}

bool UsableKey(const Tree& tree) {
    return tree.compare != nullptr && UsableNodeSize(tree.nodeSize) && tree.keyLength != 0 &&
           3u * tree.keyLength <= tree.nodeSize;
}

// Order of the value against entry i's key.
int CompareValue(const Tree& tree, const PreparedValue& value, const Node& node, unsigned i) {
    const uint8_t* key = node.key(i);
    return value.CompareTo(key, OrderedLength(tree, key, node.keyLength(i)));
}

}  // namespace

void DescribeKey(const DictEntry& key, Tree& tree) {
    tree.keyLength = key.keyLength;
    tree.variable = (key.flags & kFlagVariableKey) != 0;
    tree.duplicates = (key.flags & kFlagDuplicates) != 0;
    tree.text = (key.flags & kFlagText) != 0;
    tree.orderStopsAtZero = tree.text && IsTextType(key.type);
}

namespace {

// The tree of the key `key` of the index file `fcb`, with its cursor (none
// for a walk without one) and the order `compare`; false when unusable.
bool DescribeTree(uint16_t handle, FileControlBlock* fcb, DictEntry* key, KeyCursor* cursor,
                  KeyCompare compare, Tree& tree) {
    tree = Tree{};
    tree.handle = handle;
    tree.fcb = fcb;
    tree.cursor = cursor;
    tree.key = key;
    tree.compare = compare;
    tree.nodeSize = fcb->unitSize();
    DescribeKey(*key, tree);
    return UsableKey(tree);
}

}  // namespace

EngineStatus TreeOf(const RequestBlock& request, Tree& tree) {
    if (request.index == nullptr || request.cursor == nullptr || request.keyEntry == nullptr)
        return kDbIllegalParameter;
    return DescribeTree(request.indexHandle, request.index, request.keyEntry, request.cursor,
                        request.cursor->compare, tree)
               ? kDbOk
               : kDbIllegalParameter;
}

// Without a request of its own: every record operation resolves its keys here.
EngineStatus TreeOfKey(uint16_t handle, FileControlBlock* fcb, uint16_t keyId, Tree& tree) {
    const int k = FindEntry(fcb, keyId);
    if (k < 0 || fcb->keyCursors == nullptr || k >= fcb->keyCursorCapacity) return kDbIllegalParameter;
    KeyCursor* cursor = &fcb->keyCursors[k];
    return DescribeTree(handle, fcb, &fcb->entries()[k], cursor, cursor->compare, tree) ? kDbOk
                                                                                        : kDbIllegalParameter;
}

bool TreeOfEntry(uint16_t handle, FileControlBlock* fcb, uint16_t k, Tree& tree) {
    DictEntry* key = &fcb->entries()[k];
    KeyCursor* cursor = k < fcb->keyCursorCapacity ? &fcb->keyCursors[k] : nullptr;
    return DescribeTree(handle, fcb, key, cursor, CompareForType(key->type), tree);
}

namespace {

// The check of a node fetched at last; apart, so that a hit on a checked
// node pays for none of its registers.
[[gnu::noinline]] EngineStatus CheckFetchedNode(const Tree& tree, unsigned flags, PageRef& page) {
    if (!NodeIsSound(NodeOf(tree, page), tree.keyLength)) {
        if (flags & kFetchPin) ReleasePage(page.buffer, kReleaseLeastRecent);
        page.data = nullptr;
        return kDbIoError;
    }
    MarkChecked(page.buffer);
    return kDbOk;
}

}  // namespace

EngineStatus FetchNode(const Tree& tree, uint32_t position, unsigned flags, PageRef& page) {
    if (!IsNodePosition(tree, position)) return kDbIoError;
    page.position = position;
    EngineStatus status = FetchPage(tree.handle, flags, page);
    if (status != kDbOk) return status;
    // A node is checked once after it was read; the tree's own changes keep it sound.
    if (g_engine.descriptors[page.buffer].state & kPageChecked) return kDbOk;
    return CheckFetchedNode(tree, flags, page);
}

EngineStatus FetchPathNode(const Tree& tree, uint32_t position, PageRef& page) {
    page.position = position;
    if (PeekPage(tree.handle, page) && (g_engine.descriptors[page.buffer].state & kPageChecked)) return kDbOk;
    return FetchNode(tree, position, 0, page);
}

uint16_t ValueLength(const Tree& tree, const uint8_t* key, uint16_t length) {
    return tree.text ? TextLength(key, length) : length;
}

NodeSearch SearchNode(const Tree& tree, const PreparedValue& value, uint32_t position, const Node& node) {
    // The first entry not below (value, position); record positions order
    // equal values only in a key with duplicates.  The entries on both sides
    // of the answer were compared on the way (unless it is an end of the
    // node), so whether they hold the value is known without comparing again.
    const unsigned n = node.count();
    unsigned low = 1, high = n + 1;
    bool sameAtHigh = false, sameBelowLow = false;
    while (low < high) {
        const unsigned middle = (low + high) / 2;
        const int valueOrder = CompareValue(tree, value, node, middle);
        int order = valueOrder;
        if (order == 0 && tree.duplicates) {
            order = OrderOf(position, node.record(middle));
        }
        if (order > 0) {
            low = middle + 1;
            sameBelowLow = valueOrder == 0;
        } else {
            high = middle;
            sameAtHigh = valueOrder == 0;
        }
    }
    const auto slot = static_cast<uint16_t>(low);
    if (slot <= n && sameAtHigh) {
        if (!tree.duplicates || node.record(slot) == position) return {kDbOk, slot};
        return {kDbRejected, slot};
    }
    if (tree.duplicates && slot > 1 && sameBelowLow) return {kDbRejected, slot};
    return {kDbWildcardNotFound, slot};
}

EngineStatus TreeTotal(const Tree& tree, uint32_t& total) {
    total = 0;
    if (tree.key->root == 0) return kDbOk;
    PageRef page;
    EngineStatus status = FetchNode(tree, tree.key->root, kFetchLeastRecent, page);
    if (status == kDbOk) total = NodeOf(tree, page).subtreeCount();
    return status;
}

void ReleaseNode(PageRef& page, bool dirty) {
    if (page.data == nullptr) return;
    const bool interior = (page.data[node::kFlags] & node::kFlagInterior) != 0;
    const bool changedAgain = dirty && (g_engine.descriptors[page.buffer].state & kPageDirty);
    ReleasePage(page.buffer, (dirty ? kReleaseDirty : 0) |
                                 (interior || changedAgain ? kReleaseRecent : kReleaseLeastRecent));
    page.data = nullptr;
    page.buffer = 0;
}
