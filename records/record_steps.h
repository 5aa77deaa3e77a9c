// The shared steps that read a typed entry, store, load, delete and step
// through the records of the open collection.  Each takes the window that
// owns its message boxes; every engine status is kept in LastEngineStatus.
#pragma once

#include <cstdint>

#include "engine/db.h"

#include "platform/windows.h"

// Set while the automatic numbering runs: new records are stored without
// their confirmation.
extern bool QuietInsert;

// Reads the fields of the entry dialog in their fixed order and checks them;
// the first failing field is reported, emptied and focused.
bool ReadAndCheckRecordTexts(WindowHandle dialog);
// Both return true when the record reached the collection; a failure has
// been shown, and the caller keeps what the user typed.
bool StoreNewRecord(WindowHandle owner);
// After a failure MainRecord holds the stored record again, so that the
// next update starts from the right before-image.
bool StoreChangedRecord(WindowHandle owner);
bool LoadRecordTexts(WindowHandle owner);
// Reads one text field of MainRecord into `text`, which holds the field's
// length and its end; a failed read leaves `text` as it was.
EngineStatus GetText(uint16_t id, char* text);

enum class DeleteOutcome { RecordsRemain = 0, CollectionEmptied = 1, Failed = 2 };
DeleteOutcome DeleteCurrentRecord(WindowHandle owner);

// Where a step of the catalogue-number cursor came to.
enum class StepResult {
    kRead,        // MainRecord holds the record reached
    kEndOfFile,   // past either end; the cursor is back on the nearest record
    kUnreadable,  // the record reached could not be read (locked, a wrong check
                  // value, a failing read); the cursor stands on it, so the
                  // next step goes on past it, and MainRecord does not hold it
};

// Moves the catalogue-number cursor by `count` and reads the record there
// into MainRecord.  Past either end the cursor comes back to the nearest
// record; when asked, the end is warned of, and a record that cannot be
// read gets the engine's error.
StepResult StepToRecord(WindowHandle owner, int32_t count, bool warn);
// True when a record was read.
bool StepRecord(WindowHandle owner, int32_t count, bool warn);
// The failure that kept the record under the cursor out of MainRecord at
// the last step (its recovery step included); kDbOk when it was read.
EngineStatus UnreadableRecordStatus();
bool RewindRecords(WindowHandle owner);
bool CollectionEmpty();
// The open collection's record count; a count that cannot be read is shown
// as the engine's error and gives false.
bool ReadRecordCount(WindowHandle owner, long& count);
