// Whole-file integrity checks of open engine files, for tests and DbCheckPair.
//
// Each check appends one plain-text finding per fault to `report` and
// returns true when it found none.  They read through the engine (index
// nodes through the cache, records from the file) and change nothing but
// the cache's contents.  Every walk is bounded by the size of the data
// area, so damaged files give findings, never a crash or an endless loop.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/db.h"
#include "engine/db_check.h"

// The index file of `handle` (either file of a pair): the header's node
// geometry; for every key's tree each node's slot table, kind, entry order
// (equal values by record position, and none in a unique key), bounds
// against its ancestors, parent position and subtree counts; and that every
// node of the data area belongs to exactly one tree or the free-node chain,
// which must be acyclic and hold cleared nodes.
bool CheckIndexFile(uint16_t handle, IntegrityReport& report);

// The data file of `handle`: slots tile the data area, the record count
// equals the slots in use, and the free chain is acyclic and holds exactly
// the deleted slots.
bool CheckDataFile(uint16_t handle, IntegrityReport& report);

// The pair of `handle`: every record in use has exactly one entry in each
// maintained key, and every entry names a record in use whose field gives
// that key value (equal under the key's order).
bool CheckPairKeys(uint16_t handle, IntegrityReport& report);

// The pair of `handle`: every record in use reads through DbReadAt, and a
// walk with DbStep from the start, in physical order and along every
// maintained key, meets every record and then ends with kDbNotFound.
bool CheckRecordAccess(uint16_t handle, IntegrityReport& report, RecordAccess& access);

// The records in use of the data file of `handle` (either file of a pair,
// or a data file opened alone) that DbReadAt delivers, by position in file
// order: the slots walked from the data start to the end of data as the
// program's physical order walks them.
std::vector<uint32_t> ReadableRecords(uint16_t handle);
