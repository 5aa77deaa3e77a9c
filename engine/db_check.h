// Public interface of the engine's check and repair of a collection pair,
// beside db.h: what a check or repair tool needs, and nothing of the
// engine's internals.
//
// Rules that hold for every call here, besides those of db.h:
// - The check reads an open pair and changes nothing in either file; a
//   read-only open (kFileReadOnly with kOpenAcceptMarked) will do.
// - The repair works on closed files by name.  It builds on copies beside
//   the originals and puts them in place only when everything succeeded:
//   a refused or failed repair leaves both files exactly as they were.
// - Findings are plain text for a person who knows the file format; a tool
//   shows its own words for the counts in the result types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/db.h"

// Technical findings, one line each.
using IntegrityReport = std::vector<std::string>;

// What a walk over a data file's slots, up to the end of the file, finds.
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

// What reading the records as the program does finds.
struct RecordAccess {
    uint32_t records = 0;               // slots in use
    uint32_t unreadable = 0;            // slots in use that DbReadAt does not deliver
    EngineStatus firstFailure = kDbOk;  // DbReadAt's answer for the first of them
    struct Walk {
        uint16_t id;  // the data file's entry id for the physical order, else the key's
        uint32_t reached;
    };
    std::vector<Walk> shortWalks;  // walks that ended before they met every record
};

// What DbCheckPair found.  Each flag is true when its check found nothing;
// `details` holds the findings of the four checks in the order below.
struct PairCheck {
    SlotSurvey survey;
    // Every record in use reads through DbReadAt, and a walk with DbStep from
    // the start, in physical order and along every maintained key, meets
    // every record and then ends with kDbNotFound.
    RecordAccess access;
    bool recordsAccessible = false;
    // The data file: slots tile the data area, the record count equals the
    // slots in use, the free chain is acyclic and holds exactly the deleted
    // slots.
    bool dataFileSound = false;
    // The index file: node geometry, every tree's nodes (slot table, kind,
    // entry order, bounds, parents, subtree counts), and every node of the
    // data area in exactly one tree or the free-node chain.
    bool indexFileSound = false;
    // Every record in use has exactly one entry in each maintained key, and
    // every entry names a record in use that gives that key value.
    bool keysMatchRecords = false;
    IntegrityReport details;

    bool Sound() const { return recordsAccessible && dataFileSound && indexFileSound && keysMatchRecords; }
};

// Checks the open pair `handle` (either file of it) without changing
// either file.  Walks the data file's slots first; when that succeeds, runs
// the four checks of PairCheck.  Every walk is bounded by the size of the
// data area, so a damaged pair gives findings, never a crash or an endless
// loop.
// Statuses: 0 when the checks ran (what they found is in *check);
// kDbIllegalParameter for a null `check` or a handle that names no open data
// file; a kSys... host failure when the data file cannot be read (the slot
// walk broke off; nothing else is checked).
EngineStatus DbCheckPair(uint16_t handle, PairCheck* check);

// Counts in *differing the fields of the data file header at `dataPath`
// (record length, data start, file flags, entry table) that disagree with
// its other sources: its own entry table, the copy of the keyed entries in
// the header of the index file at `indexPath`, and, when `dictionaryId` is
// not 0, that registered dictionary, which settles a disagreement.  An
// index file that is missing or unreadable is no source.  Reads the files;
// writes nothing.
// Statuses: 0 (the count is valid); kDbIllegalParameter for a null
// `dataPath` or `differing`; kDbNotFound for a missing data file;
// kDbWrongFormat when the header is no data file header or its sources
// contradict each other with no dictionary to settle it; a kSys... host
// failure when the data file cannot be read.
EngineStatus DbCompareDataHeader(const char* dataPath, const char* indexPath, uint16_t dictionaryId,
                                 unsigned* differing);

// What DbRepairPair did.
struct RepairSummary {
    SlotSurvey survey;  // of the data file before the repair
    unsigned headerFieldsCorrected = 0;
    std::vector<uint32_t> setAside;  // positions of records moved to the side file
    std::string sideFile;            // its name; empty when nothing was set aside
    // Records that DbReadAt delivered before the repair and that would
    // neither read after it nor be set aside; the repair then refused.
    std::vector<uint32_t> lostRecords;
};

// Rebuilds the closed pair `dataPath` / `indexPath` in place.
// The data file header is first settled as DbCompareDataHeader describes.
// Its slot fields are then rebuilt from the record slots read up to the end
// of the file, so that records written behind a stale end of data are taken
// in.  Before the stored end of data a slot counts as a record when the
// program takes it for one (marked in use); behind it only when its header
// reads exactly as the engine writes one in use.  Every other slot before
// the last record becomes a free slot; each record's header is written as
// the engine writes it (a lock left in it cleared).  Record check values
// and enciphering that the header and its own entry table agree on are
// kept, whatever the dictionary says.  The password check, time stamps and
// owner data are kept.  The index is built anew from the records; a record
// that no key accepts or that does not read is set aside into a side file
// (`dataPath`.rest, numbered as DbNumberedName does) and its slot freed.
// Every record that DbReadAt delivers before the repair reads after it or
// is set aside; a repair that would lose one is refused.
// `dictionaryId` names the registered dictionary the collection was made
// from, 0 for none.
// Statuses: 0; kDbIllegalParameter for a null argument; kDbNotFound for a
// missing data file; kSysFileInUse when a program holds the data file open;
// kDbWrongFormat when the data file header is too damaged to say where its
// records lie, its sources disagree without a dictionary, a variable-length
// walk breaks off before the stored end of data, or the entry table names
// no index to rebuild; kDbRejected when the password check does not let the
// pair open, or when the repair would lose records the program reads
// (summary->lostRecords names them); other kSys... host failures
// (kSysDiskFull when the copies do not fit).  On every failure both files
// are left unchanged and summary->sideFile is empty.
EngineStatus DbRepairPair(const char* dataPath, const char* indexPath, uint16_t dictionaryId,
                          RepairSummary* summary);

// Copies the files of the pair that exist to backups beside them, before a
// repair: "X.bak", or under the first number neither backup name has used
// ("X.bak2", ...), so no earlier backup is ever overwritten.  Each copy is
// written under a temporary name (with "~" behind) and renamed only when
// complete; when one fails, the backups of this call are removed again.
// `made` receives the names of the backups, in the order of the files.
// Statuses: 0; kDbIllegalParameter for a null argument; a kSys... host
// failure (kSysDiskFull when a copy does not fit); DbLastHostError tells
// the host's reason.
EngineStatus DbBackUpPair(const char* dataPath, const char* indexPath, std::vector<std::string>* made);
// A file's size and modification time, as the host keeps them: what a
// backup is compared by.
struct FileStamp {
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds since 1970-01-01 00:00 UTC
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file `name` (a link is followed).
// Statuses: 0; kDbIllegalParameter for a null argument; the host's refusal
// (kSysFileNotFound for a missing file).
EngineStatus DbFileStamp(const char* name, FileStamp* stamp);
// The stamps both files of the open pair `handle` had when it was opened,
// before the open wrote its mark into them.
// Statuses: 0; kDbIllegalParameter for a null stamp; the handle statuses
// (so too a pair without its index).
EngineStatus DbOpenedStamps(uint16_t handle, FileStamp* data, FileStamp* index);
// Copies both files of the pair `handle`, open for writing and not changed
// since, to `dataCopy` and `indexCopy`: under the pair's own lock, so no
// program changes them meanwhile, and as the open found them: without the
// open mark, each with the modification time its file had then (so that
// its stamp equals the one DbOpenedStamps gives).  Each copy is written
// under a temporary name ("~" behind) and renamed when both are complete,
// the index first; when anything fails, neither copy is left.
// Statuses: 0; kDbIllegalParameter for a null name, the handle statuses, a
// pair opened read-only, without its index, or changed since it was opened;
// host failures (kSysDiskFull when a copy does not fit).
EngineStatus DbCopyOpenPair(uint16_t handle, const char* dataCopy, const char* indexCopy);
// Puts copies of the pair `fromData` / `fromIndex` in place of the closed
// pair `dataPath` / `indexPath`.  Both present files are held as the
// program holds them for the whole call, so no program opens them
// meanwhile; each is first copied as it is, with its modification time,
// to `keptData` / `keptIndex` (one that does not exist is not kept).  The
// replacements are written beside the pair under temporary names ("~"
// behind) and take their places when both are complete, the index first.
// A failure before the index took its place leaves everything as it was
// and no copy behind; a failure after it (the data file not renamed)
// leaves the new index beside the old data file, from which the repair
// rebuilds the index, and the kept copies.
// Statuses: 0; kDbIllegalParameter for a null name; kSysFileInUse when a
// program holds either file of the pair; the host failures of the copies
// (kSysFileNotFound for a missing source, kSysDiskFull) and the renames.
EngineStatus DbReplacePair(const char* dataPath, const char* indexPath, const char* fromData,
                           const char* fromIndex, const char* keptData, const char* keptIndex);

// Copies the file `from` into `to`, which is created or emptied; on a
// failure `to` is removed again.  Statuses: 0; kDbIllegalParameter for a
// null name; the kSys... host failure (kSysDiskFull when the copy does not
// fit).
EngineStatus DbCopyFile(const char* from, const char* to);

// `base` for number 1, else `base` followed by the number ("X.bak2").
std::string DbNumberedName(const std::string& base, unsigned number);
// The smallest number under which none of the `bases` names an existing
// file (nor a link, whatever it points to).
unsigned DbFirstUnusedNumber(const std::vector<std::string>& bases);
