// Naming, opening, creating and closing the pair of the open collection.
#include "collections/collection_files.h"

#include <cstring>
#include <string>

#include "collections/collection_state.h"
#include "engine/db.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "records/stamp_dictionary.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"

namespace {

void ClosePair(WindowHandle owner, uint16_t handle) {
    LastEngineStatus = DbClose(handle);
    // A close that fails may not have written everything: the user must know.
    if (LastEngineStatus != kDbOk) ShowEngineError(owner, LastEngineStatus);
}

}  // namespace

// On true the caller owns the pair in *handle and must close it. On false *handle is 0 and the
// error has already been shown.
bool OpenStampPair(WindowHandle owner, const char* data_name, const char* index_name, uint16_t* handle) {
    const std::string data = DiskName(data_name);
    const std::string index = DiskName(index_name);
    // request borrows the text of data and index, so both strings must live until DbOpenPair
    // returns.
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
    // Assigned after ClosePair, which overwrites LastEngineStatus with the result of the close;
    // the status of the failed open is the one to keep.
    LastEngineStatus = status;
    ShowEngineError(owner, status);
    return false;
}

namespace {

// Works on CollectionHandle, so TakeOpenPair must have run first.
void AllocateRecord(WindowHandle owner, RecordBuffer* record) {
    LastEngineStatus = DbAllocBuffer(CollectionHandle, field::kDataFile, record);
    if (LastEngineStatus != kDbOk) ShowEngineError(owner, LastEngineStatus);
}

// The pair becomes the open collection.
void TakeOpenPair(uint16_t handle, const char* data_name) {
    CollectionHandle = handle;
    CollectionOpen = true;
    CopyName(CollectionDataName, data_name);
}

}  // namespace

void ReplaceExtension(char* name, const char* extension) {
    const char* slash = std::strrchr(name, '/');
    char* component = slash ? name + (slash - name) + 1 : name;
    // Cuts at the first dot of the last path component: "alt.1/marken.2.zbk" with ".IDX" becomes
    // "alt.1/marken.IDX". Without a dot, strcspn returns the full length and the extension is
    // appended.
    char* at = component + std::strcspn(component, ".");
    const size_t offset = static_cast<size_t>(at - name);
    // name must be a buffer of kFileNameSize bytes. One is kept for the terminator and an
    // extension that does not fit is cut: at offset kFileNameSize - 3 only two of its characters
    // are written.
    const size_t room = offset < kFileNameSize - 1 ? kFileNameSize - 1 - offset : 0;
    const size_t length = std::min(std::strlen(extension), room);
    std::memcpy(at, extension, length);
    at[length] = '\0';
}

PairNames PairNamesOf(const char* name) {
    PairNames names;
    CopyName(names.data, name);
    CopyName(names.index, name);
    // Both extensions are replaced here, while IndexNameOf leaves the data name as given.
    ReplaceExtension(names.data, kDataExtension);
    ReplaceExtension(names.index, kIndexExtension);
    return names;
}

void IndexNameOf(const char* data_name, char (&index_name)[kFileNameSize]) {
    CopyName(index_name, data_name);
    ReplaceExtension(index_name, kIndexExtension);
}

bool OpenCollectionOf(WindowHandle owner, const char* data_name) {
    char index_name[kFileNameSize];
    IndexNameOf(data_name, index_name);
    return OpenCollection(owner, data_name, index_name);
}

bool OpenCollection(WindowHandle owner, const char* data_name, const char* index_name) {
    // Closed before the new pair is tried, so a false result leaves no collection open.
    CloseCollection();
    uint16_t handle = 0;
    if (!OpenStampPair(owner, data_name, index_name, &handle)) return false;
    TakeOpenPair(handle, data_name);
    AllocateRecord(owner, &MainRecord);
    AllocateRecord(owner, &SecondRecord);
    return true;
}

void CloseCollection() {
    if (!CollectionOpen) return;
    // The state below is cleared even when this close fails, so the handle is not closed twice.
    // LastEngineStatus ends up with the result of the last DbFreeBuffer; a failed close shows only
    // in ClosePair's message.
    ClosePair(MainWindow(), CollectionHandle);
    LastEngineStatus = DbFreeBuffer(&MainRecord);
    LastEngineStatus = DbFreeBuffer(&SecondRecord);
    CollectionHandle = 0;
    CollectionOpen = false;
}

// Makes the pair the open collection just long enough for the owner data dialog, then closes it.
// No collection is open afterwards, whether or not the open worked.
void CreateCollection(WindowHandle owner, const char* data_name, const char* index_name) {
    CloseCollection();
    uint16_t handle = 0;
    if (!OpenStampPair(owner, data_name, index_name, &handle)) return;
    TakeOpenPair(handle, data_name);
    {
        const EditBrushScope brush(kEditCyan);
        RunOwnerDataDialog(owner);
    }
    CloseCollection();
}
