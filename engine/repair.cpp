/*
 * Repairs a data file from its slots alone and builds a new index for it. A read-only walk sorts
 * the slots into records and others; the resulting survey drives the rest. The free slots are
 * chained, the space behind the last record is zeroed, the file is resized, and the header is
 * written to match. Only then is the file opened as a pair and each surveyed record keyed into a
 * fresh index, which relies on the surveyed positions still being true. The same walk can also run
 * on an open file without changing it.
 */
#include "engine/repair.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/cache.h"
#include "engine/filepairs.h"
#include "engine/frame.h"
#include "engine/host_errors.h"
#include "engine/keymaint.h"
#include "engine/recordio.h"
#include "engine/sysfile.h"

namespace {

// Both ids must equal those in records.cpp: ReuseFreeSpace looks up free slots under them, so
// other values here would leave the rebuilt entries unfound.
constexpr uint16_t kFreePositionKey = 0x7001;
constexpr uint16_t kFreeLengthKey = 0x7002;
constexpr uint8_t kStatusInUseLocked = rec::kStatusInUse | rec::kStatusLocked;

// What the walk needs to know of a file, filled either from raw header bytes or from an open
// control block, so that one walk serves both.
struct SlotGeometry {
    uint16_t sysSlot = 0;
    uint32_t dataStart = 0, storedEnd = 0, fileSize = 0;
    uint16_t recordLength = 0;
    bool variable = false;
    bool checkValue = false;
    uint32_t headerSize() const { return variable ? rec::kHeaderVariable : rec::kHeaderFixed; }
};

// A slot header exactly as the engine writes one of a record in use.
bool IsRecordHeader(const uint8_t* h, const SlotGeometry& g) {
    const uint8_t status = h[rec::kStatusOffset];
    // Exact comparison, not a bit test: a status byte with further bits set is no record. A locked
    // record still counts as one.
    if ((status != rec::kStatusInUse && status != kStatusInUseLocked) || h[rec::kStatusOffset + 1] != 0)
        return false;
    // The link field of a record holds its check value, which fits the first two bytes; the other
    // two must be 0, and in a file without check values all four.
    if (h[2] != 0 || h[3] != 0 || (!g.checkValue && (h[0] != 0 || h[1] != 0))) return false;
    if (!g.variable) return true;
    const uint16_t length = Load16(h + rec::kLengthOffset);
    return length != 0 && length <= g.recordLength;
}

// The link is not tested, since the walk never follows the old chain. The answer only decides
// whether a slot is counted as damaged.
bool IsFreeHeader(const uint8_t* h) { return h[rec::kStatusOffset] == 0 && h[rec::kStatusOffset + 1] == 0; }

// Steps from slot to slot by header size plus length, across the stored end up to the end of the
// file, because that end may be stale. Positions are gathered in ascending order, which the steps
// after the loop and the chaining rely on.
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
    // Counted in 64 bits, so that adding a stride near the 32-bit limit cannot wrap round and
    // restart the walk.
    for (uint64_t position = g.dataStart; position + g.headerSize() <= g.fileSize;) {
        const auto at = static_cast<uint32_t>(position);
        EngineStatus status = ReadAt(at, g.headerSize(), h, g.sysSlot);
        if (status != kDbOk) return status;
        const bool record = IsRecordHeader(h, g);
        const bool beyond = at >= g.storedEnd;
        uint16_t length = g.recordLength;
        if (g.variable) {
            // Behind the stored end only records say where the next slot lies.
            if (beyond && !record) break;
            // Free and damaged slots need a plausible length too: without one the next slot cannot
            // be located, and the walk ends with what it has found.
            length = Load16(h + rec::kLengthOffset);
            if (length == 0 || length > g.recordLength) break;
        }
        const uint64_t next = position + g.headerSize() + length;
        // A slot cut short by the end of the file is not counted. Passing this test also means
        // `next` fits 32 bits.
        if (next > g.fileSize) break;
        if (record) {
            survey.records.push_back(at);
            if (beyond) ++survey.recordsBeyondEnd;
            lastRecordEnd = static_cast<uint32_t>(next);
        } else {
            // Held back for now: it becomes a free slot only if a record follows it.
            others.push_back({at, !IsFreeHeader(h)});
        }
        position = next;
    }
    // The data area ends behind the last record. With a stride of 100, records at 1000 and 1200
    // and other slots at 1100 and 1300, the new end is 1300 and only 1100 is a free slot.
    survey.newEnd = lastRecordEnd;
    for (const Candidate& c : others) {
        if (c.position >= lastRecordEnd) break;
        survey.freeSlots.push_back(c.position);
        if (c.damaged) ++survey.damagedSlots;
    }
    return kDbOk;
}

EngineStatus FileSize(uint16_t sysSlot, uint32_t& size) { return SysFileSeek(sysSlot, kSeekEnd, 0, &size); }

// The fixed header fields of a data file, checked far enough to walk its slots.
bool DataHeaderUsable(const uint8_t* head) {
    if (std::memcmp(head, hdr::kSignatureBytes, sizeof hdr::kSignatureBytes) != 0) return false;
    const uint16_t n = Load16(head + hdr::kEntryCount);
    const uint32_t dataStart = Load32(head + hdr::kDataStart);
    const uint32_t tableEnd = hdr::kFixedSize + hdr::kEntrySize * n;
    // Entries 0 and 1 stand for the data and the index file, hence at least two. The data start
    // must lie behind the header, entry table and user data, or slot writes would overwrite them.
    return n >= 2 && Load16(head + hdr::kEntryTableOffset) == hdr::kFixedSize &&
           Load16(head + hdr::kEntryTableSize) == hdr::kEntrySize * n && dataStart % kBlockSize == 0 &&
           dataStart >= HeaderImageLength(n) && tableEnd + Load16(head + hdr::kUserDataLength) <= dataStart &&
           Load16(head + hdr::kUnitSize) != 0 && !(Load16(head + hdr::kFileFlags) & kFileIndex);
}

// Writes the free slots as one chain in ascending order; returns its head.
EngineStatus ChainFreeSlots(uint16_t sysSlot, const std::vector<uint32_t>& slots, uint32_t& head) {
    head = slots.empty() ? 0 : slots.front();
    for (size_t i = 0; i < slots.size(); ++i) {
        // All zero means status free. Only the fixed header size is written, even in a
        // variable-length file, where EnterKeys later reads the slot's length from the file.
        uint8_t h[rec::kHeaderFixed] = {};
        // Slots 1100, 1300 and 1500 give 1100 -> 1300 -> 1500 -> 0. No slot lies at 0, so 0 can
        // end the chain.
        Store32(h, i + 1 < slots.size() ? slots[i + 1] : 0);
        EngineStatus status = WriteAt(slots[i], sizeof h, h, sysSlot);
        if (status != kDbOk) return status;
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

EngineStatus RewriteDataFile(uint16_t sysSlot, SlotSurvey& survey) {
    uint8_t head[hdr::kFixedSize];
    EngineStatus status = ReadAt(0, sizeof head, head, sysSlot);
    // A file too short for the header is reported as a wrong format, not as a host error.
    if (status == kSysShortTransfer || (status == kDbOk && !DataHeaderUsable(head))) return kDbWrongFormat;
    if (status != kDbOk) return status;
    SlotGeometry g;
    g.sysSlot = sysSlot;
    g.dataStart = Load32(head + hdr::kDataStart);
    // An end before the data start is raised to it; every slot found then counts as beyond the
    // end.
    g.storedEnd = std::max(Load32(head + hdr::kEndOfData), g.dataStart);
    g.recordLength = Load16(head + hdr::kUnitSize);
    g.variable = (Load16(head + hdr::kFileFlags) & kFileVariableLength) != 0;
    g.checkValue = (Load16(head + hdr::kFileFlags) & kFileCheckValue) != 0;
    if ((status = FileSize(sysSlot, g.fileSize)) != kDbOk) return status;
    // Nothing has been written up to here, so a failure so far leaves the file as it was.
    if ((status = Survey(g, survey)) != kDbOk) return status;

    uint32_t freeHead = 0;
    if ((status = ChainFreeSlots(sysSlot, survey.freeSlots, freeHead)) != kDbOk) return status;
    const uint32_t unit = std::max<uint32_t>(1, Load16(head + hdr::kGrowthUnit)) * kBlockSize;
    // Rounded up to whole growth units, a stored unit of 0 counting as 1. With a unit of 4096
    // bytes an end of 10000 becomes 12288, while 8192 stays 8192.
    const uint64_t allocated = (static_cast<uint64_t>(survey.newEnd) + unit - 1) / unit * unit;
    if (allocated > UINT32_MAX) return kDbWrongFormat;
    // Whatever stays in the file behind the records is spare space: no
    // stale slot there may read as a record later.
    status =
        ZeroRange(sysSlot, survey.newEnd, std::min<uint32_t>(g.fileSize, static_cast<uint32_t>(allocated)));
    // This may cut or extend the file. For an end of 10000 and a new size of 12288, a file of
    // 20000 bytes is zeroed from 10000 to 12288 and cut there; one of 11000 is zeroed to its end
    // and extended.
    if (status == kDbOk) status = SysFileSetSize(sysSlot, static_cast<uint32_t>(allocated));
    if (status != kDbOk) return status;
    Store32(head + hdr::kAllocatedSize, static_cast<uint32_t>(allocated));
    Store32(head + hdr::kEndOfData, survey.newEnd);
    Store32(head + hdr::kFreeChain, freeHead);
    Store32(head + hdr::kRecordCount, static_cast<uint32_t>(survey.records.size()));
    Store16(head + hdr::kOpenMarks, 0);
    Store32(head + hdr::kChangeCounter, 0);
    // The header goes last, once the chain, the zeroed space and the size it describes are in
    // place. Only the fixed part is written; the entry table stays untouched for DictionaryOf to
    // read.
    return WriteAt(0, sizeof head, head, sysSlot);
}

EngineStatus RepairDataFile(const char* path, SlotSurvey& survey) {
    uint16_t sysSlot = 0;
    EngineStatus status = SysFileOpen(path, kSysModeReadWriteDenyWrite, 0, &sysSlot);
    if (status == kSysFileNotFound) return kDbNotFound;
    if (status != kDbOk) return status;
    status = RewriteDataFile(sysSlot, survey);
    EngineStatus closed = SysFileClose(sysSlot);
    // The file is closed in either case, and the first failure is the one reported.
    return status != kDbOk ? status : closed;
}

// `handle` may be set even when the status is a failure, so callers close it whenever it is not 0.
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
        if (handle != 0) DbClose(handle);
        return status;
    }
    const FileControlBlock* data = ControlBlockOf(handle);
    // Every collection has an index; a table without its entry is damaged.
    const bool namesIndex = data->entries()[1].type == kTypeIndexFile;
    if (namesIndex) {
        // Copied before DbClose, as the entries are reached through the control block of the open
        // file.
        dictionary.assign(data->entries(), data->entries() + data->entryCount());
        // OpenPair receives a bare pointer without a count, so an empty entry closes the table.
        dictionary.push_back(DictEntry{});
    }
    DbClose(handle);
    return namesIndex ? kDbOk : kDbWrongFormat;
}

EngineStatus EnterKeys(uint16_t handle, const SlotSurvey& survey) {
    FileControlBlock* data = ControlBlockOf(handle);
    std::vector<uint8_t> bytes(data->unitSize());
    for (uint32_t position : survey.records) {
        // Length 0 asks for the whole record and thereby for the check value test: a record that
        // fails it stops the rebuild. Locks are ignored, so locked records are keyed as well.
        RecordBuffer record{0, bytes.data(), 0, 0, position};
        SlotHeader header;
        EngineStatus status = ReadRecord(data, position, &record, false, header);
        // No old bytes means the keys are only added. No journal is needed, since RebuildIndex
        // discards the whole new index on failure.
        if (status == kDbOk) status = MaintainKeys(handle, nullptr, bytes.data(), position);
        if (status != kDbOk) return status;
    }
    // Fixed-length files reuse free slots straight from the chain in the header and need no keys
    // for them.
    if (!IsVariableLength(data)) return kDbOk;
    // Free slots of a variable-length file are found through the internal keys.
    for (uint32_t position : survey.freeSlots) {
        SlotHeader header;
        EngineStatus status = ReadSlotHeader(data, position, header);
        if (status != kDbOk) return status;
        // Two entries for each slot, as RememberFreeSpace makes them. A slot at 5000 of length 80
        // is entered as key 5000 with value 80 and as key 80 with value 5000.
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

// Builds the index beside the old one and puts it in its place only when done.
EngineStatus RebuildIndex(const char* dataPath, const char* indexPath, const SlotSurvey& survey) {
    std::vector<DictEntry> dictionary;
    EngineStatus status = DictionaryOf(dataPath, dictionary);
    if (status != kDbOk) return status;
    const std::string building = std::string(indexPath) + "~";
    // Removes what an interrupted rebuild may have left under this name; usually there is nothing,
    // so the result is ignored.
    DbDeleteFile(building.c_str());
    uint16_t handle = 0;
    status = OpenExisting(dataPath, building.c_str(), dictionary.data(), handle);
    if (status == kDbOk) status = EnterKeys(handle, survey);
    // Closed before the rename or deletion below touches the file, and also when entering the keys
    // failed.
    if (handle != 0) DbClose(handle);
    if (status == kDbOk && std::rename(building.c_str(), indexPath) != 0) status = HostFailureFromErrno();
    if (status != kDbOk) DbDeleteFile(building.c_str());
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
    // Taken from the control block, not from the header in the file, so the survey measures
    // against the end the engine is using now.
    g.storedEnd = data->endOfData();
    g.recordLength = data->unitSize();
    g.variable = IsVariableLength(data);
    g.checkValue = (data->mode & kFileCheckValue) != 0;
    if ((status = FileSize(g.sysSlot, g.fileSize)) != kDbOk) return status;
    return Survey(g, survey);
}

EngineStatus RepairPair(const char* dataPath, const char* indexPath, RepairSummary& summary) {
    if (dataPath == nullptr || indexPath == nullptr) return kDbIllegalParameter;
    summary = RepairSummary{};
    EngineStatus status = EnsureInitialised();
    // The data file comes first, since the index is built from its survey. If the index then
    // fails, the data file stays repaired and the summary keeps the survey.
    if (status == kDbOk) status = RepairDataFile(dataPath, summary.survey);
    if (status == kDbOk) status = RebuildIndex(dataPath, indexPath, summary.survey);
    return status;
}
