// Rebuilding a collection pair after a crash or damage.
//
// The data file's header is rebuilt from its record slots, which are read up
// to the end of the file: records written behind a stale end of data (the
// program ended before it wrote its header) are taken in.  A slot counts as a
// record only when its header reads exactly as the engine writes one in use;
// every other slot before the last record becomes a free slot.  The entry
// table, password check, time stamps and the owner data (user-data area) are
// kept.  The index is then built anew from the records, from a dictionary
// read back from the data file's own entry table.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/db.h"

// What a walk over a data file's slots finds.
struct SlotSurvey {
    uint32_t dataStart = 0;
    uint32_t storedEnd = 0;  // end of data as the header says
    uint32_t fileSize = 0;
    uint32_t newEnd = 0;              // just behind the last record in use
    std::vector<uint32_t> records;    // positions of the records in use, ascending
    std::vector<uint32_t> freeSlots;  // the other slots before newEnd
    uint32_t recordsBeyondEnd = 0;    // records at or behind storedEnd
    uint32_t damagedSlots = 0;        // slots before newEnd that are neither record nor free slot
};

// Walks the data file of the open pair `handle` (a read-only open will do)
// up to the end of the file.  kDbIllegalParameter for a handle without a
// data file; a kSys... host failure when the file cannot be read.
EngineStatus SurveyDataFile(uint16_t handle, SlotSurvey& survey);

struct RepairSummary {
    SlotSurvey survey;
};

// Rebuilds the data file's header and then the index file (created when
// missing).  The files must not be open elsewhere: kSysFileInUse then,
// with nothing changed.  kDbWrongFormat when the data file's header is too
// damaged to say where its records lie, or its entry table names no index
// to rebuild; kDbNotFound for a missing data file.
EngineStatus RepairPair(const char* dataPath, const char* indexPath, RepairSummary& summary);
