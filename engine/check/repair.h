// Rebuilding a collection pair after a crash or damage: the work behind
// DbRepairPair and DbCompareDataHeader, whose rules engine/db_check.h states,
// and the slot walk behind DbCheckPair.
#pragma once

#include <cstdint>

#include "engine/db.h"
#include "engine/db_check.h"

// Walks the data file of the open pair `handle` (a read-only open will do)
// up to the end of the file.  kDbIllegalParameter for a handle without a
// data file; a kSys... host failure when the file cannot be read.
[[nodiscard]] EngineStatus SurveyDataFile(uint16_t handle, SlotSurvey& survey);

// DbCompareDataHeader (engine/db_check.h) with the count by reference.
[[nodiscard]] EngineStatus CompareDataHeader(const char* dataPath, const char* indexPath,
                                             uint16_t dictionaryId, unsigned& differing);

// DbRepairPair (engine/db_check.h) with the summary by reference and the
// dictionary last, 0 (none) unless given.
[[nodiscard]] EngineStatus RepairPair(const char* dataPath, const char* indexPath, RepairSummary& summary,
                                      uint16_t dictionaryId = 0);
