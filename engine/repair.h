// Rebuilding a collection pair after a crash or damage.
//
// The repair works on copies beside the originals and puts them in place
// only when everything succeeded: a refused or failed repair leaves both
// files exactly as they were.
//
// The data file header is first cross-checked against its own entry table,
// the copy of the keyed entries in the index file's header and, when one
// is named, the registered dictionary; where they disagree the dictionary
// settles it, and without one the repair is refused.  The header's slot
// fields are then rebuilt from the record slots, which are read up to the
// end of the file: records written behind a stale end of data (the program
// ended before it wrote its header) are taken in.  A slot counts as a
// record only when its header reads exactly as the engine writes one in
// use; every other slot before the last record becomes a free slot, and a
// lock left in a slot is cleared.  The password check, time stamps and the
// owner data (user-data area) are kept.  The index is then built anew from
// the records.  A record that no key accepts is set aside into a side file
// and its slot freed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/db.h"

// What a walk over a data file's slots finds.
struct SlotSurvey {
    uint32_t dataStart = 0;
    uint32_t storedEnd = 0;  // end of data as the header says
    uint32_t fileSize = 0;
    uint32_t newEnd = 0;                  // just behind the last record in use
    std::vector<uint32_t> records;        // positions of the records in use, ascending
    std::vector<uint32_t> freeSlots;      // the other slots before newEnd
    std::vector<uint32_t> lockedRecords;  // records whose slot still carries a lock
    uint32_t recordsBeyondEnd = 0;        // records at or behind storedEnd
    uint32_t damagedSlots = 0;            // slots before newEnd that are neither record nor free slot
    bool stoppedBeforeEnd = false;        // a slot before storedEnd gave no usable length
};

// Walks the data file of the open pair `handle` (a read-only open will do)
// up to the end of the file.  kDbIllegalParameter for a handle without a
// data file; a kSys... host failure when the file cannot be read.
[[nodiscard]] EngineStatus SurveyDataFile(uint16_t handle, SlotSurvey& survey);

// How many fields of the data file header at `dataPath` (record length,
// data start, file flags, entry table) disagree with what its other
// sources say (see above).  kDbWrongFormat when the sources contradict each
// other and there is no dictionary to settle it, or the header is no data
// file header; kDbNotFound for a missing file.
[[nodiscard]] EngineStatus CompareDataHeader(const char* dataPath, const char* indexPath, uint16_t dictionaryId,
                               unsigned& differing);

struct RepairSummary {
    SlotSurvey survey;
    unsigned headerFieldsCorrected = 0;
    std::vector<uint32_t> setAside;  // positions of records moved to the side file
    std::string sideFile;            // its name; empty when nothing was set aside
};

// Repairs the pair in place (see above).  `dictionaryId` names the
// registered dictionary the collection was made from, 0 for none.  The
// files must not be open elsewhere: kSysFileInUse then.  kDbWrongFormat
// when the data file's header is too damaged to say where its records lie,
// its sources disagree without a dictionary, a variable-length walk breaks
// off before the stored end of data, or the entry table names no index to
// rebuild; kDbNotFound for a missing data file.  On every failure both
// files are left unchanged.
[[nodiscard]] EngineStatus RepairPair(const char* dataPath, const char* indexPath, RepairSummary& summary,
                        uint16_t dictionaryId = 0);

// `base` for number 1, else `base` followed by the number ("X.bak2").
std::string NumberedName(const std::string& base, unsigned number);
// The smallest number under which none of the `bases` names an existing file.
unsigned FirstUnusedNumber(const std::vector<std::string>& bases);
