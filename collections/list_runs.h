// What filter runs and list comparisons share: the second collection they
// open beside the own one, the trade marks that select and match records,
// and stepping that tells the end of a file from a failure.
#pragma once

#include <cstdint>

#include "engine/db.h"
#include "platform/windows.h"
#include "records/owner_data.h"

// Opens the pair as the target (creating a file that is missing), closing
// a target still open first. A failure is shown; nothing stays open then.
bool OpenTarget(WindowHandle owner, const char* data_name, const char* index_name);
// The same for a pair that must exist, such as a foreign list received:
// nothing is created (collection_files.h, OpenExistingStampPair).
bool OpenExistingTarget(WindowHandle owner, const char* data_name, const char* index_name);
// Closes the target, if open. False, shown, when the close failed: what was
// written may then not have reached the disk.
bool CloseTarget(WindowHandle owner);

// Reads the owner data of the pair `handle` into `block`; false, shown, when
// it cannot be read (`block` is then all zeros).
bool ReadOwnerDataOf(WindowHandle owner, uint16_t handle, OwnerDataBlock& block);

enum class StepOutcome { kRecord, kEnd, kFailed };
// Reads the next record of `handle` in catalogue-number order into
// `record`. The end of the file is no failure; any other failure (a
// damaged record, the disk) is shown.
StepOutcome StepForward(WindowHandle owner, uint16_t handle, RecordBuffer* record);
