// The shared steps that read a typed entry, store, load, delete and step
// through the records of the open collection, with the boxes that tell
// their failures.  Each takes the window that owns its message boxes.
#pragma once

#include <cstdint>

#include "engine/db.h"

#include "platform/windows.h"
#include "stamps/entry_steps.h"

// Reads the fields of the entry dialog in their fixed order and checks them;
// the first failing field is reported, emptied and focused.
bool ReadAndCheckRecordTexts(WindowHandle dialog);
// Both return true when the record reached the collection; a failure has
// been shown, and the caller keeps what the user typed.
bool StoreNewRecord(WindowHandle owner);
// After a failure the current record holds the stored record again, so that the
// next update starts from the right before-image.
bool StoreChangedRecord(WindowHandle owner);
bool LoadRecordTexts(WindowHandle owner);

enum class DeleteOutcome { RecordsRemain = 0, CollectionEmptied = 1, Failed = 2 };
DeleteOutcome DeleteCurrentRecord(WindowHandle owner);

// Moves the step cursor (catalogue numbers unless the table shows another
// order) by `count` and reads the record there
// into the current record.  Past either end the cursor comes back to the nearest
// record; when asked, the end is warned of, and a record that cannot be
// read gets the engine's error.
StepResult StepToRecord(WindowHandle owner, int32_t count, bool warn);
// True when a record was read.
bool StepRecord(WindowHandle owner, int32_t count, bool warn);
// Puts the cursor on entry `ordinal` of its order and reads it, as
// StepToRecord without a warning.
StepResult StepToOrdinalRecord(uint32_t ordinal);
// The failure that kept the record under the cursor out of the current record at
// the last step (its recovery step included); kDbOk when it was read.
EngineStatus UnreadableRecordStatus();
bool RewindRecords(WindowHandle owner);
// The box that tells that the cursor could not be put before the first entry.
void ShowRewindFailure(WindowHandle owner);
// The open collection's record count; a count that cannot be read is shown
// as the engine's error and gives false.
bool ReadRecordCount(WindowHandle owner, long& count);
