// Keeping the index in step with the records: the keys of a record are
// entered, removed or moved when it is inserted, deleted or updated.
#pragma once

#include <cstdint>

#include "engine/btree/btree_journal.h"
#include "engine/frame/frame.h"

// Changes the keys of the record at `position` from `oldRecord` to
// `newRecord` (null old: insertion; null new: deletion).  A key whose value
// is equal under its order is left alone.  `journal`, open for the pair's
// index, covers the changes: on the first failure it is taken back, with
// whatever changed since it was opened, and that failure is returned.
[[nodiscard]] EngineStatus MaintainKeys(uint16_t dataHandle, const uint8_t* oldRecord,
                                        const uint8_t* newRecord, uint32_t position, IndexJournal& journal);

// Whether records of this data file keep their keys in an index.
bool HasMaintainedKeys(const FileControlBlock* data);

// Enters or removes one entry of the key `keyId` of the index.
EngineStatus InsertKeyEntry(uint16_t indexHandle, uint16_t keyId, const void* value, uint16_t length,
                            uint32_t position);
EngineStatus DeleteKeyEntry(uint16_t indexHandle, uint16_t keyId, const void* value, uint16_t length,
                            uint32_t position);
