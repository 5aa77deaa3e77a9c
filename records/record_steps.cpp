#include "records/record_steps.h"

#include <cstdlib>
#include <cstring>

#include "collections/collection_files.h"
#include "collections/collection_state.h"
#include "engine/db.h"
#include "pictures/picture_choice.h"
#include "records/record_texts.h"
#include "resources/record_templates.h"
#include "shell/message_boxes.h"
#include "shell/texts.h"
#include "stamps/stamp_dictionary.h"

bool QuietInsert = false;

namespace {

EngineStatus Remember(EngineStatus status) {
    LastEngineStatus = status;
    return status;
}

void PutText(uint16_t id, const char* text, size_t length) {
    RecordBuffer value{0, const_cast<char*>(text), static_cast<uint16_t>(length), 0, 0};
    Remember(DbPutField(CollectionHandle, id, &MainRecord, &value));
}

// One put per field, in a fixed order; a failed put is not reported.
void PutRecordTexts() {
    auto number = static_cast<uint32_t>(std::strtol(RecordTexts.katalognummer, nullptr, 10));
    RecordBuffer value{0, &number, sizeof number, 0, 0};
    Remember(DbPutField(CollectionHandle, field::kKatalognummer, &MainRecord, &value));
    PutText(field::kKennung, RecordTexts.kennung, DbStrLenMax(RecordTexts.kennung, 8));
    PutText(field::kErhaltung, RecordTexts.erhaltung, DbStrLenMax(RecordTexts.erhaltung, 3));
    PutText(field::kMenge, RecordTexts.menge, std::strlen(RecordTexts.menge));
    PutText(field::kKennzeichen, RecordTexts.kennzeichen, std::strlen(RecordTexts.kennzeichen));
    PutText(field::kKatalogpreis, RecordTexts.katalogpreis, 0);
    PutText(field::kEinkaufspreis, RecordTexts.einkaufspreis, 0);
    PutText(field::kVerkaufspreis, RecordTexts.verkaufspreis, 0);
    PutText(field::kBild, RecordTexts.bild, std::strlen(RecordTexts.bild));
}

// The failure of the last step's read of the record it reached.
EngineStatus UnreadableStatus = kDbOk;

// One move of the catalogue-number cursor.  A read that fails after the
// cursor moved leaves the cursor on that record, which is then the one
// MainRecord does not hold; at either end nothing is under the cursor.
EngineStatus StepCursor(int32_t count) {
    const EngineStatus status = Remember(DbStep(CollectionHandle, field::kKatalognummer, &MainRecord, count));
    UnreadableStatus = status == kDbNotFound ? kDbOk : status;
    return status;
}

// Both buffers were allocated for the open collection's data file.
void CopyRecord(const RecordBuffer& from, RecordBuffer& to) {
    to.length = from.length;
    to.position = from.position;
    std::memcpy(to.data, from.data, from.length);
}

}  // namespace

EngineStatus GetText(uint16_t id, char* text) {
    RecordBuffer value{0, text, 0, 0, 0};
    return Remember(DbGetField(CollectionHandle, id, &MainRecord, &value));
}

bool StoreNewRecord(WindowHandle owner) {
    if (RefuseChangeIfReadOnly(owner)) return false;
    PutRecordTexts();
    if (Remember(DbInsert(CollectionHandle, &MainRecord)) != kDbOk) {
        ShowEngineError(owner, LastEngineStatus);
        return false;
    }
    if (!QuietInsert) ShowInformationBox(owner, texts::kRecordStored, texts::kCaptionInformationFile);
    return true;
}

bool StoreChangedRecord(WindowHandle owner) {
    if (RefuseChangeIfReadOnly(owner)) return false;
    CopyRecord(MainRecord, SecondRecord);
    PutRecordTexts();
    if (Remember(DbUpdate(CollectionHandle, &MainRecord, &SecondRecord)) != kDbOk) {
        CopyRecord(SecondRecord, MainRecord);
        ShowEngineError(owner, LastEngineStatus);
        return false;
    }
    // The record under the cursor is in MainRecord now, whatever kept it out before.
    UnreadableStatus = kDbOk;
    ShowInformationBox(owner, texts::kRecordChanged, texts::kCaptionInformationFile);
    return true;
}

bool LoadRecordTexts(WindowHandle owner) {
    uint32_t number = 0;
    RecordBuffer value{0, &number, sizeof number, 0, 0};
    if (Remember(DbGetField(CollectionHandle, field::kKatalognummer, &MainRecord, &value)) != kDbOk)
        ShowEngineError(owner, LastEngineStatus);
    DbLongToText(number, 10, RecordTexts.katalognummer);
    GetText(field::kKennung, RecordTexts.kennung);
    GetText(field::kErhaltung, RecordTexts.erhaltung);
    GetText(field::kMenge, RecordTexts.menge);
    GetText(field::kKennzeichen, RecordTexts.kennzeichen);
    GetText(field::kKatalogpreis, RecordTexts.katalogpreis);
    GetText(field::kEinkaufspreis, RecordTexts.einkaufspreis);
    GetText(field::kVerkaufspreis, RecordTexts.verkaufspreis);
    if (GetText(field::kBild, RecordTexts.bild) != kDbOk) {
        ShowEngineError(owner, LastEngineStatus);
        return false;
    }
    return true;
}

DeleteOutcome DeleteCurrentRecord(WindowHandle owner) {
    if (RefuseChangeIfReadOnly(owner)) return DeleteOutcome::Failed;
    if (Remember(DbDelete(CollectionHandle, &MainRecord)) != kDbOk) {
        ShowEngineError(owner, LastEngineStatus);
        return DeleteOutcome::Failed;
    }
    ShowInformationBox(owner, texts::kRecordDeleted, texts::kCaptionInformationFile);
    if (CollectionEmpty()) return DeleteOutcome::CollectionEmptied;
    // An unreadable next record is still one to step back from.
    if (StepToRecord(owner, 1, false) != StepResult::kEndOfFile) StepRecord(owner, -1, true);
    return DeleteOutcome::RecordsRemain;
}

StepResult StepToRecord(WindowHandle owner, int32_t count, bool warn) {
    const EngineStatus status = StepCursor(count);
    if (status == kDbOk) return StepResult::kRead;
    if (status != kDbNotFound) {
        if (warn) ShowEngineError(owner, status);
        return StepResult::kUnreadable;
    }
    bool ranOffStart = count <= 0;
    if (warn)
        ShowErrorBox(owner, ranOffStart ? texts::kAtStartOfFile : texts::kAtEndOfFile,
                     texts::kCaptionWarningFile);
    StepCursor(ranOffStart ? 1 : -1);
    return StepResult::kEndOfFile;
}

bool StepRecord(WindowHandle owner, int32_t count, bool warn) {
    return StepToRecord(owner, count, warn) == StepResult::kRead;
}

EngineStatus UnreadableRecordStatus() { return UnreadableStatus; }

bool RewindRecords(WindowHandle owner) {
    UnreadableStatus = kDbOk;
    if (Remember(DbRewind(CollectionHandle, field::kKatalognummer)) == kDbOk) return true;
    EnableWindow(owner, false);
    ShowMessageBox(owner, texts::kRewindFailed, texts::kCaptionInformationFile,
                   BoxStyle{BoxIcon::kStop, BoxButtons::kOk, BoxModality::kApplication});
    EnableWindow(owner, true);
    return false;
}

// A count that cannot be read is not taken for an empty collection: the
// caller then goes on to its own engine calls, whose failure it shows.
bool CollectionEmpty() {
    RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
    return DbReadAt(CollectionHandle, &count) == kDbOk && count.position == 0;
}

bool ReadRecordCount(WindowHandle owner, long& count) {
    RecordBuffer held{0, nullptr, 0, 0, kAllRecords};
    if (Remember(DbReadAt(CollectionHandle, &held)) != kDbOk) {
        ShowEngineError(owner, LastEngineStatus);
        return false;
    }
    count = static_cast<long>(held.position);
    return true;
}
