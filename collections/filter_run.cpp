#include "collections/filter_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "collections/collection_state.h"
#include "collections/list_runs.h"
#include "engine/db.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "records/record_steps.h"
#include "records/record_texts.h"
#include "shell/long_run_cursor.h"
#include "shell/message_boxes.h"
#include "shell/texts.h"
#include "stamps/stamp_dictionary.h"

namespace {

constexpr uint16_t kInfoUserData = 4;
// Menge and Kennzeichen are not passed on.
constexpr char kBlank[] = " ";

void PutTarget(uint16_t id, const void* value, size_t length) {
    RecordBuffer buffer{0, const_cast<void*>(value), static_cast<uint16_t>(length), 0, 0};
    LastEngineStatus = DbPutField(TargetHandle, id, &MainRecord, &buffer);
}

// The new file's header carries the source's owner and the filter kind.
bool CreateFilterFile(WindowHandle dialog, ListKind kind, const char* data_name, const char* index_name) {
    if (!OpenTarget(dialog, data_name, index_name)) return false;
    OwnerData.list_kind = StoredForm(kind);
    RecordBuffer value{0, &OwnerData, sizeof OwnerData, 0, 0};
    LastEngineStatus = DbWriteInfo(TargetHandle, &value, kInfoUserData);
    const bool written = LastEngineStatus == kDbOk;
    if (!written) ShowEngineError(dialog, LastEngineStatus);
    // Records without the kind in the header would pass for an own stock list.
    return CloseTarget(dialog) && written;
}

// Every letter of a record's Kennzeichen that selects it hands it on once.
// False when a failure ended the copy; `count` holds the records stored.
bool CopySelectedRecords(WindowHandle dialog, ListKind kind, long& count) {
    const std::optional<TradeMark> selecting = SelectingMark(kind);
    if (!selecting) return true;
    const char letter = Letter(*selecting);
    for (;;) {
        switch (StepForward(dialog, CollectionHandle, &MainRecord)) {
            case StepOutcome::kEnd:
                return true;
            case StepOutcome::kFailed:
                return false;
            case StepOutcome::kRecord:
                break;
        }
        ClearRecordTexts();
        if (!LoadRecordTexts(dialog)) return false;
        for (const char* mark = RecordTexts.kennzeichen; *mark != '\0'; ++mark) {
            if (*mark != letter) continue;
            if (!FilterRecord(dialog, kind)) return false;
            ++count;
        }
    }
}

}  // namespace

bool FilterRecord(WindowHandle dialog, ListKind kind) {
    if (!ShowsPurchasePrice(kind))
        std::memset(RecordTexts.einkaufspreis, 0, sizeof RecordTexts.einkaufspreis);
    if (!ShowsSalePrice(kind)) std::memset(RecordTexts.verkaufspreis, 0, sizeof RecordTexts.verkaufspreis);
    const auto number = static_cast<uint32_t>(std::strtol(RecordTexts.katalognummer, nullptr, 10));
    PutTarget(field::kKatalognummer, &number, sizeof number);
    PutTarget(field::kKennung, RecordTexts.kennung, DbStrLenMax(RecordTexts.kennung, 8));
    PutTarget(field::kErhaltung, RecordTexts.erhaltung, DbStrLenMax(RecordTexts.erhaltung, 3));
    PutTarget(field::kMenge, kBlank, 1);
    PutTarget(field::kKennzeichen, kBlank, 1);
    PutTarget(field::kKatalogpreis, RecordTexts.katalogpreis, 0);
    PutTarget(field::kEinkaufspreis, RecordTexts.einkaufspreis, 0);
    PutTarget(field::kVerkaufspreis, RecordTexts.verkaufspreis, 0);
    // The picture and its path stay with the owner: the copy has none.
    PutTarget(field::kBild, NoPictureMarker, std::strlen(NoPictureMarker));

    LastEngineStatus = DbInsert(TargetHandle, &MainRecord);
    if (LastEngineStatus == kDbOk) return true;
    ShowEngineError(dialog, LastEngineStatus);
    return false;
}

void RunFilter(WindowHandle dialog, ListKind kind, const char* data_name, const char* index_name) {
    long count = 0;
    bool complete = false;
    {
        const LongRunCursor busy(dialog);
        if (CreateFilterFile(dialog, kind, data_name, index_name) &&
            OpenTarget(dialog, data_name, index_name)) {
            complete = CopySelectedRecords(dialog, kind, count);
            // Records not on the disk are not transferred.
            if (!CloseTarget(dialog)) complete = false;
        }
    }
    char message[128];
    if (complete) {
        std::snprintf(message, sizeof message, texts::kRecordsTransferred, count);
        ShowInformationBox(MainWindow(), message, texts::kCaptionNotice);
    } else {
        std::snprintf(message, sizeof message, texts::kFilterIncomplete, count);
        ShowErrorBox(MainWindow(), message, texts::kCaptionFileError);
    }
}
