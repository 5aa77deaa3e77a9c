// Node allocation, the free-node chain and freeing whole trees.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/btree/btree_change.h"
#include "engine/frame/data_end.h"

namespace {

// Pushes the node onto the front of the free chain and uses up the caller's reference. With the
// chain head at 8192, freeing the node at 4096 stores 8192 as its link and makes 4096 the head.
void FreePage(const Tree& tree, PageRef& page) {
    // Clearing comes before setLink, since it would otherwise wipe the chain link as well.
    std::memset(page.data, 0, tree.nodeSize);
    // No longer a node: a damaged reference to it must meet the check.
    MarkUnchecked(page.buffer);
    // The old head has to be read before the header is overwritten, or the rest of the chain would
    // be lost.
    Node(page.data, tree.nodeSize).setLink(tree.fcb->freeChain());
    tree.fcb->Set32(hdr::kFreeChain, page.position);
    ReleasePage(page.buffer, kReleaseDirty | kReleaseLeastRecent);
    page = PageRef{};
    TreeChanged(tree);
}

EngineStatus TakeFreeNode(const Tree& tree, PageRef& page) {
    const uint32_t head = tree.fcb->freeChain();
    if (!IsNodePosition(tree, head)) return kDbIoError;
    page.position = head;
    EngineStatus status = FetchPage(tree.handle, kFetchPin, page);
    if (status != kDbOk) return status;
    // A free node's link lives in its own bytes, which formatting will overwrite. Undo restores
    // the old chain head, so it needs this link back too.
    JournalNode(tree.handle, page, tree.nodeSize);
    const uint32_t next = Node(page.data, tree.nodeSize).link();
    // The successor is checked before it becomes the head, so a damaged link leaves the header as
    // it was. Zero ends the chain.
    if (next != 0 && !IsNodePosition(tree, next)) {
        ReleasePage(page.buffer, kReleaseLeastRecent);
        return kDbIoError;
    }
    tree.fcb->Set32(hdr::kFreeChain, next);
    ReleasePage(page.buffer, kReleaseDirty);
    return kDbOk;
}

EngineStatus AppendNode(const Tree& tree, PageRef& page) {
    const uint32_t end = tree.fcb->endOfData();
    // Keeps the new end within 32 bits: with 4096-byte nodes the largest end accepted is
    // 4294963199.
    if (end > UINT32_MAX - tree.nodeSize) return kDbIoError;
    // A file that cannot grow is the tree's input/output error; insertions
    // reserve their room first, so that a full disk reaches them as such.
    if (SetDataEnd(tree.handle, end + tree.nodeSize, false) != kDbOk) return kDbIoError;
    page.position = end;
    EngineStatus status = FetchPage(tree.handle, kFetchNew | kFetchNotCached | kFetchPin, page);
    // Gives the space back, as neither a tree nor the free chain refers to it yet.
    if (status != kDbOk) SetDataEnd(tree.handle, end, false);
    return status;
}

}  // namespace

void TreeChanged(const Tree& tree) { tree.fcb->state |= kStateModified; }

void WriteThrough(const Tree& tree) {
    if (tree.fcb->mode & (kFileWriteThrough | kFileShared)) FlushPages(tree.handle, kFlushKeep);
}

EngineStatus AllocateTreeNode(const Tree& tree, bool interior, PinnedNode& holder) {
    holder.Release();
    PageRef& page = holder.page();
    // The file grows only when the chain is empty; a damaged chain is reported as an error, not
    // bypassed by appending.
    EngineStatus status = tree.fcb->freeChain() != 0 ? TakeFreeNode(tree, page) : AppendNode(tree, page);
    if (status != kDbOk) {
        // The helpers may have filled in a position before failing, and the holder must not keep
        // that half-set reference.
        page = PageRef{};
        return status;
    }
    FormatNode(Node(page.data, tree.nodeSize), interior, tree.variable);
    holder.Touch();
    TreeChanged(tree);
    return kDbOk;
}

EngineStatus ReserveNodes(const Tree& tree, unsigned count) {
    return ReserveDataRoom(tree.handle, count * tree.nodeSize);
}

void FreeTreeNode(const Tree& tree, PinnedNode& holder) {
    // Detaching first leaves the release to FreePage alone.
    PageRef page = holder.Detach();
    FreePage(tree, page);
}

EngineStatus AllocateNode(RequestBlock& request, bool interior, PageRef& page) {
    Tree tree;
    EngineStatus status = TreeOf(request, tree);
    if (status != kDbOk) return status;
    PinnedNode holder(tree);
    status = AllocateTreeNode(tree, interior, holder);
    // On failure the caller's `page` stays untouched.
    if (status == kDbOk) page = holder.Detach();  // marked dirty in the cache already
    return status;
}

void FreeNode(RequestBlock& request, PageRef& page) {
    Tree tree;
    if (TreeOf(request, tree) != kDbOk || page.data == nullptr) return;
    // Compared before FreePage, which resets `page` and its position.
    if (page.position == tree.key->root) {
        tree.key->root = 0;
        tree.cursor->ordinal = 0;
        tree.cursor->slot = 0;
    }
    FreePage(tree, page);
}

// Works in two passes, collecting and then freeing in reverse. For root 100 with leaf children 200
// and 300, `order` is 100, 300, 200, so 200 is freed first and the root ends up as chain head.
EngineStatus FreeTree(RequestBlock& request, uint32_t rootPosition) {
    Tree tree;
    EngineStatus status = TreeOf(request, tree);
    if (status != kDbOk) return status;
    if (rootPosition == 0) return kDbOk;
    // Collect the whole tree before freeing anything, so a damaged tree
    // (a node reached twice, a bad position) is refused unchanged.
    std::vector<uint32_t> order;
    std::unordered_set<uint32_t> seen;
    std::vector<uint32_t> pending{rootPosition};
    while (!pending.empty()) {
        const uint32_t position = pending.back();
        pending.pop_back();
        if (!seen.insert(position).second) return kDbIoError;
        PageRef page;
        status = FetchNode(tree, position, kFetchLeastRecent, page);
        if (status != kDbOk) return status;
        order.push_back(position);
        const Node node = NodeOf(tree, page);
        if (node.interior())
            for (unsigned i = 0; i <= node.count(); ++i) pending.push_back(node.child(i));
    }
    // Parents come before their children in `order`.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        PageRef page;
        page.position = *it;
        status = FetchPage(tree.handle, kFetchPin, page);
        if (status != kDbOk) return status;
        JournalNode(tree.handle, page, tree.nodeSize);
        FreePage(tree, page);
    }
    // Freeing a tree other than the key's current one leaves the key's root and cursor alone.
    if (rootPosition == tree.key->root) {
        tree.key->root = 0;
        ClearCursor(*tree.cursor);
    }
    TreeChanged(tree);
    WriteThrough(tree);
    return kDbOk;
}
