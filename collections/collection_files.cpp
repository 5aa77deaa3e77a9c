// Naming, opening, creating and closing the pair of the open collection.
#include "collections/collection_files.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "collections/pair_repair.h"
#include "engine/db.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "stamps/stamp_dictionary.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// A close that fails may not have written everything: the user must know.
void TellCloseFailure(WindowHandle owner, EngineStatus status) {
    if (status != kDbOk) ShowEngineError(owner, status);
}

}  // namespace

bool OpenStampPair(WindowHandle owner, const char* data_name, const char* index_name, uint16_t* handle) {
    EngineStatus closing = kDbOk;
    const EngineStatus status = OpenOrCreatePair(DiskName(data_name), DiskName(index_name), handle, &closing);
    if (status == kDbOk) return true;
    TellCloseFailure(owner, closing);
    ShowEngineError(owner, status);
    return false;
}

namespace {

// kChangeOrRead falls back to reading a pair that cannot be written.
enum class Access { kChangeOrRead, kChange };

// Opens an existing pair. One that cannot be written (a read-only medium
// or file) is opened for reading, and the user is told so once. A pair the
// engine refuses for its index or its open mark is offered for repair and,
// once repaired, opened. Every failure is shown; nothing stays open then.
bool OpenWithRepairOffer(WindowHandle owner, const char* data_name, const char* index_name, Access access,
                         uint16_t* handle, bool* read_only) {
    const std::string data = DiskName(data_name), index = DiskName(index_name);
    PairOpening opening;
    for (bool may_repair = true;; may_repair = false) {
        opening = OpenExistingPair(data, index, false, handle);
        *read_only = false;
        if (access == Access::kChangeOrRead && CannotWrite(opening.status)) {
            opening = OpenExistingPair(data, index, true, handle);
            *read_only = opening.status == kDbOk;
            if (*read_only) {
                ShowInformationBox(owner, FormatText(texts::kReadOnlyNotice, data_name),
                                   texts::kCaptionNotice);
            }
        }
        if (opening.status == kDbOk) return true;
        if (!may_repair || opening.trouble == PairTrouble::kNone) break;
        if (!OfferRepair(owner, opening.trouble, data_name, index_name)) return false;
    }
    ShowEngineError(owner, opening.status);
    return false;
}

// The pair becomes the open collection.
void TakeOpenPair(WindowHandle owner, uint16_t handle, const char* data_name, bool read_only) {
    const EngineStatus status = Program().collection.Take(handle, data_name, read_only);
    if (status != kDbOk) ShowEngineError(owner, status);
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
    CloseCollection();
    uint16_t handle = 0;
    bool read_only = false;
    if (!OpenWithRepairOffer(owner, data_name, index_name, Access::kChangeOrRead, &handle, &read_only))
        return false;
    TakeOpenPair(owner, handle, data_name, read_only);
    return true;
}

bool OpenExistingStampPair(WindowHandle owner, const char* data_name, const char* index_name,
                           uint16_t* handle) {
    bool read_only = false;
    return OpenWithRepairOffer(owner, data_name, index_name, Access::kChange, handle, &read_only);
}

void CloseCollection() { TellCloseFailure(MainWindow(), Program().collection.Close()); }

void CreateCollection(WindowHandle owner, const char* data_name, const char* index_name) {
    CloseCollection();
    uint16_t handle = 0;
    if (!OpenStampPair(owner, data_name, index_name, &handle)) return;
    TakeOpenPair(owner, handle, data_name, false);
    // A new collection is an own stock list from the start, also when the
    // owner data dialog is left without writing.
    OwnerDataBlock& block = Program().collection.Owner();
    block = OwnerDataBlock{};
    block.list_kind = StoredForm(ListKind::kOwnStock);
    WriteOwnerData(owner);
    {
        const EditBrushScope brush(kEditCyan);
        RunOwnerDataDialog(owner);
    }
    CloseCollection();
}
