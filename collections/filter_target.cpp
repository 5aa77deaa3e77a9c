#include "collections/filter_target.h"

#include <strings.h>

#include <string>

#include "collections/list_runs.h"
#include "engine/db.h"
#include "platform/files.h"
#include "records/owner_data.h"
#include "stamps/stamp_dictionary.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// The ListKind stored in the existing pair of `data_name`, read without
// writing a byte: the pair may yet be refused. False, shown, when it
// cannot be read.
bool StoredKind(WindowHandle dialog, const char* data_name, char& stored) {
    const std::string data = DiskName(data_name), index = DiskName(IndexNameOf(data_name).c_str());
    OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, kFileReadOnly, kFileReadOnly, 0, 0};
    uint16_t handle = 0;
    const EngineStatus status = DbOpenPair(kStampDictionaryId, &request, &handle);
    if (status != kDbOk) {
        // Nothing was written to a pair opened only for reading.
        if (handle != 0) static_cast<void>(DbClose(handle));
        ShowEngineError(dialog, status);
        return false;
    }
    OwnerDataBlock owner;
    const bool read = ReadOwnerDataOf(dialog, handle, owner);
    static_cast<void>(DbClose(handle));
    stored = owner.list_kind;
    return read;
}

void RefuseTarget(WindowHandle dialog, ListKind kind, const char* path) {
    ShowErrorBox(dialog, FormatText(texts::kTargetNotOfTheKind, path, ListKindName(StoredForm(kind))),
                 texts::kCaptionFileNameError);
}

// The list keeps its files; the engine empties them, so that the run fills
// it anew rather than doubling it.
bool EmptyFilterList(WindowHandle dialog, const PairNames& names) {
    if (!OpenTarget(dialog, names.data.c_str(), names.index.c_str())) return false;
    RecordBuffer all{0, nullptr, 0, 0, kAllRecords};
    const EngineStatus status = DbDelete(Program().target.Handle(), &all);
    if (status != kDbOk) ShowEngineError(dialog, status);
    const bool emptied = status == kDbOk;
    return CloseTarget(dialog) && emptied;
}

}  // namespace

bool NamesSource(const std::string& target_data_name) {
    const size_t slash = Program().chosen_path.rfind('/');
    const char* source_file = Program().chosen_path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    if (strcasecmp(source_file, target_data_name.c_str()) == 0) return true;
    std::string target_path;
    return FindExistingFile(target_data_name.c_str(), target_path) && target_path == Program().chosen_path;
}

bool ClaimFilterTarget(WindowHandle dialog, ListKind kind, const PairNames& names) {
    std::string found;
    if (!FindExistingFile(names.data.c_str(), found)) return true;
    char stored = 0;
    if (!StoredKind(dialog, found.c_str(), stored)) return false;
    if (stored != StoredForm(kind)) {
        RefuseTarget(dialog, kind, found.c_str());
        return false;
    }
    return AskQuestionAbout(texts::kReplaceFilterList, found.c_str(), texts::kCaptionWarning,
                            BoxDefault::kSecond) &&
           EmptyFilterList(dialog, names);
}
