// Copies of whole pairs: the backups before a repair, the program's own
// backups of an open pair, and putting a backup back in place.
#include <filesystem>
#include <system_error>

#include "common/le_bytes.h"
#include "engine/check/file_copy.h"
#include "engine/db_check.h"
#include "engine/frame/fileformat.h"
#include "engine/frame/request.h"
#include "engine/host/sysfile.h"

namespace {

FileStamp StampFrom(const SysFileStamp& stamp) { return FileStamp{stamp.size, stamp.modified}; }

bool ChangedSinceOpen(const FileControlBlock* fcb) {
    return (fcb->state & (kStateModified | kStateChanged | kStateSizeChanged)) != 0;
}

// Both files of a pair open for writing that has not changed since it was
// opened: only then do its files on disk hold what the open found.
EngineStatus ResolveUnchangedPair(uint16_t handle, RequestBlock& request) {
    request.dataHandle = handle;
    const EngineStatus status = ValidateRequest(request, kNeedData | kNeedIndex | kWriteAccess);
    if (status != kDbOk) return status == kDbIoError ? kDbIllegalParameter : status;
    if (ChangedSinceOpen(request.data) || ChangedSinceOpen(request.index)) return kDbIllegalParameter;
    return kDbOk;
}

// A copy of an open file as the open found it: without the open mark the
// open wrote, and with the modification time the file had then.
EngineStatus CopyAsOpened(const FileControlBlock* fcb, const std::string& to) {
    SysFileStamp opened;
    EngineStatus status = SysFileOpenedStamp(fcb->sysSlot, &opened);
    if (status != kDbOk) return status;
    return CopyToNewFile(fcb->sysSlot, to, [&](uint16_t copy) {
        uint8_t marks[2];
        Store16(marks,
                static_cast<uint16_t>(fcb->Get16(hdr::kOpenMarks) & ~(hdr::kMarkOpen | hdr::kMarkShared)));
        uint32_t count = sizeof marks;
        const EngineStatus written = SysFileWriteAt(copy, hdr::kOpenMarks, &count, marks);
        SysFileStampAtClose(copy, opened.modified);
        return written;
    });
}

// A file held in its program's way, so that no program opens it meanwhile;
// released when the object goes.
class HeldFile {
public:
    explicit HeldFile(const char* path) {
        status_ = SysFileOpen(path, kSysModeReadWriteDenyWrite, 0, &slot_);
    }
    ~HeldFile() {
        if (slot_ != 0) static_cast<void>(SysFileClose(slot_));
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // 0 when held; kSysFileNotFound when there is no such file.
    EngineStatus status() const { return status_; }
    // A verbatim copy with the file's own modification time.
    EngineStatus CopyTo(const std::string& to) const {
        SysFileStamp stamp;
        const EngineStatus status = SysFileOpenedStamp(slot_, &stamp);
        if (status != kDbOk) return status;
        return CopyToNewFile(slot_, to, [&](uint16_t copy) {
            SysFileStampAtClose(copy, stamp.modified);
            return kDbOk;
        });
    }

private:
    uint16_t slot_ = 0;
    EngineStatus status_ = kDbOk;
};

}  // namespace

EngineStatus DbBackUpPair(const char* dataPath, const char* indexPath, std::vector<std::string>* made) {
    if (dataPath == nullptr || indexPath == nullptr || made == nullptr) return kDbIllegalParameter;
    made->clear();
    const std::string paths[] = {dataPath, indexPath};
    const unsigned number = DbFirstUnusedNumber({paths[0] + ".bak", paths[1] + ".bak"});
    std::vector<FileCopy> copies;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) continue;
        // The engine's copy tells a full disk from other failures, where the
        // host's own copy may call it an input/output error.
        copies.push_back({[path](const std::string& file) { return DbCopyFile(path.c_str(), file.c_str()); },
                          DbNumberedName(path + ".bak", number)});
    }
    const EngineStatus status = MakeAllOrNone(copies);
    if (status != kDbOk) return status;
    for (const FileCopy& copy : copies) made->push_back(copy.target);
    return kDbOk;
}

EngineStatus DbFileStamp(const char* name, FileStamp* stamp) {
    if (name == nullptr || stamp == nullptr) return kDbIllegalParameter;
    SysFileStamp found;
    const EngineStatus status = SysFileStampByName(name, &found);
    if (status == kDbOk) *stamp = StampFrom(found);
    return status;
}

EngineStatus DbOpenedStamps(uint16_t handle, FileStamp* data, FileStamp* index) {
    if (data == nullptr || index == nullptr) return kDbIllegalParameter;
    RequestBlock request;
    request.dataHandle = handle;
    EngineStatus status = ValidateRequest(request, kNeedData | kNeedIndex);
    SysFileStamp found[2];
    if (status == kDbOk) status = SysFileOpenedStamp(request.data->sysSlot, &found[0]);
    if (status == kDbOk) status = SysFileOpenedStamp(request.index->sysSlot, &found[1]);
    if (status != kDbOk) return status;
    *data = StampFrom(found[0]);
    *index = StampFrom(found[1]);
    return kDbOk;
}

EngineStatus DbCopyOpenPair(uint16_t handle, const char* dataCopy, const char* indexCopy) {
    if (dataCopy == nullptr || indexCopy == nullptr) return kDbIllegalParameter;
    RequestBlock request;
    const EngineStatus status = ResolveUnchangedPair(handle, request);
    if (status != kDbOk) return status;
    const FileControlBlock* data = request.data;
    const FileControlBlock* index = request.index;
    // The index first: a data file in place names a complete copy.
    return MakeAllOrNone({{[index](const std::string& file) { return CopyAsOpened(index, file); }, indexCopy},
                          {[data](const std::string& file) { return CopyAsOpened(data, file); }, dataCopy}});
}

EngineStatus DbReplacePair(const char* dataPath, const char* indexPath, const char* fromData,
                           const char* fromIndex, const char* keptData, const char* keptIndex) {
    if (dataPath == nullptr || indexPath == nullptr || fromData == nullptr || fromIndex == nullptr ||
        keptData == nullptr || keptIndex == nullptr)
        return kDbIllegalParameter;
    EngineStatus status = EnsureInitialised();
    if (status != kDbOk) return status;
    const HeldFile data(dataPath), index(indexPath);
    for (const HeldFile* held : {&data, &index})
        if (held->status() != kDbOk && held->status() != kSysFileNotFound) return held->status();
    std::vector<FileCopy> kept;
    if (index.status() == kDbOk)
        kept.push_back({[&index](const std::string& file) { return index.CopyTo(file); }, keptIndex});
    if (data.status() == kDbOk)
        kept.push_back({[&data](const std::string& file) { return data.CopyTo(file); }, keptData});
    if ((status = MakeAllOrNone(kept)) != kDbOk) return status;
    // Both copies are complete beside the pair before either takes its place.
    const std::string newData = TemporaryNameOf(dataPath), newIndex = TemporaryNameOf(indexPath);
    bool indexReplaced = false;
    status = DbCopyFile(fromIndex, newIndex.c_str());
    if (status == kDbOk) status = DbCopyFile(fromData, newData.c_str());
    if (status == kDbOk) indexReplaced = (status = Rename(newIndex, indexPath)) == kDbOk;
    if (status == kDbOk) status = Rename(newData, dataPath);
    if (status != kDbOk) {
        for (const std::string& left : {newData, newIndex}) static_cast<void>(SysFileDelete(left.c_str()));
        // Until the index took its place the pair is as it was, and this call
        // leaves nothing; after it, the kept copies hold the pair as it was.
        if (!indexReplaced)
            for (const FileCopy& copy : kept) static_cast<void>(SysFileDelete(copy.target.c_str()));
    }
    return status;
}
