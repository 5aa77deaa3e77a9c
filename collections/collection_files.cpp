// Naming, opening, creating and closing the pair of the open collection.
#include "collections/collection_files.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "collections/collection_state.h"
#include "collections/pair_repair.h"
#include "engine/db.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"
#include "shell/texts.h"
#include "stamps/stamp_dictionary.h"

namespace {

void ClosePair(WindowHandle owner, uint16_t handle) {
    LastEngineStatus = DbClose(handle);
    // A close that fails may not have written everything: the user must know.
    if (LastEngineStatus != kDbOk) ShowEngineError(owner, LastEngineStatus);
}

}  // namespace

bool OpenStampPair(WindowHandle owner, const char* data_name, const char* index_name, uint16_t* handle) {
    const std::string data = DiskName(data_name);
    const std::string index = DiskName(index_name);
    OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
    *handle = 0;
    const EngineStatus status = DbOpenPair(kStampDictionaryId, &request, handle);
    if (status == kDbOk) {
        LastEngineStatus = status;
        return true;
    }
    // The engine may hand back a pair it opened with a warning (a partner it
    // had to create); unowned, it would stay locked until the program ends.
    if (*handle != 0) ClosePair(owner, *handle);
    *handle = 0;
    LastEngineStatus = status;
    ShowEngineError(owner, status);
    return false;
}

namespace {

// kChangeOrRead falls back to reading a pair that cannot be written.
enum class Access { kChangeOrRead, kChange, kRead };

// An existing pair only: a missing file is not created, so that a data
// file without its index never opens as an empty collection.
EngineStatus OpenExisting(const std::string& data, const std::string& index, Access access,
                          OpenRequest& request, uint16_t* handle) {
    uint16_t options = kOpenMustExist;
    if (access == Access::kRead) options |= kFileReadOnly;
    request = OpenRequest{data.c_str(), index.c_str(), 0, nullptr, options, options, 0, 0};
    *handle = 0;
    const EngineStatus status = DbOpenPair(kStampDictionaryId, &request, handle);
    // A pair handed back with a warning is not taken.
    if (status != kDbOk && *handle != 0) {
        static_cast<void>(DbClose(*handle));
        *handle = 0;
    }
    return status;
}

PairTrouble TroubleOf(EngineStatus status, const OpenRequest& request) {
    if (status == kDbNotFound && request.indexStatus == kDbNotFound) return PairTrouble::kIndexMissing;
    if (status == kDbWrongFormat && request.indexStatus == kDbWrongFormat) return PairTrouble::kIndexForeign;
    // Nothing is created here, so the warning can only be an open mark left behind.
    if (status == kDbCheckValueError) return PairTrouble::kNotClosed;
    return PairTrouble::kNone;
}

bool CannotWrite(EngineStatus status) { return status == kSysReadOnlyMedium || status == kSysAccessDenied; }

// Opens an existing pair. One that cannot be written (a read-only medium
// or file) is opened for reading, and the user is told so once. A pair the
// engine refuses for its index or its open mark is offered for repair and,
// once repaired, opened. Every failure is shown; nothing stays open then.
bool OpenExistingPair(WindowHandle owner, const char* data_name, const char* index_name, Access access,
                      uint16_t* handle, bool* read_only) {
    const std::string data = DiskName(data_name), index = DiskName(index_name);
    OpenRequest request{};
    for (bool may_repair = true;; may_repair = false) {
        LastEngineStatus = OpenExisting(data, index, access, request, handle);
        *read_only = access == Access::kRead;
        if (access == Access::kChangeOrRead && CannotWrite(LastEngineStatus)) {
            LastEngineStatus = OpenExisting(data, index, Access::kRead, request, handle);
            *read_only = LastEngineStatus == kDbOk;
            if (*read_only) {
                ShowInformationBox(owner, FormatText(texts::kReadOnlyNotice, data_name),
                                   texts::kCaptionNotice);
            }
        }
        if (LastEngineStatus == kDbOk) return true;
        const PairTrouble trouble = TroubleOf(LastEngineStatus, request);
        if (!may_repair || trouble == PairTrouble::kNone) break;
        if (!OfferRepair(owner, trouble, data_name, index_name)) return false;
    }
    ShowEngineError(owner, LastEngineStatus);
    return false;
}

void AllocateRecord(WindowHandle owner, RecordBuffer* record) {
    LastEngineStatus = DbAllocBuffer(CollectionHandle, field::kDataFile, record);
    if (LastEngineStatus != kDbOk) ShowEngineError(owner, LastEngineStatus);
}

// The pair becomes the open collection.
void TakeOpenPair(uint16_t handle, const char* data_name, bool read_only) {
    CollectionHandle = handle;
    CollectionOpen = true;
    CollectionReadOnly = read_only;
    CollectionDataName = data_name;
}

bool OpenCollectionWith(WindowHandle owner, const char* data_name, const char* index_name, Access access) {
    CloseCollection();
    uint16_t handle = 0;
    bool read_only = false;
    if (!OpenExistingPair(owner, data_name, index_name, access, &handle, &read_only)) return false;
    TakeOpenPair(handle, data_name, read_only);
    AllocateRecord(owner, &MainRecord);
    AllocateRecord(owner, &SecondRecord);
    return true;
}

}  // namespace

void ReplaceExtension(std::string& name, std::string_view extension) {
    const size_t slash = name.rfind('/');
    const size_t component = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = name.find('.', component);
    name.replace(dot == std::string::npos ? name.size() : dot, std::string::npos, extension);
}

PairNames PairNamesOf(std::string_view name) {
    PairNames names{std::string(name), std::string(name)};
    ReplaceExtension(names.data, kDataExtension);
    ReplaceExtension(names.index, kIndexExtension);
    return names;
}

std::string IndexNameOf(std::string_view data_name) {
    std::string index_name(data_name);
    ReplaceExtension(index_name, kIndexExtension);
    return index_name;
}

bool OpenCollectionOf(WindowHandle owner, const char* data_name) {
    return OpenCollection(owner, data_name, IndexNameOf(data_name).c_str());
}

bool OpenCollection(WindowHandle owner, const char* data_name, const char* index_name) {
    return OpenCollectionWith(owner, data_name, index_name, Access::kChangeOrRead);
}

bool OpenExistingStampPair(WindowHandle owner, const char* data_name, const char* index_name,
                           uint16_t* handle) {
    bool read_only = false;
    return OpenExistingPair(owner, data_name, index_name, Access::kChange, handle, &read_only);
}

bool OpenCollectionForReading(WindowHandle owner, const char* data_name) {
    return OpenCollectionWith(owner, data_name, IndexNameOf(data_name).c_str(), Access::kRead);
}

bool RefuseChangeIfReadOnly(WindowHandle owner) {
    if (!CollectionOpen || !CollectionReadOnly) return false;
    ShowErrorBox(owner, texts::kRefuseReadOnly, texts::kCaptionNotice);
    return true;
}

void CloseCollection() {
    if (!CollectionOpen) return;
    ClosePair(MainWindow(), CollectionHandle);
    LastEngineStatus = DbFreeBuffer(&MainRecord);
    LastEngineStatus = DbFreeBuffer(&SecondRecord);
    CollectionHandle = 0;
    CollectionOpen = false;
    CollectionReadOnly = false;
}

void CreateCollection(WindowHandle owner, const char* data_name, const char* index_name) {
    CloseCollection();
    uint16_t handle = 0;
    if (!OpenStampPair(owner, data_name, index_name, &handle)) return;
    TakeOpenPair(handle, data_name, false);
    {
        const EditBrushScope brush(kEditCyan);
        RunOwnerDataDialog(owner);
    }
    CloseCollection();
}
