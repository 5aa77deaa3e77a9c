#include "engine/records/filepairs.h"

#include <algorithm>
#include <cstring>

#include "engine/btree/btree_access.h"
#include "engine/frame/bracket.h"
#include "engine/frame/cache.h"
#include "engine/frame/checked_pages.h"
#include "engine/frame/controlblock.h"
#include "engine/frame/crypto.h"
#include "engine/frame/data_end.h"
#include "engine/frame/dictionary.h"
#include "engine/frame/fieldtypes.h"
#include "engine/frame/frame.h"
#include "engine/frame/handles.h"
#include "engine/frame/request.h"
#include "engine/frame/startup.h"
#include "engine/host/memory.h"
#include "engine/host/sysfile.h"

namespace {

constexpr uint16_t kInternalPositionKey = 0x7001;
constexpr uint16_t kInternalLengthKey = 0x7002;
constexpr size_t kTempNameSize = 13;

bool OptionSet(const OpenRequest& request, uint16_t option) {
    return (request.modeMask & request.modeValues & option) != 0;
}

// A read-only open looks at existing files without changing a byte: no
// open mark, no header written at close, and a shared lock that a program
// holding the file open for writing keeps out.
bool ReadOnlyRequest(const OpenRequest& request) { return OptionSet(request, kFileReadOnly); }

uint16_t ModeWord(const OpenWork& work, uint16_t storedFlags) {
    uint16_t mask = work.request->modeMask & kStoredFlagMask;
    return static_cast<uint16_t>((mask & work.modeValues) | (~mask & storedFlags));
}

// Header blocks needed for the fixed fields and n entries.
uint16_t HeaderBlocksFor(uint16_t entryCount) {
    return std::max<uint16_t>(
        1, static_cast<uint16_t>((hdr::kFixedSize + hdr::kEntrySize * entryCount + kBlockSize - 1) /
                                 kBlockSize));
}

uint32_t GrowthBlocks(const DictEntry& fileEntry) {
    return fileEntry.keyLength != 0 ? fileEntry.keyLength : DbSettings().growthUnit;
}

// Fields and keys are found by id, so an id may name one entry only.
bool IdsUnique(const FileControlBlock* fcb) {
    const DictEntry* entries = fcb->entries();
    for (uint16_t i = 0; i < fcb->entryCount(); ++i) {
        if (entries[i].id == 0) continue;
        for (uint16_t j = 0; j < i; ++j)
            if (entries[j].id == entries[i].id) return false;
    }
    return true;
}

// A data file's entry table must lay its fields and keys out inside the
// record, as record buffers are sized from it.
bool EntriesFitRecord(const FileControlBlock* fcb) {
    const DictEntry* entries = fcb->entries();
    const uint16_t recordLength = fcb->unitSize();
    if (entries[0].type != kTypeDataFile || entries[0].size != recordLength) return false;
    for (uint16_t i = 2; i < fcb->entryCount(); ++i) {
        const DictEntry& field = entries[i];
        if (static_cast<uint32_t>(field.offset) + field.size > recordLength) return false;
        if ((field.flags & kFlagKey) &&
            (static_cast<uint32_t>(field.keyStart) + field.keyLength > field.size ||
             field.keyLength < OrderWidth(field.type)))
            return false;
    }
    return true;
}

// The stored header must describe a file the engine can work in; anything
// else is treated as a foreign or damaged file.
bool HeaderIsSound(const FileControlBlock* fcb, bool isIndex) {
    uint16_t n = fcb->entryCount();
    uint32_t dataStart = fcb->dataStart();
    uint16_t unit = fcb->unitSize();
    if (n < 2 || fcb->Get16(hdr::kEntryTableOffset) != hdr::kFixedSize ||
        fcb->Get16(hdr::kEntryTableSize) != hdr::kEntrySize * n)
        return false;
    if (dataStart < HeaderImageLength(n) || dataStart % kBlockSize != 0) return false;
    if (hdr::kFixedSize + hdr::kEntrySize * n + fcb->Get16(hdr::kUserDataLength) > dataStart) return false;
    if (fcb->endOfData() < dataStart || fcb->Get16(hdr::kGrowthUnit) == 0 || unit == 0) return false;
    if (isIndex != ((fcb->Get16(hdr::kFileFlags) & kFileIndex) != 0)) return false;
    if (isIndex && unit % kBlockSize != 0) return false;
    return IdsUnique(fcb) && (isIndex || EntriesFitRecord(fcb));
}

// Growth unit in bytes, rounded up to whole clusters of the file's file system.
void SetGrowthBytes(FileControlBlock* fcb) {
    uint32_t bytes = static_cast<uint32_t>(fcb->Get16(hdr::kGrowthUnit)) * kBlockSize;
    uint16_t drive = 0;
    uint32_t cluster = 0;
    if (SysDriveOf(fcb->name, &drive) == kDbOk && drive == 0 &&
        SysClusterSize(fcb->sysSlot, &cluster) == kDbOk && cluster > 0)
        bytes = (bytes + cluster - 1) / cluster * cluster;
    fcb->growthBytes = bytes;
    fcb->drive = drive;
}

EngineStatus SetUpCursors(uint16_t handle, bool created) {
    EngineStatus status = AllocKeyCursors(handle);
    if (status != kDbOk) return status;
    FileControlBlock* fcb = ControlBlockOf(handle);
    for (uint16_t i = 0; i < fcb->entryCount(); ++i) {
        const DictEntry& entry = fcb->entries()[i];
        if (3u * entry.keyLength > fcb->unitSize()) return kDbIllegalParameter;
        // A number's order reads its whole width from every stored key.
        if (entry.keyLength == 0 || entry.keyLength < OrderWidth(entry.type))
            return created ? kDbIllegalParameter : kDbWrongFormat;
        status = SetUpKeyCursor(handle, entry, i);
        if (status != kDbOk) return status;
    }
    return kDbOk;
}

EngineStatus ReadExistingHeader(OpenWork& work, const uint8_t* passwordCheck) {
    FileControlBlock* fcb = ControlBlockOf(work.handle);
    EngineStatus status = ReadAt(0, hdr::kInfoLength, fcb->image(), fcb->sysSlot);
    if (status != kDbOk) return status;
    if (std::memcmp(fcb->image(), hdr::kSignatureBytes, sizeof hdr::kSignatureBytes) != 0)
        return kDbWrongFormat;
    if (std::memcmp(fcb->image() + hdr::kPasswordCheck, passwordCheck, 8) != 0) return kDbRejected;
    if (fcb->Get16(hdr::kOpenMarks) & hdr::kMarkOpen) {
        if (!OptionSet(*work.request, kOpenAcceptMarked)) return kDbCheckValueError;
        work.fileStatus = kDbCheckValueError;
    }
    uint16_t entryCount = fcb->entryCount();
    if (entryCount < 2 || hdr::kFixedSize + hdr::kEntrySize * entryCount > 0xFFFFu - kBlockSize)
        return kDbWrongFormat;
    status = AllocControlBlock(work.handle, entryCount);
    if (status != kDbOk) return status;
    fcb = ControlBlockOf(work.handle);
    status = ReloadHeader(work.handle);
    if (status != kDbOk) return status;
    if (!HeaderIsSound(fcb, work.isIndex)) return kDbWrongFormat;
    // A file cut short holds less than its header claims.
    uint32_t fileSize = 0;
    status = SysFileSeek(fcb->sysSlot, kSeekEnd, 0, &fileSize);
    if (status != kDbOk) return status;
    if (fileSize < fcb->endOfData()) return kDbWrongFormat;
    fcb->Set32(hdr::kChangeCounter, 0);
    fcb->Set16(hdr::kReserved64, 0);
    SetGrowthBytes(fcb);
    fcb->mode = ModeWord(work, fcb->Get16(hdr::kFileFlags));
    if (ReadOnlyRequest(*work.request)) fcb->mode |= kFileReadOnly;
    return kDbOk;
}

EngineStatus CreateNewFile(OpenWork& work, char* name, const uint8_t* passwordCheck) {
    EngineStatus status = BuildHeader(work.handle, work.dictionary, work.isIndex);
    if (status != kDbOk) return status;
    FileControlBlock* fcb = ControlBlockOf(work.handle);
    status = SysFileCreate(name, 0, work.handle, &fcb->sysSlot);
    if (status != kDbOk) return status;
    work.created = true;
    fcb->name = name;
    fcb->mode = ModeWord(work, fcb->Get16(hdr::kFileFlags));
    std::memcpy(fcb->image(), hdr::kSignatureBytes, sizeof hdr::kSignatureBytes);
    fcb->Set16(hdr::kFormatTag, hdr::kFormatTagValue);
    uint32_t now = DbNow(nullptr);
    fcb->Set32(hdr::kCreated, now);
    fcb->Set32(hdr::kClosed, now);
    std::memcpy(fcb->image() + hdr::kPasswordCheck, passwordCheck, 8);
    for (unsigned offset : {hdr::kFreeChain, hdr::kRecordCount, hdr::kChangeCounter, hdr::kAllocatedSize})
        fcb->Set32(offset, 0);
    fcb->Set16(hdr::kUserDataLength, 0);
    SetGrowthBytes(fcb);
    return SetDataEnd(work.handle, fcb->dataStart(), false);
}

// Opens the file at `path`, or creates it when it is missing and may be made.
EngineStatus OpenOrCreate(OpenWork& work, char* path, const uint8_t* passwordCheck) {
    const OpenRequest& request = *work.request;
    FileControlBlock* fcb = ControlBlockOf(work.handle);
    const bool readOnly = ReadOnlyRequest(request);
    const bool mayCreate = OptionSet(request, kOpenCreate);
    if (readOnly && mayCreate) return kDbIllegalParameter;
    if (mayCreate) return CreateNewFile(work, path, passwordCheck);
    const uint16_t sysMode = readOnly ? kSysModeReadDenyWrite : kSysModeReadWriteDenyWrite;
    EngineStatus status =
        path[0] != '\0' ? SysFileOpen(path, sysMode, work.handle, &fcb->sysSlot) : kSysFileNotFound;
    if (status == kDbOk) return ReadExistingHeader(work, passwordCheck);
    if (status != kSysFileNotFound) return status;
    // Only a missing file is created; one that exists but cannot be opened
    // is left alone.
    if (readOnly || OptionSet(request, kOpenMustExist)) return kDbNotFound;
    return CreateNewFile(work, path, passwordCheck);
}

// Undoes a failed open: the file is closed (and removed again when this
// open created it) and the handle released.
void AbandonOpen(OpenWork& work, const char* name) {
    FileControlBlock* fcb = ControlBlockOf(work.handle);
    if (fcb != nullptr && fcb->sysSlot != 0) {
        // The open has failed already; its status is the one to report.
        static_cast<void>(SysFileClose(fcb->sysSlot));
        fcb->sysSlot = 0;
        if (work.created) DbDeleteFile(name);
    }
    ReleaseHandle(&work.handle);
}

// Closes a file of a pair whose open failed; one this open created is
// removed again, so that a refused open leaves no new file behind.
void CloseRefused(const OpenWork& work) {
    FileControlBlock* fcb = ControlBlockOf(work.handle);
    if (fcb == nullptr) return;
    // The name goes while the file is still open, which needs no copy of it;
    // the close's own failure is not reported: the open's is.
    if (work.created) static_cast<void>(SysFileDelete(fcb->name));
    static_cast<void>(CloseFile(work.handle));
}

// Nothing of a read-only file reaches the disk: its pages are dropped unwritten.
EngineStatus CloseReadOnly(uint16_t handle, FileControlBlock* fcb) {
    if (fcb->isIndex()) FlushPages(handle, kFlushDiscard);
    if (FileControlBlock* partner = ControlBlockOf(fcb->partner)) partner->partner = 0;
    const EngineStatus status = SysFileClose(fcb->sysSlot);
    fcb->sysSlot = 0;
    ReleaseHandle(&handle);
    return status;
}

}  // namespace

EngineStatus BuildHeader(uint16_t handle, DictEntry* dictionary, bool isIndex) {
    DictionaryLayout layout;
    EngineStatus status = LayOutDictionary(dictionary, isIndex, &layout);
    if (status != kDbOk) return status;
    uint16_t n = static_cast<uint16_t>((isIndex ? layout.keyCount : layout.fieldCount) + 2);
    status = AllocControlBlock(handle, n);
    if (status != kDbOk) return status;
    FileControlBlock* fcb = ControlBlockOf(handle);
    std::memset(fcb->entries(), 0, hdr::kEntrySize * n);
    uint16_t headerBlocks = HeaderBlocksFor(n);
    DictEntry* table = fcb->entries();
    const DictEntry* fileEntry;
    if (isIndex) {
        DictEntry& indexEntry = *layout.indexEntry;
        indexEntry.keyStart = std::max(indexEntry.keyStart, headerBlocks);
        fileEntry = &indexEntry;
        fcb->Set16(hdr::kUnitSize, static_cast<uint16_t>((indexEntry.size & 0xFF) * kBlockSize));
        table[0] =
            DictEntry{kInternalPositionKey, kTypeUInt32, 4, kFlagKey | kFlagNotMaintained, 4, 0, 0, 0, 0};
        table[1] =
            DictEntry{kInternalLengthKey, kTypeUInt16, 2, kFlagKey | kFlagNotMaintained, 2, 0, 0, 0, 0};
        uint16_t i = 2;
        for (const DictEntry* e = dictionary; e->type != kTypeEnd; ++e) {
            if (e->id != 0 && e->type != kTypeDataFile && e->type != kTypeIndexFile &&
                (e->flags & kFlagKey)) {
                table[i] = *e;
                table[i++].root = 0;
            }
        }
    } else {
        table[0] = *layout.dataEntry;
        table[0].keyStart = std::max(table[0].keyStart, headerBlocks);
        fileEntry = &table[0];
        if (layout.indexEntry != nullptr) table[1] = *layout.indexEntry;
        fcb->Set16(hdr::kUnitSize, layout.recordLength);
        uint16_t i = 2;
        for (const DictEntry* e = dictionary; e->type != kTypeEnd; ++e) {
            if (e->id != 0 && e->type != kTypeDataFile && e->type != kTypeIndexFile) table[i++] = *e;
        }
    }
    fcb->Set16(hdr::kFileFlags, fileEntry->flags);
    fcb->Set32(hdr::kDataStart, static_cast<uint32_t>(fileEntry->keyStart) * kBlockSize);
    fcb->Set16(hdr::kGrowthUnit, static_cast<uint16_t>(GrowthBlocks(*fileEntry)));
    return kDbOk;
}

EngineStatus OpenFile(OpenWork& work) {
    EngineStatus status = EnsureInitialised();
    if (status != kDbOk) return status;
    // The engine's shutdown, also the one at exit, closes what stays open.
    SetFileCloser(&DbClose);
    const OpenRequest& request = *work.request;
    work.modeValues = request.modeValues;
    if (OptionSet(request, kFileShared)) {
        work.fileStatus = kDbLockedByOther;
        work.modeValues &= static_cast<uint16_t>(~kFileShared);
    }
    status = AllocateHandle(4, &work.handle);
    if (status != kDbOk) return status;

    uint8_t passwordCheck[8];
    FileControlBlock* partner = work.isIndex ? ControlBlockOf(work.partner) : nullptr;
    if (partner != nullptr)
        std::memcpy(passwordCheck, partner->image() + hdr::kPasswordCheck, 8);
    else
        MakePasswordCheck(passwordCheck, request.password);

    // A writable copy: an empty name becomes a temporary name on creation.
    const char* requested = work.isIndex ? request.indexName : request.dataName;
    size_t requestedLength = std::strlen(requested);
    MemBlock nameBuffer;
    if (requestedLength >= 0xFFFFFFFFu) status = kSysOutOfMemory;
    if (status == kDbOk)
        status = nameBuffer.Allocate(static_cast<uint32_t>(std::max(requestedLength + 1, kTempNameSize)));
    if (status != kDbOk) {
        ReleaseHandle(&work.handle);
        return status;
    }
    char* path = reinterpret_cast<char*>(nameBuffer.bytes());
    std::memcpy(path, requested, requestedLength);
    FileControlBlock* fcb = ControlBlockOf(work.handle);
    fcb->name = path;

    // The host layer's tables grow in standard containers.
    status = CatchOutOfMemory([&] { return OpenOrCreate(work, path, passwordCheck); });
    if (status == kDbOk && work.isIndex) status = SetUpCursors(work.handle, work.created);
    uint16_t nameHandle = 0;
    if (status == kDbOk) status = MemCopyText(path, &nameHandle);
    if (status != kDbOk) {
        AbandonOpen(work, path);
        return status;
    }
    fcb = ControlBlockOf(work.handle);
    fcb->nameHandle = nameHandle;
    fcb->name = static_cast<const char*>(MemLock(nameHandle));
    if (ReadOnlyRequest(request)) return kDbOk;
    fcb->Set16(hdr::kOpenMarks,
               static_cast<uint16_t>(hdr::kMarkOpen | ((fcb->mode & kFileShared) ? hdr::kMarkShared : 0)));
    fcb->state |= kStateWriteHeader | kStateAlone;
    // A file whose open mark cannot be written is not opened.
    status = EndOperation(work.handle);
    if (status != kDbOk) AbandonOpen(work, path);
    return status;
}

bool LinkPair(uint16_t dataHandle, uint16_t indexHandle) {
    FileControlBlock* data = ControlBlockOf(dataHandle);
    FileControlBlock* index = ControlBlockOf(indexHandle);
    data->partner = indexHandle;
    index->partner = dataHandle;
    uint16_t k = 0;
    bool matching = true;
    for (uint16_t i = 2; i < data->entryCount(); ++i) {
        const DictEntry& field = data->entries()[i];
        if (!(field.flags & kFlagKey)) continue;
        uint16_t cursor = static_cast<uint16_t>(2 + k++);
        if (cursor >= index->keyCursorCapacity) continue;
        // A key is ordered by the index's entry and built from the field's.
        const DictEntry& key = index->entries()[cursor];
        if (key.id != field.id || key.type != field.type || key.keyLength != field.keyLength) {
            matching = false;
            continue;
        }
        index->keyCursors[cursor].dataEntry = i;
    }
    return matching;
}

namespace {

// Every maintained key of a sound pair holds one entry per record.  An index
// whose trees hold another count was made for another data file, or is an
// older copy of this one's; used as it is, it would hide records or name
// slots that hold none.
EngineStatus IndexCountsMatch(uint16_t dataHandle, uint16_t indexHandle) {
    FileControlBlock* data = ControlBlockOf(dataHandle);
    FileControlBlock* index = ControlBlockOf(indexHandle);
    if (data->mode & kFileNoKeyMaintenance) return kDbOk;
    const uint16_t keys = std::min(index->entryCount(), index->keyCursorCapacity);
    for (uint16_t k = 2; k < keys; ++k) {
        const uint16_t fieldIndex = index->keyCursors[k].dataEntry;
        if (fieldIndex == 0 || fieldIndex >= data->entryCount()) continue;
        if ((data->entries()[fieldIndex].flags & (kFlagKey | kFlagNotMaintained)) != kFlagKey) continue;
        Tree tree;
        if (!TreeOfEntry(indexHandle, index, k, tree)) return kDbWrongFormat;
        uint32_t total = 0;
        const EngineStatus status = TreeTotal(tree, total);
        // A root that cannot be read as a node is no index of these records.
        if (status == kDbIoError) return kDbWrongFormat;
        if (status != kDbOk) return status;
        if (total != data->recordCount()) return kDbWrongFormat;
    }
    return kDbOk;
}

// Links the pair; kDbWrongFormat when the index does not belong to the data file.
EngineStatus LinkMatchingPair(const OpenWork& data, const OpenWork& index) {
    if (!LinkPair(data.handle, index.handle)) return kDbWrongFormat;
    // A check or repair, which accepts marked files, must see what it finds.
    if (data.created || index.created || OptionSet(*data.request, kOpenAcceptMarked)) return kDbOk;
    return IndexCountsMatch(data.handle, index.handle);
}

}  // namespace

EngineStatus OpenPair(DictEntry* dictionary, OpenRequest* request, uint16_t* handleOut) {
    if (request == nullptr || handleOut == nullptr) return kDbIllegalParameter;
    *handleOut = 0;
    request->dataStatus = request->indexStatus = 0;
    OpenWork data{request, dictionary};
    if (request->dataName != nullptr) {
        EngineStatus status = OpenFile(data);
        if (status != kDbOk) return status;
        request->dataStatus = data.fileStatus;
        *handleOut = data.handle;
    }
    if (request->indexName != nullptr) {
        OpenWork index{request, dictionary};
        index.isIndex = true;
        index.partner = data.handle;
        EngineStatus status = OpenFile(index);
        if (status != kDbOk) {
            // A half-open pair would stay locked with no handle to close it by.
            CloseRefused(data);
            *handleOut = 0;
            request->indexStatus = status;
            return status;
        }
        request->indexStatus = index.fileStatus;
        if (data.handle != 0) {
            if (data.created != index.created) {
                if (data.created)
                    request->indexStatus = kDbCheckValueError;
                else
                    request->dataStatus = kDbCheckValueError;
            }
            status = LinkMatchingPair(data, index);
            if (status != kDbOk) {
                CloseRefused(index);
                CloseRefused(data);
                *handleOut = 0;
                request->indexStatus = status;
                return status;
            }
        } else {
            *handleOut = index.handle;
        }
    }
    return request->dataStatus != 0 ? kDbCheckValueError : kDbOk;
}

EngineStatus CloseFile(uint16_t handle) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr || fcb->sysSlot == 0) return kDbOk;
    if (fcb->mode & kFileReadOnly) return CloseReadOnly(handle, fcb);
    const bool unchanged = !(fcb->state & (kStateModified | kStateChanged | kStateSizeChanged));
    // Every step is taken even after one failed, so that the file is
    // released; the first failure is reported.
    FirstFailure result;
    fcb->state |= kStateAlone;
    // Region locks are never offered, so a file in shared mode closes without.
    if (EngineStatus begun = BeginOperation(handle); begun != kDbLockedByOther) result.Note(begun);
    fcb->Set16(hdr::kOpenMarks,
               fcb->Get16(hdr::kOpenMarks) & static_cast<uint16_t>(~(hdr::kMarkOpen | hdr::kMarkShared)));
    if (fcb->isIndex()) FlushPages(handle, kFlushDropAll);
    // Pages that never reached the disk leave the file marked open, so the
    // next open reports it instead of trusting it.
    if (fcb->state & kStateWriteLost) {
        fcb->Set16(hdr::kOpenMarks, hdr::kMarkOpen);
        result.Note(kDbIoError);
    }
    if (!unchanged) fcb->Set32(hdr::kClosed, DbNow(nullptr));
    if (FileControlBlock* partner = ControlBlockOf(fcb->partner)) partner->partner = 0;
    if (fcb->state & kStateSizeChanged) result.Note(SetDataEnd(handle, fcb->endOfData(), true));
    fcb->state |= kStateModified | kStateWriteHeader | kStateAlone;
    result.Note(EndOperation(handle));
    // Its header now reads as before the open; so should its time.
    SysFileStamp opened;
    if (unchanged && result.status == kDbOk && SysFileOpenedStamp(fcb->sysSlot, &opened) == kDbOk)
        SysFileStampAtClose(fcb->sysSlot, opened.modified);
    result.Note(SysFileClose(fcb->sysSlot));
    fcb->sysSlot = 0;
    uint16_t h = handle;
    ReleaseHandle(&h);
    return result.status;
}

EngineStatus DbOpenPair(uint16_t dictionaryId, OpenRequest* request, uint16_t* handleOut) {
    if (request == nullptr || handleOut == nullptr) return kDbIllegalParameter;
    EngineStatus status = EnsureInitialised();
    if (status != kDbOk) return status;
    return OpenPair(DbFindDictEntry(dictionaryId, 0), request, handleOut);
}

EngineStatus DbClose(uint16_t handle) {
    RequestBlock request;
    request.dataHandle = handle;
    if (ValidateRequest(request, kNeedData) != kDbOk) {
        request = RequestBlock{};
        request.indexHandle = handle;
        EngineStatus status = ValidateRequest(request, kNeedIndex);
        if (status != kDbOk) return status;
    }
    uint16_t index = request.indexHandle, data = request.dataHandle;
    FirstFailure result;
    if (index != 0) result.Note(CloseFile(index));
    if (data != 0) result.Note(CloseFile(data));
    return result.status;
}
