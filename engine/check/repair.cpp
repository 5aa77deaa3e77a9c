#include "engine/check/repair.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/le_bytes.h"
#include "engine/btree/btree_journal.h"
#include "engine/check/file_copy.h"
#include "engine/check/integrity.h"
#include "engine/frame/cache.h"
#include "engine/frame/dictionary.h"
#include "engine/frame/frame.h"
#include "engine/frame/request.h"
#include "engine/host/sysfile.h"
#include "engine/records/filepairs.h"
#include "engine/records/keymaint.h"
#include "engine/records/recordio.h"

namespace {

constexpr uint16_t kFreePositionKey = 0x7001;
constexpr uint16_t kFreeLengthKey = 0x7002;
constexpr uint8_t kStatusInUseLocked = rec::kStatusInUse | rec::kStatusLocked;
// How the record bytes are stored: the program reads them by the file's
// own flags, whatever dictionary it opens the file with.
constexpr uint16_t kRecordFormatFlags = kFileCheckValue | kFileEnciphered;
// More entries than any dictionary can lay out; a larger count is damage.
constexpr uint16_t kMostEntries = 2000;

// ---- record slots ------------------------------------------------------------

struct SlotGeometry {
    uint16_t sysSlot = 0;
    uint32_t dataStart = 0, storedEnd = 0, fileSize = 0;
    uint16_t recordLength = 0;
    bool variable = false;
    bool checkValue = false;
    uint32_t headerSize() const { return variable ? rec::kHeaderVariable : rec::kHeaderFixed; }
};

bool UsableLength(const uint8_t* h, const SlotGeometry& g) {
    const uint16_t length = Load16(h + rec::kLengthOffset);
    return !g.variable || (length != 0 && length <= g.recordLength);
}

// A slot header exactly as the engine writes one of a record in use.
bool IsRecordHeader(const uint8_t* h, const SlotGeometry& g) {
    const uint8_t status = h[rec::kStatusOffset];
    if ((status != rec::kStatusInUse && status != kStatusInUseLocked) || h[rec::kStatusOffset + 1] != 0)
        return false;
    if (h[2] != 0 || h[3] != 0 || (!g.checkValue && (h[0] != 0 || h[1] != 0))) return false;
    return UsableLength(h, g);
}

// Inside the stored data area the program takes every slot marked in use
// for a record, whatever the words it does not read hold; so must the repair.
bool IsRecordInDataArea(const uint8_t* h, const SlotGeometry& g) {
    return (h[rec::kStatusOffset] & rec::kStatusInUse) != 0 && UsableLength(h, g);
}

// The header the engine writes for the record whose header is `h`: the
// check value and length kept, the words it does not use cleared, unlocked.
void MakeRecordHeader(const uint8_t* h, const SlotGeometry& g, uint8_t* made) {
    std::memset(made, 0, rec::kHeaderVariable);
    if (g.checkValue) std::memcpy(made, h, 2);
    made[rec::kStatusOffset] = rec::kStatusInUse;
    if (g.variable) std::memcpy(made + rec::kLengthOffset, h + rec::kLengthOffset, 2);
}

bool IsFreeHeader(const uint8_t* h) { return h[rec::kStatusOffset] == 0 && h[rec::kStatusOffset + 1] == 0; }

EngineStatus Survey(const SlotGeometry& g, SlotSurvey& survey) {
    survey = SlotSurvey{};
    survey.dataStart = g.dataStart;
    survey.storedEnd = g.storedEnd;
    survey.fileSize = g.fileSize;
    struct Candidate {
        uint32_t position;
        bool damaged;
    };
    std::vector<Candidate> others;
    uint32_t lastRecordEnd = g.dataStart;
    uint8_t h[rec::kHeaderVariable];
    for (uint64_t position = g.dataStart; position + g.headerSize() <= g.fileSize;) {
        const auto at = static_cast<uint32_t>(position);
        EngineStatus status = ReadAt(at, g.headerSize(), h, g.sysSlot);
        if (status != kDbOk) return status;
        const bool beyond = at >= g.storedEnd;
        const bool record = beyond ? IsRecordHeader(h, g) : IsRecordInDataArea(h, g);
        uint16_t length = g.recordLength;
        if (g.variable) {
            // Behind the stored end only records say where the next slot lies.
            if (beyond && !record) break;
            length = Load16(h + rec::kLengthOffset);
            if (length == 0 || length > g.recordLength) {
                survey.stoppedBeforeEnd = !beyond;
                break;
            }
        }
        const uint64_t next = position + g.headerSize() + length;
        if (next > g.fileSize) break;
        if (record) {
            survey.records.push_back(at);
            if (h[rec::kStatusOffset] & rec::kStatusLocked) survey.lockedRecords.push_back(at);
            if (beyond) ++survey.recordsBeyondEnd;
            lastRecordEnd = static_cast<uint32_t>(next);
        } else {
            others.push_back({at, !IsFreeHeader(h)});
        }
        position = next;
    }
    survey.newEnd = lastRecordEnd;
    for (const Candidate& c : others) {
        if (c.position >= lastRecordEnd) break;
        survey.freeSlots.push_back(c.position);
        if (c.damaged) ++survey.damagedSlots;
    }
    return kDbOk;
}

EngineStatus FileSize(uint16_t sysSlot, uint32_t& size) { return SysFileSeek(sysSlot, kSeekEnd, 0, &size); }

// ---- the data file header against its other sources --------------------------

// The words of an entry that its layout fixes; the root belongs to the index.
bool SameLayout(const DictEntry& a, const DictEntry& b) {
    return a.id == b.id && a.type == b.type && a.size == b.size && a.flags == b.flags &&
           a.keyLength == b.keyLength && a.keyStart == b.keyStart && a.offset == b.offset;
}

bool SameLayouts(const std::vector<DictEntry>& a, const std::vector<DictEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameLayout);
}

std::vector<DictEntry> KeyedFields(const std::vector<DictEntry>& table) {
    std::vector<DictEntry> keys;
    for (size_t i = 2; i < table.size(); ++i)
        if (table[i].flags & kFlagKey) keys.push_back(table[i]);
    return keys;
}

// The entry table of a data file made from the registered dictionary, as
// the engine lays it out when it creates the file.
bool EntriesFromDictionary(uint16_t dictionaryId, std::vector<DictEntry>& table) {
    const DictEntry* registered = dictionaryId != 0 ? DbFindDictionary(dictionaryId) : nullptr;
    if (registered == nullptr) return false;
    std::vector<DictEntry> copy;
    for (const DictEntry* e = registered; e->type != kTypeEnd; ++e) copy.push_back(*e);
    copy.push_back(DictEntry{});
    DictionaryLayout layout;
    if (LayOutDictionary(copy.data(), false, &layout) != kDbOk) return false;
    const auto n = static_cast<uint16_t>(layout.fieldCount + 2);
    table.assign(n, DictEntry{});
    table[0] = *layout.dataEntry;
    table[0].keyStart = std::max(table[0].keyStart, static_cast<uint16_t>(HeaderImageLength(n) / kBlockSize));
    if (layout.indexEntry != nullptr) table[1] = *layout.indexEntry;
    size_t i = 2;
    for (const DictEntry* e = copy.data(); e->type != kTypeEnd && i < n; ++e)
        if (e->id != 0 && e->type != kTypeDataFile && e->type != kTypeIndexFile) table[i++] = *e;
    return true;
}

// The keyed entries stored in an index file's header; false when there is
// no readable index header to ask.
bool IndexKeys(const char* indexPath, std::vector<DictEntry>& keys) {
    uint16_t slot = 0;
    if (indexPath == nullptr || SysFileOpen(indexPath, kSysModeReadOnly, 0, &slot) != kDbOk) return false;
    uint8_t head[hdr::kFixedSize];
    bool usable = ReadAt(0, sizeof head, head, slot) == kDbOk &&
                  std::memcmp(head, hdr::kSignatureBytes, sizeof hdr::kSignatureBytes) == 0 &&
                  (Load16(head + hdr::kFileFlags) & kFileIndex) != 0;
    const uint16_t n = usable ? Load16(head + hdr::kEntryCount) : 0;
    usable = usable && n >= 2 && n <= kMostEntries;
    if (usable) {
        std::vector<DictEntry> table(n);
        usable = ReadAt(hdr::kFixedSize, hdr::kEntrySize * n, table.data(), slot) == kDbOk;
        if (usable) keys.assign(table.begin() + 2, table.end());
    }
    (void)SysFileClose(slot);
    return usable;
}

// The first bytes of a data file, enough for its header fields and entry
// table (and for one laid out from the dictionary), as far as the file goes.
struct HeaderImage {
    std::vector<uint8_t> bytes;
    uint16_t entryCount() const { return Load16(bytes.data() + hdr::kEntryCount); }
    std::vector<DictEntry> entries() const {
        std::vector<DictEntry> table(entryCount());
        std::memcpy(table.data(), bytes.data() + hdr::kFixedSize, hdr::kEntrySize * table.size());
        return table;
    }
};

EngineStatus ReadHeaderImage(uint16_t sysSlot, uint16_t leastEntries, HeaderImage& image) {
    uint32_t size = 0;
    EngineStatus status = FileSize(sysSlot, size);
    if (status != kDbOk) return status;
    uint8_t head[hdr::kFixedSize];
    if (size < sizeof head) return kDbWrongFormat;
    if ((status = ReadAt(0, sizeof head, head, sysSlot)) != kDbOk) return status;
    if (std::memcmp(head, hdr::kSignatureBytes, sizeof hdr::kSignatureBytes) != 0) return kDbWrongFormat;
    const uint16_t stored = Load16(head + hdr::kEntryCount);
    const uint16_t n = std::max<uint16_t>(stored <= kMostEntries ? stored : 0, leastEntries);
    image.bytes.assign(std::min<uint32_t>(size, HeaderImageLength(n)), 0);
    if (image.bytes.size() < hdr::kFixedSize + hdr::kEntrySize * std::min(stored, n)) return kDbWrongFormat;
    return ReadAt(0, static_cast<uint32_t>(image.bytes.size()), image.bytes.data(), sysSlot);
}

// Brings the header fields that the entry table decides in line with the
// trusted table: from the dictionary when it or the index confirms it,
// else the file's own table, which the index must then confirm.  Counts
// the fields that differed; without a dictionary any difference is
// kDbWrongFormat, as there is nothing to tell which source is right.
EngineStatus SettleDataHeader(HeaderImage& image, const char* indexPath, uint16_t dictionaryId,
                              unsigned& differing) {
    differing = 0;
    const uint16_t stored = image.entryCount();
    const bool tableReadable = stored >= 2 && stored <= kMostEntries &&
                               hdr::kFixedSize + hdr::kEntrySize * stored <= image.bytes.size();
    const std::vector<DictEntry> own = tableReadable ? image.entries() : std::vector<DictEntry>{};
    std::vector<DictEntry> indexKeys, trusted;
    const bool haveIndex = IndexKeys(indexPath, indexKeys);
    const bool haveDictionary = EntriesFromDictionary(dictionaryId, trusted);
    if (haveDictionary) {
        // The index file's entry gets its header size when the first index
        // is made, which may be after the data file took its copy.
        if (own.size() > 1) trusted[1].keyStart = own[1].keyStart;
        // Check values and cipher that the header and its own table agree
        // on were made so; dropping them would leave the records unreadable.
        const uint16_t storedFormat = Load16(image.bytes.data() + hdr::kFileFlags) & kRecordFormatFlags;
        if (!own.empty() && (own[0].flags & kRecordFormatFlags) == storedFormat)
            trusted[0].flags = static_cast<uint16_t>((trusted[0].flags & ~kRecordFormatFlags) | storedFormat);
        if (!SameLayouts(own, trusted) && !(haveIndex && SameLayouts(KeyedFields(trusted), indexKeys)))
            return kDbWrongFormat;
    } else {
        if (!tableReadable || (haveIndex && !SameLayouts(KeyedFields(own), indexKeys))) return kDbWrongFormat;
        trusted = own;
    }
    const auto n = static_cast<uint16_t>(trusted.size());
    const uint32_t tableEnd = hdr::kFixedSize + hdr::kEntrySize * n;
    if (image.bytes.size() < tableEnd) return kDbWrongFormat;
    uint8_t* head = image.bytes.data();
    const auto settle16 = [&](unsigned offset, uint16_t value) {
        if (Load16(head + offset) != value) ++differing;
        Store16(head + offset, value);
    };
    settle16(hdr::kEntryCount, n);
    settle16(hdr::kEntryTableOffset, hdr::kFixedSize);
    settle16(hdr::kEntryTableSize, static_cast<uint16_t>(hdr::kEntrySize * n));
    settle16(hdr::kUnitSize, trusted[0].size);
    settle16(hdr::kFileFlags, trusted[0].flags & kStoredFlagMask);
    const uint32_t dataStart = static_cast<uint32_t>(trusted[0].keyStart) * kBlockSize;
    if (Load32(head + hdr::kDataStart) != dataStart) ++differing;
    Store32(head + hdr::kDataStart, dataStart);
    for (uint16_t i = 0; i < n; ++i) {
        DictEntry entry;
        std::memcpy(&entry, head + hdr::kFixedSize + hdr::kEntrySize * i, sizeof entry);
        if (i >= stored || !SameLayout(entry, trusted[i])) ++differing;
        std::memcpy(head + hdr::kFixedSize + hdr::kEntrySize * i, &trusted[i], sizeof entry);
    }
    return haveDictionary || differing == 0 ? kDbOk : kDbWrongFormat;
}

// The fixed header fields of a data file, checked far enough to walk its slots.
bool DataHeaderUsable(const uint8_t* head) {
    const uint16_t n = Load16(head + hdr::kEntryCount);
    const uint32_t dataStart = Load32(head + hdr::kDataStart);
    const uint32_t tableEnd = hdr::kFixedSize + hdr::kEntrySize * n;
    return n >= 2 && dataStart % kBlockSize == 0 && dataStart >= HeaderImageLength(n) &&
           tableEnd + Load16(head + hdr::kUserDataLength) <= dataStart &&
           Load16(head + hdr::kUnitSize) != 0 && !(Load16(head + hdr::kFileFlags) & kFileIndex);
}

// ---- rewriting the data file ----------------------------------------------------

// Writes the free slots as one chain in ascending order; returns its head.
EngineStatus ChainFreeSlots(uint16_t sysSlot, const std::vector<uint32_t>& slots, uint32_t& head) {
    head = slots.empty() ? 0 : slots.front();
    for (size_t i = 0; i < slots.size(); ++i) {
        uint8_t h[rec::kHeaderFixed] = {};
        Store32(h, i + 1 < slots.size() ? slots[i + 1] : 0);
        EngineStatus status = WriteAt(slots[i], sizeof h, h, sysSlot);
        if (status != kDbOk) return status;
    }
    return kDbOk;
}

// Writes every record's header as the engine writes it.  A lock outlives
// no program: one found in a closed file is stale.
EngineStatus NormaliseRecordHeaders(const SlotGeometry& g, const std::vector<uint32_t>& records) {
    uint8_t h[rec::kHeaderVariable], made[rec::kHeaderVariable];
    for (uint32_t position : records) {
        EngineStatus status = ReadAt(position, g.headerSize(), h, g.sysSlot);
        if (status != kDbOk) return status;
        MakeRecordHeader(h, g, made);
        if (std::memcmp(h, made, g.headerSize()) == 0) continue;
        if ((status = WriteAt(position, g.headerSize(), made, g.sysSlot)) != kDbOk) return status;
    }
    return kDbOk;
}

EngineStatus ZeroRange(uint16_t sysSlot, uint32_t from, uint32_t to) {
    static const uint8_t zeros[kBlockSize] = {};
    for (uint32_t at = from; at < to; at += kBlockSize) {
        EngineStatus status = WriteAt(at, std::min(kBlockSize, to - at), zeros, sysSlot);
        if (status != kDbOk) return status;
    }
    return kDbOk;
}

EngineStatus RewriteDataFile(uint16_t sysSlot, const char* indexPath, uint16_t dictionaryId,
                             RepairSummary& summary) {
    HeaderImage image;
    std::vector<DictEntry> expected;
    const auto least =
        static_cast<uint16_t>(EntriesFromDictionary(dictionaryId, expected) ? expected.size() : 0);
    EngineStatus status = ReadHeaderImage(sysSlot, least, image);
    if (status == kSysShortTransfer) return kDbWrongFormat;
    if (status != kDbOk) return status;
    unsigned corrected = 0;
    if ((status = SettleDataHeader(image, indexPath, dictionaryId, corrected)) != kDbOk) return status;
    summary.headerFieldsCorrected += corrected;
    uint8_t* head = image.bytes.data();
    if (!DataHeaderUsable(head)) return kDbWrongFormat;
    SlotGeometry g;
    g.sysSlot = sysSlot;
    g.dataStart = Load32(head + hdr::kDataStart);
    g.storedEnd = std::max(Load32(head + hdr::kEndOfData), g.dataStart);
    g.recordLength = Load16(head + hdr::kUnitSize);
    g.variable = (Load16(head + hdr::kFileFlags) & kFileVariableLength) != 0;
    g.checkValue = (Load16(head + hdr::kFileFlags) & kFileCheckValue) != 0;
    if ((status = FileSize(sysSlot, g.fileSize)) != kDbOk) return status;
    SlotSurvey& survey = summary.survey;
    if ((status = Survey(g, survey)) != kDbOk) return status;
    // Cutting the file there would drop every slot behind the break.
    if (survey.stoppedBeforeEnd) return kDbWrongFormat;

    uint32_t freeHead = 0;
    if ((status = ChainFreeSlots(sysSlot, survey.freeSlots, freeHead)) != kDbOk) return status;
    if ((status = NormaliseRecordHeaders(g, survey.records)) != kDbOk) return status;
    const uint32_t unit = std::max<uint32_t>(1, Load16(head + hdr::kGrowthUnit)) * kBlockSize;
    const uint64_t allocated = (static_cast<uint64_t>(survey.newEnd) + unit - 1) / unit * unit;
    if (allocated > UINT32_MAX) return kDbWrongFormat;
    // Whatever stays in the file behind the records is spare space: no
    // stale slot there may read as a record later.
    status =
        ZeroRange(sysSlot, survey.newEnd, std::min<uint32_t>(g.fileSize, static_cast<uint32_t>(allocated)));
    if (status == kDbOk) status = SysFileSetSize(sysSlot, static_cast<uint32_t>(allocated));
    if (status != kDbOk) return status;
    Store32(head + hdr::kAllocatedSize, static_cast<uint32_t>(allocated));
    Store32(head + hdr::kEndOfData, survey.newEnd);
    Store32(head + hdr::kFreeChain, freeHead);
    Store32(head + hdr::kRecordCount, static_cast<uint32_t>(survey.records.size()));
    Store16(head + hdr::kOpenMarks, 0);
    Store32(head + hdr::kChangeCounter, 0);
    return WriteAt(0, static_cast<uint32_t>(image.bytes.size()), head, sysSlot);
}

EngineStatus RepairDataFile(const char* path, const char* indexPath, uint16_t dictionaryId,
                            RepairSummary& summary) {
    uint16_t sysSlot = 0;
    EngineStatus status = SysFileOpen(path, kSysModeReadWriteDenyWrite, 0, &sysSlot);
    if (status != kDbOk) return status;
    status = RewriteDataFile(sysSlot, indexPath, dictionaryId, summary);
    EngineStatus closed = SysFileClose(sysSlot);
    return status != kDbOk ? status : closed;
}

// ---- rebuilding the index ---------------------------------------------------------

EngineStatus OpenExisting(const char* dataPath, const char* indexPath, DictEntry* dictionary,
                          uint16_t& handle) {
    OpenRequest request{};
    request.dataName = dataPath;
    request.indexName = indexPath;
    EngineStatus status = OpenPair(dictionary, &request, &handle);
    // An index created for an existing data file is what a rebuild asks for.
    if (status == kDbCheckValueError && handle != 0 && request.dataStatus == kDbCheckValueError &&
        indexPath != nullptr)
        status = kDbOk;
    return status;
}

// The dictionary a data file was made from, read back from its entry table.
EngineStatus DictionaryOf(const char* dataPath, std::vector<DictEntry>& dictionary) {
    uint16_t handle = 0;
    EngineStatus status = OpenExisting(dataPath, nullptr, nullptr, handle);
    if (status != kDbOk) {
        if (handle != 0) (void)DbClose(handle);
        return status;
    }
    const FileControlBlock* data = ControlBlockOf(handle);
    // Every collection has an index; a table without its entry is damaged.
    const bool namesIndex = data->entries()[1].type == kTypeIndexFile;
    if (namesIndex) {
        dictionary.assign(data->entries(), data->entries() + data->entryCount());
        dictionary.push_back(DictEntry{});
    }
    status = DbClose(handle);
    return namesIndex ? status : kDbWrongFormat;
}

// Where records that no key accepts are kept, written only when one comes:
// their bytes as read, one after another; in a variable-length file each
// behind its 2-byte length.
class SideFile {
public:
    explicit SideFile(std::string path) : path_(std::move(path)) {}
    ~SideFile() { (void)Close(); }
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    EngineStatus Append(const uint8_t* bytes, uint16_t length, bool withLength) {
        EngineStatus status = kDbOk;
        if (slot_ == 0) {
            std::vector<char> name(path_.begin(), path_.end());
            name.push_back('\0');
            if ((status = SysFileCreate(name.data(), 0, 0, &slot_)) != kDbOk) return status;
        }
        if (withLength) {
            uint8_t prefix[2];
            Store16(prefix, length);
            if ((status = Write(prefix, sizeof prefix)) != kDbOk) return status;
        }
        return Write(bytes, length);
    }
    EngineStatus Close() {
        EngineStatus status = slot_ != 0 ? SysFileClose(slot_) : kDbOk;
        slot_ = 0;
        return status;
    }
    const std::string& path() const { return path_; }

private:
    EngineStatus Write(const uint8_t* bytes, uint32_t length) {
        uint32_t count = length;
        EngineStatus status = SysFileWriteAt(slot_, size_, &count, bytes);
        size_ += count;
        return status;
    }

    std::string path_;
    uint16_t slot_ = 0;
    uint32_t size_ = 0;
};

// A status by which the engine refuses a record, as against a failure of
// the host or of the engine's own writes.
bool IsRefusal(EngineStatus status) {
    return status != kDbOk && status != kDbIoError && status >= kDbIllegalParameter && status < kSysDiskFull;
}

// The records the program reads in the data file at `path`, opened alone
// and read-only, by position.  A file the engine refuses to open holds none.
EngineStatus ReadableRecordsOf(const std::string& path, std::vector<uint32_t>& positions) {
    positions.clear();
    OpenRequest request{};
    request.dataName = path.c_str();
    request.modeMask = request.modeValues = kFileReadOnly | kOpenAcceptMarked | kOpenMustExist;
    uint16_t handle = 0;
    EngineStatus status = OpenPair(nullptr, &request, &handle);
    // An open mark does not keep the program from reading.
    if (status == kDbCheckValueError && handle != 0) status = kDbOk;
    if (status == kDbOk) positions = ReadableRecords(handle);
    if (handle != 0) (void)DbClose(handle);
    return IsRefusal(status) || status == kSysShortTransfer ? kDbOk : status;
}

// The records of `before` that are neither in `after` nor set aside.
std::vector<uint32_t> LostRecords(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                                  std::vector<uint32_t> setAside) {
    std::sort(setAside.begin(), setAside.end());
    std::vector<uint32_t> lost;
    for (uint32_t position : before)
        if (!std::binary_search(after.begin(), after.end(), position) &&
            !std::binary_search(setAside.begin(), setAside.end(), position))
            lost.push_back(position);
    return lost;
}

EngineStatus EnterKeys(uint16_t handle, const SlotSurvey& survey, SideFile& side,
                       std::vector<uint32_t>& setAside) {
    FileControlBlock* data = ControlBlockOf(handle);
    std::vector<uint8_t> bytes(data->unitSize());
    for (uint32_t position : survey.records) {
        RecordBuffer record{0, bytes.data(), 0, 0, position};
        SlotHeader header;
        EngineStatus status = ReadRecord(data, position, &record, false, header);
        if (status == kDbOk) {
            IndexJournal journal(data->partner);
            status = MaintainKeys(handle, nullptr, bytes.data(), position, journal);
        }
        if (IsRefusal(status)) {
            status = side.Append(bytes.data(), header.length != 0 ? header.length : data->unitSize(),
                                 IsVariableLength(data));
            setAside.push_back(position);
        }
        if (status != kDbOk) return status;
    }
    if (!IsVariableLength(data)) return kDbOk;
    // Free slots of a variable-length file are found through the internal keys.
    for (uint32_t position : survey.freeSlots) {
        SlotHeader header;
        EngineStatus status = ReadSlotHeader(data, position, header);
        if (status != kDbOk) return status;
        uint8_t positionValue[4], lengthValue[2];
        Store32(positionValue, position);
        Store16(lengthValue, header.length);
        status = InsertKeyEntry(data->partner, kFreePositionKey, positionValue, sizeof positionValue,
                                header.length);
        if (status == kDbOk)
            status = InsertKeyEntry(data->partner, kFreeLengthKey, lengthValue, sizeof lengthValue, position);
        if (status != kDbOk) return status;
    }
    return kDbOk;
}

// Builds a new index at `indexPath` from the records of the data file.
EngineStatus BuildIndex(const char* dataPath, const char* indexPath, const SlotSurvey& survey, SideFile& side,
                        std::vector<uint32_t>& setAside) {
    std::vector<DictEntry> dictionary;
    EngineStatus status = DictionaryOf(dataPath, dictionary);
    if (status != kDbOk) return status;
    (void)DbDeleteFile(indexPath);
    uint16_t handle = 0;
    status = OpenExisting(dataPath, indexPath, dictionary.data(), handle);
    if (status == kDbOk) status = EnterKeys(handle, survey, side, setAside);
    if (handle != 0) {
        EngineStatus closed = DbClose(handle);
        if (status == kDbOk) status = closed;
    }
    return status;
}

// Frees the slots of records set aside: the next survey finds them free.
EngineStatus FreeSlots(const char* dataPath, const std::vector<uint32_t>& positions) {
    uint16_t sysSlot = 0;
    EngineStatus status = SysFileOpen(dataPath, kSysModeReadWriteDenyWrite, 0, &sysSlot);
    if (status != kDbOk) return status;
    const uint8_t free[2] = {};
    for (uint32_t position : positions)
        if (status == kDbOk) status = WriteAt(position + rec::kStatusOffset, sizeof free, free, sysSlot);
    EngineStatus closed = SysFileClose(sysSlot);
    return status != kDbOk ? status : closed;
}

// ---- working on copies ---------------------------------------------------------

// The repair of the copies named in `work`; the originals are not touched.
struct RepairWork {
    std::string data, index;
    SideFile side;
};

EngineStatus RepairCopies(RepairWork& work, const char* indexPath, uint16_t dictionaryId,
                          RepairSummary& summary) {
    EngineStatus status = RepairDataFile(work.data.c_str(), indexPath, dictionaryId, summary);
    if (status == kDbOk)
        status =
            BuildIndex(work.data.c_str(), work.index.c_str(), summary.survey, work.side, summary.setAside);
    if (status != kDbOk || summary.setAside.empty()) return status;
    // Once the records set aside are free slots, a second pass leaves
    // header, free chain and index without them.
    const uint32_t beyondEnd = summary.survey.recordsBeyondEnd;
    std::vector<uint32_t> noneMore;
    if ((status = FreeSlots(work.data.c_str(), summary.setAside)) == kDbOk)
        status = RepairDataFile(work.data.c_str(), work.index.c_str(), dictionaryId, summary);
    if (status == kDbOk)
        status = BuildIndex(work.data.c_str(), work.index.c_str(), summary.survey, work.side, noneMore);
    summary.survey.recordsBeyondEnd = beyondEnd;
    return noneMore.empty() ? status : kDbWrongFormat;
}

// RepairCopies, refused with kDbRejected when a record that the program
// reads in the original would neither read in the repaired copy nor have
// been set aside.
EngineStatus RepairCopiesKeepingRecords(RepairWork& work, const char* indexPath, uint16_t dictionaryId,
                                        RepairSummary& summary) {
    std::vector<uint32_t> before, after;
    EngineStatus status = ReadableRecordsOf(work.data, before);
    if (status == kDbOk) status = RepairCopies(work, indexPath, dictionaryId, summary);
    if (status == kDbOk) status = ReadableRecordsOf(work.data, after);
    if (status != kDbOk) return status;
    summary.lostRecords = LostRecords(before, after, summary.setAside);
    return summary.lostRecords.empty() ? kDbOk : kDbRejected;
}

// Puts the repaired copies in place of the originals.
EngineStatus Commit(RepairWork& work, const char* dataPath, const char* indexPath, RepairSummary& summary) {
    EngineStatus status = work.side.Close();
    if (status == kDbOk && !summary.setAside.empty()) {
        const std::string base = std::string(dataPath) + ".rest";
        summary.sideFile = DbNumberedName(base, DbFirstUnusedNumber({base}));
        status = Rename(work.side.path(), summary.sideFile);
    }
    if (status == kDbOk) status = Rename(work.index, indexPath);
    if (status == kDbOk) status = Rename(work.data, dataPath);
    return status;
}

}  // namespace

EngineStatus SurveyDataFile(uint16_t handle, SlotSurvey& survey) {
    RequestBlock request;
    request.dataHandle = handle;
    EngineStatus status = ValidateRequest(request, kNeedData);
    if (status != kDbOk) return status;
    const FileControlBlock* data = request.data;
    SlotGeometry g;
    g.sysSlot = data->sysSlot;
    g.dataStart = data->dataStart();
    g.storedEnd = data->endOfData();
    g.recordLength = data->unitSize();
    g.variable = IsVariableLength(data);
    g.checkValue = (data->mode & kFileCheckValue) != 0;
    if ((status = FileSize(g.sysSlot, g.fileSize)) != kDbOk) return status;
    return Survey(g, survey);
}

EngineStatus CompareDataHeader(const char* dataPath, const char* indexPath, uint16_t dictionaryId,
                               unsigned& differing) {
    differing = 0;
    if (dataPath == nullptr) return kDbIllegalParameter;
    EngineStatus status = EnsureInitialised();
    uint16_t sysSlot = 0;
    if (status == kDbOk) status = SysFileOpen(dataPath, kSysModeReadOnly, 0, &sysSlot);
    if (status == kSysFileNotFound) return kDbNotFound;
    if (status != kDbOk) return status;
    std::vector<DictEntry> expected;
    const auto least =
        static_cast<uint16_t>(EntriesFromDictionary(dictionaryId, expected) ? expected.size() : 0);
    HeaderImage image;
    status = ReadHeaderImage(sysSlot, least, image);
    (void)SysFileClose(sysSlot);
    if (status == kSysShortTransfer) return kDbWrongFormat;
    return status == kDbOk ? SettleDataHeader(image, indexPath, dictionaryId, differing) : status;
}

EngineStatus RepairPair(const char* dataPath, const char* indexPath, RepairSummary& summary,
                        uint16_t dictionaryId) {
    if (dataPath == nullptr || indexPath == nullptr) return kDbIllegalParameter;
    summary = RepairSummary{};
    EngineStatus status = EnsureInitialised();
    if (status != kDbOk) return status;
    // Held for the whole repair: keeps the program out, and finds it in.
    uint16_t original = 0;
    status = SysFileOpen(dataPath, kSysModeReadWriteDenyWrite, 0, &original);
    if (status == kSysFileNotFound) return kDbNotFound;
    if (status != kDbOk) return status;
    RepairWork work{std::string(dataPath) + "~", std::string(indexPath) + "~",
                    SideFile(std::string(dataPath) + ".rest~")};
    status = CopyToNewFile(original, work.data);
    if (status == kDbOk) status = RepairCopiesKeepingRecords(work, indexPath, dictionaryId, summary);
    if (status == kDbOk) status = Commit(work, dataPath, indexPath, summary);
    (void)SysFileClose(original);
    if (status != kDbOk) {
        (void)work.side.Close();
        for (const std::string& temporary : {work.data, work.index, work.side.path()})
            (void)DbDeleteFile(temporary.c_str());
        summary.sideFile.clear();
    }
    return status;
}

EngineStatus DbCopyFile(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return kDbIllegalParameter;
    EngineStatus status = EnsureInitialised();
    uint16_t source = 0;
    if (status == kDbOk) status = SysFileOpen(from, kSysModeReadOnly, 0, &source);
    if (status != kDbOk) return status;
    status = CopyToNewFile(source, to);
    (void)SysFileClose(source);
    if (status != kDbOk) (void)DbDeleteFile(to);
    return status;
}

std::string DbNumberedName(const std::string& base, unsigned number) {
    return number == 1 ? base : base + std::to_string(number);
}

unsigned DbFirstUnusedNumber(const std::vector<std::string>& bases) {
    for (unsigned number = 1;; ++number) {
        const bool unused = std::none_of(bases.begin(), bases.end(), [number](const std::string& base) {
            struct stat info;
            return ::lstat(DbNumberedName(base, number).c_str(), &info) == 0;
        });
        if (unused) return number;
    }
}
