// The steps every dialog, report, list, printout and export takes over the
// entries of an open collection: store, change, load, delete and step in
// the collection's step order (catalogue numbers unless the table chose
// another).  Each returns the engine's status and shows
// nothing; the caller decides what the user is told.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/db.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_entry.h"

// Puts the entry's texts into `record` of the pair `handle`: the catalogue
// number as a 32-bit number, every text up to its field's width.  Returns
// the first failure; the other fields are put all the same.
EngineStatus PutEntry(uint16_t handle, const StampEntry& entry, RecordBuffer& record);
// Reads every field of `record` into `entry`; returns the first failure (a
// field that did not read keeps what `entry` held).
EngineStatus LoadEntry(uint16_t handle, RecordBuffer& record, StampEntry& entry);
// Reads one text field of `record` into `text`, which holds the field's
// width and its end; a failed read leaves `text` as it was.
EngineStatus GetEntryText(uint16_t handle, RecordBuffer& record, uint16_t id, char* text);
// The same text in place: a view into the record's bytes, valid until the
// record changes.  For runs over many entries, which need no copy; inline,
// as it runs for every field of every entry.
inline EngineStatus ViewEntryText(uint16_t handle, RecordBuffer& record, uint16_t id,
                                  std::string_view& text) {
    RecordBuffer value{0, nullptr, 0, 0, 0};
    const EngineStatus status = DbGetField(handle, id, &record, &value);
    if (status == kDbOk) text = std::string_view(static_cast<const char*>(value.data), value.length);
    return status;
}
// The catalogue number of `record` as its value.
inline EngineStatus GetEntryNumber(uint16_t handle, RecordBuffer& record, uint32_t& number) {
    RecordBuffer value{0, &number, sizeof number, 0, 0};
    return DbGetField(handle, field::kKatalognummer, &record, &value);
}

// Stores the entry as a new record, through the collection's Main().
EngineStatus InsertEntry(StampCollection& collection, const StampEntry& entry);
// Stores the entry over the record in Main().  After a failure Main() holds
// the stored record again, so that the next change starts from the right
// before-image.
EngineStatus UpdateEntry(StampCollection& collection, const StampEntry& entry);
EngineStatus DeleteCurrentEntry(StampCollection& collection);

// Where a step of the step cursor (the cursor of the step order) came to.
enum class StepResult {
    kRead,        // Main() holds the record reached
    kEndOfFile,   // past either end; the cursor is back on the nearest record
    kUnreadable,  // the record reached could not be read (locked, a wrong check
                  // value, a failing read); the cursor stands on it, so the
                  // next step goes on past it, and Main() does not hold it
};
struct EntryStep {
    StepResult result = StepResult::kRead;
    // Why the record under the cursor is not in Main() (after an end, the
    // step back to the nearest record included); kDbOk when it is.
    EngineStatus failure = kDbOk;
};
// Moves the step cursor by `count` and reads the record there into Main().
// Past either end the cursor comes back to the nearest record.
EntryStep StepEntries(StampCollection& collection, int32_t count);
// Steps one record forward and loads it whole into `entry`. A record whose
// fields do not all read counts as unreadable, with the first failure.
EntryStep ReadNextEntry(StampCollection& collection, StampEntry& entry);
// Puts the step cursor before the first record.
EngineStatus RewindEntries(StampCollection& collection);

// Where the step cursor stands in its order: entry `ordinal` of `count`,
// ordinal 0 when it stands on none.
struct EntryPlace {
    uint32_t ordinal = 0;
    uint32_t count = 0;
};
EngineStatus PlaceOfStepCursor(StampCollection& collection, EntryPlace& place);
// Puts the step cursor on entry `ordinal` of its order and reads it into
// Main(); outside 1 to the count it is an end, as for StepEntries.
EntryStep StepToOrdinal(StampCollection& collection, uint32_t ordinal);
// Puts the cursor of `order` on the entry of the record at `position` and
// reads that record into Main().  kDbNotFound when no entry of the order
// names the record (it was deleted); Main() then holds another record.
EngineStatus PlaceCursorOnRecord(StampCollection& collection, EntryOrder order, uint32_t position);
// The collection's record count.
EngineStatus CountEntries(StampCollection& collection, long& count);
// True only when the count reads as 0: a count that cannot be read is not
// taken for an empty collection.
bool CollectionEmpty(StampCollection& collection);
