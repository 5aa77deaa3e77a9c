// Integrity checks of index files, data files and the keys of a pair.
#include "engine/check/integrity.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "common/le_bytes.h"
#include "engine/btree/btree_access.h"
#include "engine/frame/crypto.h"

namespace {

void Add(IntegrityReport& report, const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    report.emplace_back(text);
}

// The control block of the index (or data) file of `handle`'s pair.
FileControlBlock* FileOfPair(uint16_t handle, bool index, uint16_t& fileHandle) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    fileHandle = handle;
    if (fcb != nullptr && fcb->isIndex() != index) {
        fileHandle = fcb->partner;
        fcb = fileHandle != 0 ? ControlBlockOf(fileHandle) : nullptr;
    }
    return fcb;
}

// ---- index files -----------------------------------------------------------

using EntryVisitor = std::function<void(const uint8_t* key, uint16_t length, uint32_t record)>;

// An entry that bounds a subtree; absent = unbounded.
struct Bound {
    const uint8_t* key = nullptr;
    uint16_t length = 0;
    uint32_t record = 0;
};

enum : uint8_t { kUnowned = 0, kInTree = 1, kFree = 2 };

class IndexScan {
public:
    IndexScan(uint16_t handle, FileControlBlock* fcb, IntegrityReport& report)
        : handle_(handle), fcb_(fcb), report_(report) {}

    // The header's node geometry; false when nodes cannot be walked at all.
    bool CheckGeometry() {
        nodeSize_ = fcb_->unitSize();
        const uint32_t start = fcb_->dataStart(), end = fcb_->endOfData();
        if (nodeSize_ < kBlockSize || nodeSize_ % kBlockSize != 0) {
            Add(report_, "index: node size %u is not a multiple of 512", nodeSize_);
            return false;
        }
        if (start < kBlockSize || start % kBlockSize != 0 || end < start) {
            Add(report_, "index: data area %u..%u is not valid", start, end);
            return false;
        }
        if ((end - start) % nodeSize_ != 0)
            Add(report_, "index: end of data %u is not on a node boundary", end);
        if (fcb_->allocatedSize() < end)
            Add(report_, "index: allocated size %u is below the end of data %u", fcb_->allocatedSize(), end);
        const uint32_t entries = fcb_->entryCount();
        if (hdr::kFixedSize + hdr::kEntrySize * entries > fcb_->imageLength) {
            Add(report_, "index: entry count %u does not fit the header", entries);
            return false;
        }
        owner_.assign((end - start) / nodeSize_, kUnowned);
        return true;
    }

    // Walks tree k; `visit` sees its entries in key order.  False when the
    // tree could not be walked completely.
    bool ScanTree(uint16_t k, const EntryVisitor& visit) {
        const DictEntry& key = fcb_->entries()[k];
        if (key.root == 0) return true;
        if (!TreeOfEntry(handle_, fcb_, k, tree_)) {
            Add(report_, "key 0x%04X: has a tree but no usable key order or length", key.id);
            return false;
        }
        keyId_ = key.id;
        complete_ = true;
        ScanNode(key.root, 0, Bound{}, Bound{}, 0, visit);
        return complete_;
    }

    void CheckFreeChainAndReachability() {
        uint32_t position = fcb_->freeChain();
        for (size_t steps = 0; position != 0; ++steps) {
            if (steps > owner_.size()) {
                Add(report_, "free chain: longer than the data area (a cycle)");
                break;
            }
            const long index = IndexOf(position);
            if (index < 0) {
                Add(report_, "free chain: %u is not a node position", position);
                break;
            }
            if (owner_[index] != kUnowned) {
                Add(report_, "free chain: node %u is %s", position,
                    owner_[index] == kFree ? "on the chain twice (a cycle)" : "also in a tree");
                break;
            }
            owner_[index] = kFree;
            std::vector<uint8_t> copy;
            if (!Read(position, copy)) break;
            const Node node(copy.data(), nodeSize_);
            for (uint32_t i = 0; i < nodeSize_; ++i)
                if (copy[i] != 0 && (i < node::kLink || i >= node::kLink + 4)) {
                    Add(report_, "free chain: node %u is not cleared", position);
                    break;
                }
            position = node.link();
        }
        for (size_t i = 0; i < owner_.size(); ++i)
            if (owner_[i] == kUnowned)
                Add(report_, "node %u is in no tree and not on the free chain",
                    static_cast<uint32_t>(fcb_->dataStart() + i * nodeSize_));
    }

private:
    long IndexOf(uint32_t position) const {
        const uint32_t start = fcb_->dataStart();
        if (position < start || (position - start) % nodeSize_ != 0) return -1;
        const size_t index = (position - start) / nodeSize_;
        return index < owner_.size() ? static_cast<long>(index) : -1;
    }

    bool Read(uint32_t position, std::vector<uint8_t>& copy) {
        PageRef page;
        page.position = position;
        if (FetchPage(handle_, kFetchLeastRecent, page) != kDbOk) {
            Add(report_, "node %u: cannot be read into the cache", position);
            return false;
        }
        copy.assign(page.data, page.data + nodeSize_);
        return true;
    }

    int Order(const uint8_t* a, uint16_t aLength, uint32_t aRecord, const uint8_t* b, uint16_t bLength,
              uint32_t bRecord, bool& equalValues) const {
        const int order = tree_.compare(a, ValueLength(tree_, a, aLength), b, ValueLength(tree_, b, bLength));
        equalValues = order == 0;
        if (order != 0 || !tree_.duplicates) return order;
        return OrderOf(aRecord, bRecord);
    }

    // Entry i must lie strictly between `low` and `high`.
    void CheckBounds(uint32_t position, const Node& node, unsigned i, const Bound& low, const Bound& high) {
        bool equal;
        if (low.key != nullptr && Order(node.key(i), node.keyLength(i), node.record(i), low.key, low.length,
                                        low.record, equal) <= 0)
            Add(report_, "key 0x%04X: node %u entry %u is not above its left bound", keyId_, position, i);
        if (high.key != nullptr && Order(node.key(i), node.keyLength(i), node.record(i), high.key,
                                         high.length, high.record, equal) >= 0)
            Add(report_, "key 0x%04X: node %u entry %u is not below its right bound", keyId_, position, i);
    }

    void CheckOrder(uint32_t position, const Node& node) {
        for (unsigned i = 2; i <= node.count(); ++i) {
            bool equal;
            const int order = Order(node.key(i - 1), node.keyLength(i - 1), node.record(i - 1), node.key(i),
                                    node.keyLength(i), node.record(i), equal);
            if (order < 0) continue;
            if (equal && !tree_.duplicates)
                Add(report_, "key 0x%04X: node %u entries %u and %u are equal in a unique key", keyId_,
                    position, i - 1, i);
            else
                Add(report_, "key 0x%04X: node %u entries %u and %u are out of order", keyId_, position,
                    i - 1, i);
        }
    }

    // Returns the number of entries found in the subtree.
    uint32_t ScanNode(uint32_t position, uint32_t parent, const Bound& low, const Bound& high, unsigned depth,
                      const EntryVisitor& visit) {
        if (depth >= kMaxTreeDepth) {
            Add(report_, "key 0x%04X: tree deeper than %u levels", keyId_, kMaxTreeDepth);
            complete_ = false;
            return 0;
        }
        const long index = IndexOf(position);
        if (index < 0) {
            Add(report_, "key 0x%04X: node position %u (below %u) is outside the data area", keyId_, position,
                parent);
            complete_ = false;
            return 0;
        }
        if (owner_[index] != kUnowned) {
            Add(report_, "key 0x%04X: node %u is reached twice", keyId_, position);
            complete_ = false;
            return 0;
        }
        owner_[index] = kInTree;
        std::vector<uint8_t> copy;
        if (!Read(position, copy)) {
            complete_ = false;
            return 0;
        }
        const Node node(copy.data(), nodeSize_);
        if (!NodeIsSound(node, tree_.keyLength)) {
            Add(report_, "key 0x%04X: node %u has a damaged header or slot table", keyId_, position);
            complete_ = false;
            return 0;
        }
        if (node.variable() != tree_.variable)
            Add(report_, "key 0x%04X: node %u has the wrong key-length flag", keyId_, position);
        if (node.link() != parent)
            Add(report_, "key 0x%04X: node %u names parent %u instead of %u", keyId_, position, node.link(),
                parent);
        if (parent != 0 && node.count() == 0) Add(report_, "key 0x%04X: node %u is empty", keyId_, position);
        CheckOrder(position, node);
        for (unsigned i = 1; i <= node.count(); ++i) CheckBounds(position, node, i, low, high);

        const unsigned n = node.count();
        if (!node.interior()) {
            if (visit)
                for (unsigned i = 1; i <= n; ++i) visit(node.key(i), node.keyLength(i), node.record(i));
            return n;
        }
        uint32_t total = n;
        for (unsigned c = 0; c <= n; ++c) {
            const Bound left = c == 0 ? low : Bound{node.key(c), node.keyLength(c), node.record(c)};
            const Bound right =
                c == n ? high : Bound{node.key(c + 1), node.keyLength(c + 1), node.record(c + 1)};
            const uint32_t found = ScanNode(node.child(c), position, left, right, depth + 1, visit);
            if (found != node.childCount(c))
                Add(report_, "key 0x%04X: node %u child %u counts %u entries, holds %u", keyId_, position, c,
                    node.childCount(c), found);
            total += found;
            if (visit && c < n) visit(node.key(c + 1), node.keyLength(c + 1), node.record(c + 1));
        }
        return total;
    }

    uint16_t handle_;
    FileControlBlock* fcb_;
    IntegrityReport& report_;
    uint32_t nodeSize_ = 0;
    std::vector<uint8_t> owner_;
    Tree tree_;
    uint16_t keyId_ = 0;
    bool complete_ = true;
};

// ---- data files ------------------------------------------------------------

struct Slot {
    uint32_t position;
    uint16_t length;  // record bytes
    bool inUse;
};

uint16_t RecordHeaderSize(const FileControlBlock& fcb) {
    return (fcb.mode & kFileVariableLength) ? rec::kHeaderVariable : rec::kHeaderFixed;
}

// The slots from the data start to the end of data; false when the walk
// had to stop early.
bool ReadSlots(const FileControlBlock& fcb, IntegrityReport& report, std::vector<Slot>& slots) {
    const uint32_t start = fcb.dataStart(), end = fcb.endOfData();
    const uint16_t header = RecordHeaderSize(fcb);
    const bool variable = (fcb.mode & kFileVariableLength) != 0;
    if (end < start) {
        Add(report, "data: end of data %u lies before the data start %u", end, start);
        return false;
    }
    if (fcb.unitSize() == 0) {
        Add(report, "data: record length 0");
        return false;
    }
    uint8_t bytes[rec::kHeaderVariable];
    for (uint32_t position = start; position < end;) {
        if (end - position < header || ReadAt(position, header, bytes, fcb.sysSlot) != kDbOk) {
            Add(report, "data: record header at %u cannot be read", position);
            return false;
        }
        uint16_t length = fcb.unitSize();
        if (variable) {
            length = Load16(bytes + rec::kLengthOffset);
            if (length == 0 || length > fcb.unitSize()) {
                Add(report, "data: slot %u has length %u", position, length);
                return false;
            }
        }
        const uint8_t status = bytes[rec::kStatusOffset];
        if (status != 0 && (status & ~rec::kStatusLocked) != rec::kStatusInUse)
            Add(report, "data: slot %u has status 0x%02X", position, status);
        if (static_cast<uint64_t>(position) + header + length > end) {
            Add(report, "data: slot %u runs past the end of data %u", position, end);
            return false;
        }
        slots.push_back({position, length, (status & rec::kStatusInUse) != 0});
        position += header + length;
    }
    return true;
}

bool ReadRecord(const FileControlBlock& fcb, const Slot& slot, std::vector<uint8_t>& bytes) {
    bytes.assign(fcb.unitSize(), 0);
    if (ReadAt(slot.position + RecordHeaderSize(fcb), slot.length, bytes.data(), fcb.sysSlot) != kDbOk)
        return false;
    if (fcb.mode & kFileEnciphered) {
        RecordCipherHook cipher = DbSettings().cipher != nullptr ? DbSettings().cipher : RecordCipher;
        cipher(bytes.data(), bytes.data(), slot.length, slot.position, 0);
    }
    return true;
}

// The open pair `handle` belongs to and its data file's slots; false after
// a finding when it is no open pair or the slots cannot be read.
struct PairSlots {
    FileControlBlock* data = nullptr;
    FileControlBlock* index = nullptr;
    uint16_t indexHandle = 0;
    std::vector<Slot> slots;
};

// Hands DbReadAt's answer for each slot in use, in file order, to `take`.
template <typename Take>
void ReadSlotsInUse(uint16_t handle, const FileControlBlock& data, const std::vector<Slot>& slots,
                    Take take) {
    std::vector<uint8_t> bytes(data.unitSize());
    for (const Slot& slot : slots) {
        if (!slot.inUse) continue;
        RecordBuffer record{0, bytes.data(), data.unitSize(), 0, slot.position};
        take(slot.position, DbReadAt(handle, &record));
    }
}

bool ReadPairSlots(uint16_t handle, IntegrityReport& report, PairSlots& pair) {
    uint16_t dataHandle;
    pair.data = FileOfPair(handle, false, dataHandle);
    pair.index = FileOfPair(handle, true, pair.indexHandle);
    if (pair.data == nullptr || pair.index == nullptr || pair.data->partner != pair.indexHandle) {
        Add(report, "handle %u is not an open pair", handle);
        return false;
    }
    return ReadSlots(*pair.data, report, pair.slots);
}

}  // namespace

bool CheckIndexFile(uint16_t handle, IntegrityReport& report) {
    const size_t before = report.size();
    uint16_t indexHandle;
    FileControlBlock* fcb = FileOfPair(handle, true, indexHandle);
    if (fcb == nullptr) {
        Add(report, "handle %u has no open index file", handle);
        return false;
    }
    IndexScan scan(indexHandle, fcb, report);
    if (!scan.CheckGeometry()) return false;
    bool complete = true;
    for (uint16_t k = 0; k < fcb->entryCount(); ++k) complete = scan.ScanTree(k, nullptr) && complete;
    // Nodes below a broken part of a tree were not reached, so
    // reachability would only repeat the damage already reported.
    if (complete) scan.CheckFreeChainAndReachability();
    return report.size() == before;
}

bool CheckDataFile(uint16_t handle, IntegrityReport& report) {
    const size_t before = report.size();
    uint16_t dataHandle;
    FileControlBlock* fcb = FileOfPair(handle, false, dataHandle);
    if (fcb == nullptr) {
        Add(report, "handle %u has no open data file", handle);
        return false;
    }
    std::vector<Slot> slots;
    if (!ReadSlots(*fcb, report, slots)) return false;
    std::map<uint32_t, bool> deleted;  // position -> met on the chain
    uint32_t inUse = 0;
    for (const Slot& slot : slots) {
        if (slot.inUse)
            ++inUse;
        else
            deleted[slot.position] = false;
    }
    if (inUse != fcb->recordCount())
        Add(report, "data: record count %u, slots in use %u", fcb->recordCount(), inUse);

    uint32_t position = fcb->freeChain();
    for (size_t steps = 0; position != 0; ++steps) {
        auto it = deleted.find(position);
        if (it == deleted.end()) {
            Add(report, "data: free chain names %u, which is not a deleted slot", position);
            break;
        }
        if (it->second) {
            Add(report, "data: free chain meets %u twice (a cycle)", position);
            break;
        }
        it->second = true;
        uint8_t link[4];
        if (ReadAt(position, 4, link, fcb->sysSlot) != kDbOk) {
            Add(report, "data: free slot %u cannot be read", position);
            break;
        }
        position = Load32(link);
    }
    for (const auto& [slot, chained] : deleted)
        if (!chained) Add(report, "data: deleted slot %u is not on the free chain", slot);
    return report.size() == before;
}

bool CheckPairKeys(uint16_t handle, IntegrityReport& report) {
    const size_t before = report.size();
    PairSlots pair;
    if (!ReadPairSlots(handle, report, pair)) return false;
    FileControlBlock* data = pair.data;
    FileControlBlock* index = pair.index;
    const uint16_t indexHandle = pair.indexHandle;
    const std::vector<Slot>& slots = pair.slots;
    IntegrityReport structure;  // CheckIndexFile reports the trees' own faults
    IndexScan scan(indexHandle, index, structure);
    if (!scan.CheckGeometry()) {
        Add(report, "index: node geometry unusable, keys not compared");
        return false;
    }
    std::vector<uint8_t> record;
    const uint16_t entries = std::min(index->entryCount(), index->keyCursorCapacity);
    for (uint16_t k = 2; k < entries; ++k) {
        const uint16_t fieldIndex = index->keyCursors[k].dataEntry;
        if (fieldIndex == 0 || fieldIndex >= data->entryCount()) continue;
        const DictEntry& field = data->entries()[fieldIndex];
        if ((field.flags & (kFlagKey | kFlagNotMaintained)) != kFlagKey) continue;
        const DictEntry& key = index->entries()[k];
        Tree tree;
        if (!TreeOfEntry(indexHandle, index, k, tree)) {
            Add(report, "key 0x%04X: no usable key order or length", key.id);
            continue;
        }
        std::map<uint32_t, std::vector<std::vector<uint8_t>>> keyed;  // record -> stored values
        if (!scan.ScanTree(k, [&](const uint8_t* value, uint16_t length, uint32_t position) {
                keyed[position].emplace_back(value, value + ValueLength(tree, value, length));
            })) {
            Add(report, "key 0x%04X: tree damaged, keys not compared", key.id);
            continue;
        }
        for (const Slot& slot : slots) {
            if (!slot.inUse) continue;
            auto it = keyed.find(slot.position);
            if (it == keyed.end()) {
                Add(report, "key 0x%04X: record %u is not keyed", key.id, slot.position);
                continue;
            }
            if (it->second.size() != 1)
                Add(report, "key 0x%04X: record %u is keyed %u times", key.id, slot.position,
                    static_cast<unsigned>(it->second.size()));
            if (!ReadRecord(*data, slot, record)) {
                Add(report, "data: record %u cannot be read", slot.position);
            } else {
                RecordBuffer value{};
                RecordKeyValue(field, record.data(), value);
                const auto* bytes = static_cast<const uint8_t*>(value.data);
                for (const std::vector<uint8_t>& stored : it->second)
                    if (tree.compare(bytes, value.length, stored.data(),
                                     static_cast<uint32_t>(stored.size())) != 0)
                        Add(report, "key 0x%04X: entry for record %u does not match its field", key.id,
                            slot.position);
            }
            keyed.erase(it);
        }
        for (const auto& [position, values] : keyed)
            Add(report, "key 0x%04X: %u entries name %u, which holds no record in use", key.id,
                static_cast<unsigned>(values.size()), position);
    }
    return report.size() == before;
}

bool CheckRecordAccess(uint16_t handle, IntegrityReport& report, RecordAccess& access) {
    access = RecordAccess{};
    const size_t before = report.size();
    PairSlots pair;
    if (!ReadPairSlots(handle, report, pair)) return false;
    FileControlBlock* data = pair.data;
    FileControlBlock* index = pair.index;
    ReadSlotsInUse(handle, *data, pair.slots, [&](uint32_t position, EngineStatus status) {
        ++access.records;
        if (status == kDbOk) return;
        if (access.unreadable++ == 0) access.firstFailure = status;
        Add(report, "data: record %u reads with status 0x%04X", position, status);
    });
    std::vector<uint8_t> bytes(data->unitSize());
    std::vector<uint16_t> walks{data->entries()[0].id};
    const uint16_t entries = std::min(index->entryCount(), index->keyCursorCapacity);
    for (uint16_t k = 2; k < entries; ++k) {
        const uint16_t fieldIndex = index->keyCursors[k].dataEntry;
        if (fieldIndex == 0 || fieldIndex >= data->entryCount()) continue;
        if ((data->entries()[fieldIndex].flags & (kFlagKey | kFlagNotMaintained)) == kFlagKey)
            walks.push_back(index->entries()[k].id);
    }
    for (uint16_t id : walks) {
        EngineStatus status = DbRewind(handle, id);
        uint32_t reached = 0;
        while (status == kDbOk && reached <= access.records) {
            RecordBuffer record{0, bytes.data(), data->unitSize(), 0, 0};
            status = DbStep(handle, id, &record, 1);
            if (status == kDbOk) ++reached;
        }
        if (status == kDbNotFound && reached == access.records) continue;
        access.shortWalks.push_back({id, reached});
        Add(report, "walk 0x%04X: met %u of %u records, then status 0x%04X", id, reached, access.records,
            status);
    }
    return report.size() == before;
}

std::vector<uint32_t> ReadableRecords(uint16_t handle) {
    std::vector<uint32_t> readable;
    uint16_t dataHandle;
    const FileControlBlock* data = FileOfPair(handle, false, dataHandle);
    if (data == nullptr) return readable;
    IntegrityReport ignored;
    std::vector<Slot> slots;
    // A walk that stops early still gives the slots before the stop.
    (void)ReadSlots(*data, ignored, slots);
    ReadSlotsInUse(dataHandle, *data, slots, [&](uint32_t position, EngineStatus status) {
        if (status == kDbOk) readable.push_back(position);
    });
    return readable;
}
