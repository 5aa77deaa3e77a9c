// Public interface of the keyed-file engine.
//
// A collection is a pair of files: a data file of fixed- or variable-length
// records and an index file of B-trees, one per key.  Both are described by a
// data dictionary that the caller registers once (DbRegisterDictionary) and
// names by id when it opens or creates a pair (DbOpenPair).
//
// Rules that hold for every call:
// - Every operation returns an EngineStatus: 0 on success, one of the
//   kDb... codes below, or a code of the memory and file layer (kSys...
//   below).  A failure of the host is always one of the kSys... codes, never
//   the host's own error number; DbLastHostError tells that number.
// - Each call lists the statuses it returns and when.  Two groups recur:
//   "the handle statuses" are kDbIllegalParameter for a handle that is 0,
//   not in use, or an index file without its data file where the call
//   needs the data file, and, when the call starts the engine itself,
//   DbInit's statuses; "host failures" are the kSys... codes of a read or
//   write of the file that the host refused (kSysDiskFull, kSysDeviceError,
//   kSysFileTooLarge, ...).
// - A null pointer argument gives kDbIllegalParameter before anything happens.
// - Handles are 16-bit indexes into the engine's handle table, 0 = none.
//   Every operation accepts either file of an open pair.
// - The caller owns RecordBuffer descriptors, OpenRequest and dictionaries;
//   the engine owns its handle table, control blocks, cache and name copies
//   and frees them in DbClose and DbShutdown.
// - The engine is single-threaded and not re-entrant.
// - Any operation called before DbInit initialises the engine first.
#pragma once

#include <cstddef>
#include <cstdint>

using EngineStatus = uint16_t;

// Engine status codes; each call below says which it returns and when.
constexpr EngineStatus kDbOk = 0;
// A null argument, a bad handle, an unknown key or field id, a position or
// length the file does not allow, settings out of range.
constexpr EngineStatus kDbIllegalParameter = 0xD000;
// The cache has no buffer to give, or the handle table cannot grow further.
constexpr EngineStatus kDbOverflow = 0xD001;
// A change of a file open read-only; an index node that cannot be read or
// is damaged; pages that never reached the disk at close.
constexpr EngineStatus kDbIoError = 0xD002;
// Not an engine file (or no regular file), or a header that is damaged.
constexpr EngineStatus kDbWrongFormat = 0xD003;
// A record's stored check value differs from its bytes; at open, a file
// marked open, or one file of a pair created while the other existed.
constexpr EngineStatus kDbCheckValueError = 0xD004;
// No such record, key entry or file; a cursor ran off either end.
constexpr EngineStatus kDbNotFound = 0xD005;
// A key search found no equal entry and stands on the next greater one.
constexpr EngineStatus kDbWildcardNotFound = 0xD006;
// A key refused the value (too long, or a duplicate where none is
// allowed); a wrong password.
constexpr EngineStatus kDbRejected = 0xD007;
// The record's slot carries the lock bit.
constexpr EngineStatus kDbRecordLocked = 0xD008;
// Only as a per-file status of DbOpenPair: shared mode was asked for and
// refused; the file was opened exclusively.
constexpr EngineStatus kDbLockedByOther = 0xD009;
// Reserved; no call returns it.
constexpr EngineStatus kDbTypeNotAllowed = 0xD00A;

// Codes of the memory and system file layer.  A host failure takes a small
// code where the meaning is the same; every other host failure has a code of
// its own from 0xE001.
constexpr EngineStatus kSysFileNotFound = 2;      // the file does not exist
constexpr EngineStatus kSysPathNotFound = 3;      // a part of the path is not a directory
constexpr EngineStatus kSysNoSlot = 4;            // no file slot: too many files open, for the engine or host
constexpr EngineStatus kSysAccessDenied = 5;      // the host refused access (permissions, a protected file)
constexpr EngineStatus kSysBadDrive = 5;          // the same code from SysDriveOf: a drive letter beyond Z
constexpr EngineStatus kSysBadHandle = 6;         // memory handle 0, or the host refused to unlock or free
constexpr EngineStatus kSysOutOfMemory = 8;       // no memory for the block, from the heap or the host
constexpr EngineStatus kSysShortTransfer = 13;    // fewer bytes than asked, or a missing argument
constexpr EngineStatus kSysDiskFull = 0xE001;     // no room left on the medium, or the quota is used up
constexpr EngineStatus kSysDeviceError = 0xE002;  // input/output error of the medium
constexpr EngineStatus kSysReadOnlyMedium = 0xE003;  // the file system is mounted read-only
constexpr EngineStatus kSysFileInUse = 0xE004;       // another program holds the file open
constexpr EngineStatus kSysFileTooLarge = 0xE005;    // beyond the largest size the host or the format allows
constexpr EngineStatus kSysIsDirectory = 0xE006;     // the name is a directory's
constexpr EngineStatus kSysOtherHostError = 0xE0FF;  // any other host failure; DbLastHostError says which

// The host's error number (errno) behind the last host failure the engine
// reported, for the message; 0 while there has been none.
int DbLastHostError();
// The status the engine reports for host error number `hostError` (errno),
// for a caller that met the failure outside the engine: one meaning, one
// status and one text.  kSysOtherHostError for a number without its own.
EngineStatus DbStatusOfHostError(int hostError);

// One entry of a data dictionary; 20 bytes, also its stored form in a file
// header.  Words 1-6 are filled by the caller, the rest by the engine.
struct DictEntry {
    uint16_t id, type, size, flags, keyLength, keyStart, offset, reserved;
    uint32_t root;
};
static_assert(sizeof(DictEntry) == 20);

// Field types (DictEntry::type).
constexpr uint16_t kTypeEnd = 0;
constexpr uint16_t kTypeInt8 = 1, kTypeUInt8 = 2, kTypeInt16 = 3, kTypeUInt16 = 4;
constexpr uint16_t kTypeInt32 = 5, kTypeUInt32 = 6, kTypeFloat = 7, kTypeDouble = 8;
constexpr uint16_t kTypeDateTime = 15;
constexpr uint16_t kTypeText = 16, kTypeTextNoCase = 17, kTypeTextNational = 18, kTypeTextNationalNoCase = 19;
constexpr uint16_t kTypeDataFile = 30, kTypeIndexFile = 31;
constexpr uint16_t kTypeLimit = 48;  // types from here on are refused

// Value flags (DictEntry::flags of a value entry).
constexpr uint16_t kFlagKey = 0x01;
constexpr uint16_t kFlagVariableKey = 0x02;
constexpr uint16_t kFlagDuplicates = 0x04;
constexpr uint16_t kFlagTruncate = 0x08;
constexpr uint16_t kFlagNotMaintained = 0x10;
constexpr uint16_t kFlagText = 0x20;

// File flags and open options (file entry flags, OpenRequest mode words).
constexpr uint16_t kFileIndex = 0x0001;
constexpr uint16_t kFileVariableLength = 0x0002;
constexpr uint16_t kFileCheckValue = 0x0004;
constexpr uint16_t kFileEnciphered = 0x0008;
constexpr uint16_t kFileNoKeyMaintenance = 0x0010;
constexpr uint16_t kOpenMustExist = 0x0400;
constexpr uint16_t kOpenCreate = 0x0800;
constexpr uint16_t kFileWriteThrough = 0x1000;
constexpr uint16_t kFileReadOnly = 0x2000;
constexpr uint16_t kFileShared = 0x4000;
constexpr uint16_t kOpenAcceptMarked = 0x8000;

// Caller-owned descriptor of a record, a field value or a key value.
struct RecordBuffer {
    uint16_t reserved;
    void* data;          // null = none
    uint16_t length;     // bytes at data; for a record 0 means the record length
    uint16_t memHandle;  // memory from DbAllocBuffer; 0 when the caller owns it
    uint32_t position;   // record position in the data file; 0 = none
};

// Position value meaning "all records" (DbDelete) or "the record count"
// (DbReadAt, DbUpdate).
constexpr uint32_t kAllRecords = 0xFFFFFFFF;

struct OpenRequest {
    const char* dataName;   // null = open no data file
    const char* indexName;  // null = open no index file
    uint32_t reserved;
    const char* password;  // null or empty = no password
    uint16_t modeMask, modeValues;
    uint16_t dataStatus, indexStatus;  // out: per-file status
};

// Local date and time; the same 8-byte layout as field type 15.
struct DateTimeStamp {
    uint16_t year;
    uint8_t month, day, hour, minute, second, hundredths;
};
static_assert(sizeof(DateTimeStamp) == 8);

// Replaceable record check value and cipher routines.
using RecordCheckHook = uint16_t (*)(const uint8_t* bytes, size_t length, uint16_t value);
// direction: 1 encipher, 0 decipher; returns 0 or kDbRejected for another direction.
using RecordCipherHook = EngineStatus (*)(uint8_t* target, const uint8_t* source, size_t length,
                                          uint32_t position, int direction);

// Read by DbInit; an embedding program may change them before the first
// engine call.
struct EngineSettings {
    uint16_t bufferCount = 16384;      // 512-byte cache buffers (8 MB), 10..65535
    uint16_t handleTableSize = 6;      // initial handle slots, 2..255
    void* callerBufferArea = nullptr;  // bufferCount * 512 bytes, never freed by the engine
    uint16_t growthUnit = 2;           // blocks, when a file entry gives 0
    uint16_t writeBackBatch = 2;       // LRU pages examined when a dirty page gives way
    uint16_t passwordKeyWords[4] = {0x5A3C, 0x1E96, 0xC3A5, 0x7B4D};  // password check key
    uint8_t cipherConstant = 0x5D;                                    // record cipher constant
    RecordCheckHook checkValue = nullptr;                             // null = CRC-16/XMODEM
    RecordCipherHook cipher = nullptr;                                // null = the position-keyed byte chain
};

EngineSettings& DbSettings();

// Starts the engine from DbSettings().  A second call rebuilds the engine
// state; files still open are lost.
// Statuses: kDbIllegalParameter for settings out of range (fewer than 10
// buffers with a caller's area, more than 255 handle slots; nothing is
// allocated); kSysOutOfMemory when the cache or tables cannot be
// had (the engine is left not initialised).
EngineStatus DbInit();
// Closes every open file and releases the engine state.  Always 0: a file
// that fails to close is released all the same.
EngineStatus DbShutdown();

// Registers (or replaces) dictionary `id`.  1 registered, 0 registry full.
int DbRegisterDictionary(DictEntry* dictionary, uint16_t id);
DictEntry* DbFindDictionary(uint16_t id);
// Entry 0 is the dictionary's first entry; null when absent.
DictEntry* DbFindDictEntry(uint16_t dictionaryId, uint16_t entryId);

// Opens the data file and then the index file named in `request`, creating
// a missing file from dictionary `dictionaryId`, and links them.  *handleOut
// receives the data file's handle (the index file's when only an index is
// named), 0 on failure.
// Statuses: kDbIllegalParameter (null request or handleOut, kFileReadOnly
// together with kOpenCreate, a missing or broken dictionary when a file
// must be created, index keys too long for its nodes); kDbWrongFormat (not
// an engine file, a damaged header, a file shorter than its header says, an
// index made for another data file, or one whose keys do not hold one entry
// per record of the data file, as an older copy of the index does (not
// compared when kOpenAcceptMarked is asked for: a check must see what it
// finds, and a marked file's counts may be stale); so too a name that is a
// pipe, device or socket, which is refused at once and left alone); kSysIsDirectory (a
// directory's name); kDbRejected (wrong password); kDbCheckValueError (a
// file marked open without kOpenAcceptMarked; or returned with both files
// open when the data file's per-file status is not 0); kDbNotFound (a
// missing file with kOpenMustExist or read-only); kDbOverflow (the handle
// table cannot grow further); kSysOutOfMemory; kSysFileInUse (another
// program holds a file open); other host failures (a missing directory, a
// read-only medium, ...).  On every failure nothing stays open and a file
// this call created is removed again.
// request->dataStatus/indexStatus tell per file: 0, kDbLockedByOther (shared
// mode refused, opened exclusively) or kDbCheckValueError (accepted open mark;
// or the partner was created by this call).  When the open fails because of
// the index file (it is missing, damaged, marked open, held by another
// program, or does not belong to the data file), indexStatus holds the
// status returned, so a caller can tell that rebuilding the index may help.
// With kFileReadOnly in both mode mask and mode values the files are only
// read: a missing one is kDbNotFound, no open mark is written, nothing is
// written at close, every change is kDbIoError, and a file that a program
// holds open for writing is refused with kSysFileInUse.  Readers share a
// file, and a file open for reading keeps writers out with kSysFileInUse.
EngineStatus DbOpenPair(uint16_t dictionaryId, OpenRequest* request, uint16_t* handleOut);
// Closes both files of the pair (index first), or an index open alone.
// Statuses: kDbIllegalParameter for a handle not in use.  A close that fails
// part-way still releases everything and reports the first failure:
// kDbIoError when pages never reached the disk (the file then stays marked
// open), else the host failure.
EngineStatus DbClose(uint16_t handle);

// Record buffers.  With a handle, memory for field `fieldIdOrLength` (0 =
// the whole record; a text field gets one byte more for its terminator);
// with handle 0, fieldIdOrLength bytes.  The buffer is cleared first.
// Statuses: kDbIllegalParameter for a null buffer and, with a handle, the
// handle statuses or a field id the data file does not know;
// kSysOutOfMemory when no memory can be had.
EngineStatus DbAllocBuffer(uint16_t handle, uint16_t fieldIdOrLength, RecordBuffer* buffer);
// Frees what DbAllocBuffer obtained; safe on a buffer that holds nothing.
// Statuses: kDbIllegalParameter for a null buffer, else 0.
EngineStatus DbFreeBuffer(RecordBuffer* buffer);

// Puts `value` into field `fieldId` of `record`: a text up to its first zero
// (at most the field size), else the field size or value->length bytes;
// the rest of the field is zero-filled; a value length other than 0 is
// never read past.
// Statuses: kDbIllegalParameter for a null record, value or data at either,
// the handle statuses, a field id the data file does not know, or a record
// buffer (length other than 0) shorter than the field's end.
EngineStatus DbPutField(uint16_t handle, uint16_t fieldId, RecordBuffer* record, RecordBuffer* value);
// Gets field `fieldId` of `record`: with value->data the bytes are copied
// (a text zero-terminated, so it needs the field size + 1 bytes), without it
// value->data points into the record.
// Statuses: kDbIllegalParameter as DbPutField (value->data may be null).
EngineStatus DbGetField(uint16_t handle, uint16_t fieldId, RecordBuffer* record, RecordBuffer* value);

// Stores a new record and enters its keys; record->position receives its
// place.  For a fixed-length file a record length other than 0 must reach
// the record length; for a variable-length one it must not be 0, reach past
// the last key, nor (unless enciphered) exceed the record length.  The same
// holds for DbUpdate.
// Statuses: kDbIllegalParameter for a null record or data, the handle
// statuses, or a length against those rules (nothing is read or stored);
// kDbRejected when a key refuses the record (nothing is written);
// kDbIoError for a read-only file, a damaged or unreadable index node, or a
// data file that would pass 4 GiB; kDbOverflow when the cache has no
// buffer; kSysOutOfMemory (nothing is changed); host failures
// (kSysDiskFull when the medium is full).
EngineStatus DbInsert(uint16_t handle, RecordBuffer* record);
// Replaces the record at record->position; keys whose values are equal under
// their order are left alone.  `previous`, when given, holds the record as it
// was.  Position kAllRecords reports the record count (position) and record
// length (length) and changes nothing; it too needs a writable file.
// Statuses: kDbIllegalParameter for a null record or data, the handle
// statuses, a length against DbInsert's rules, or a position that names no
// slot; kDbNotFound for a deleted slot, or a key that holds no entry for
// the record's old value (a damaged index); kDbRecordLocked for a locked
// slot; kDbCheckValueError when the stored record, read for its old keys,
// fails its check value; kDbRejected when a key refuses the new values (the
// record stays as it was); kDbIoError, kDbOverflow, kSysOutOfMemory and
// host failures as DbInsert.
EngineStatus DbUpdate(uint16_t handle, RecordBuffer* record, RecordBuffer* previous);
// Deletes the record at record->position (its data, when given, is used to
// find its keys); kAllRecords empties the pair.  Deleting the last record
// empties both files.
// Statuses: kDbIllegalParameter for a null record, the handle statuses, or
// a position that names no slot; kDbNotFound for a deleted slot, or a key
// that holds no entry for the record (a damaged index; the record stays);
// kDbRecordLocked; kDbCheckValueError when the stored record, read for its
// keys, fails its check value; kDbIoError, kDbOverflow, kSysOutOfMemory and
// host failures as DbInsert.
EngineStatus DbDelete(uint16_t handle, RecordBuffer* record);
// Reads the record at record->position; kAllRecords reports the record count
// and record length instead, also of a file open read-only.  A deleted
// slot's stale bytes are returned as they are.
// Statuses: kDbIllegalParameter for a null record, the handle statuses, or
// a position that names no slot (0, outside the data area, off a slot's
// start); kDbRecordLocked for a locked slot; kDbCheckValueError when the
// bytes fail their check value; host failures of the read.
EngineStatus DbReadAt(uint16_t handle, RecordBuffer* record);

// Cursors.  `id` names a key (key order) or the data file entry (physical
// order).  DbRewind leaves the cursor before the first and after the last
// record: a step of +1 then reaches the first, -1 the last.
// Statuses: the handle statuses; kDbIllegalParameter for an id that is
// neither a key of the index nor the data file entry.
EngineStatus DbRewind(uint16_t handle, uint16_t id);
// Moves the cursor by `step` records and reads the record reached into
// `record` (which needs memory and a length, 0 = the record length).
// Statuses: kDbNotFound at either end of the file (the cursor then stands
// before the first or after the last record), for an empty key, and for a
// step of 0 without a position; kDbIllegalParameter for a null record, the
// handle statuses, an id as DbRewind, an index open without its data file,
// a backward physical step in a variable-length file or one beyond
// -2147418112 records, or an index entry naming no slot (a damaged index);
// kDbRecordLocked and kDbCheckValueError for the record reached; kDbIoError
// for a damaged or unreadable index node; kDbOverflow when the cache has no
// buffer; host failures of the reads.
EngineStatus DbStep(uint16_t handle, uint16_t id, RecordBuffer* record, int32_t step);
// Searches key `keyId` for value->data/length.  0: found, the cursor on the
// first equal entry; kDbWildcardNotFound: on the next greater entry;
// kDbNotFound: no greater entry (found->position 0).  `found` receives the
// entry's record position, key length and (with data) key bytes; the
// record itself is not read.  An index open alone will do.
// Statuses: besides the three above, kDbRejected for a value longer than a
// key that may not cut it; kDbIllegalParameter for a null found, value or
// value->data, a handle that is 0, not in use or a data file without an
// index, a key id the index does not know, or an empty value of a
// variable-length key; kDbIoError for a damaged or unreadable index node;
// kDbOverflow when the cache has no buffer.
EngineStatus DbFind(uint16_t handle, uint16_t keyId, RecordBuffer* found, RecordBuffer* value);
// Key positions: the entries of key `keyId` are numbered 1 to its count in
// key order.  DbStepToOrdinal puts the key's cursor on entry `ordinal` and
// reads its record into `record` (memory and a length as DbStep), so that
// steps of DbStep go on from there.
// Statuses: kDbNotFound for an empty key, ordinal 0 or one beyond the count
// (the cursor then stands before the first or after the last entry, the
// record is left alone); otherwise those of DbStep.
EngineStatus DbStepToOrdinal(uint16_t handle, uint16_t keyId, RecordBuffer* record, uint32_t ordinal);
// Tells the ordinal of the entry the key's cursor stands on (0 when it
// stands on none: rewound, run off an end, or its entry was deleted as the
// last one) and the key's number of entries.  After a change of the file the
// cursor keeps its ordinal, so it then stands on the entry a step of 0 reads.
// Statuses: kDbIllegalParameter for a null ordinal or count, a handle that
// is 0, not in use or a data file without an index, or a key id the index
// does not know; kDbIoError for a damaged or unreadable index node;
// kDbOverflow when the cache has no buffer.
EngineStatus DbKeyPosition(uint16_t handle, uint16_t keyId, uint32_t* ordinal, uint32_t* count);
// Reads into `target` the record whose key `keyId` equals that field of
// `source` (0), or the next greater one (kDbWildcardNotFound).
// Statuses: kDbIllegalParameter for a null target or source; otherwise
// those of DbGetField for the field, of DbFind for the key (kDbNotFound
// when no entry is equal or greater; target is then left alone) and of
// DbReadAt for the record.
EngineStatus DbFindRelated(uint16_t handle, uint16_t keyId, RecordBuffer* target, RecordBuffer* source);

// Header information.  infoCode: 1 system file slot, 2 the first 60 header
// bytes (writing new bytes at offset 32 sets a new password), 3 the entry
// table, 4 the user-data area; + 0x40 for the index file of the pair.
// Reading 3 or 4 copies at most the value's length (the room at its data)
// and sets the length to the size of the table or area.  Code 1 is only
// read, by either call.
// Statuses: kDbIllegalParameter for a null value, the handle statuses (so
// too + 0x40 on a file without an index), an unknown code, a wrong length
// or user data that does not fit the header area, and a value with data
// whose length is short of what code 1 (2 bytes) or 2 (60 bytes, read or
// written) moves (nothing is then copied); kDbIoError for a write to a
// read-only file; host failures when the user-data area is read or written
// or a header is read again or written through.
EngineStatus DbReadInfo(uint16_t handle, RecordBuffer* value, uint16_t infoCode);
EngineStatus DbWriteInfo(uint16_t handle, RecordBuffer* value, uint16_t infoCode);

// Deletes a file by name.  A link is deleted, not what it names.  A file
// that a program holds open (for writing or reading, as an open locks it)
// is left alone.
// Statuses: kDbIllegalParameter for a null name; kDbWrongFormat for a pipe,
// device or socket, which is left alone; kSysFileInUse for a file a program
// holds open, this one included; the host's refusal
// (kSysFileNotFound for a missing file, kSysIsDirectory, kSysAccessDenied,
// ...).
EngineStatus DbDeleteFile(const char* name);

// Number to text, radix 2..36, lower-case digits; `out` needs 33 bytes.
// Null for a null `out` or a radix outside 2..36.
char* DbLongToText(uint32_t value, int radix, char* out);
char* DbSignedToText(int32_t value, int radix, char* out);

// printf-like formatting into `out` of `capacity` bytes.  Never writes past
// the buffer: longer output is cut and still zero-terminated.  Returns the
// number of characters written (without the terminating zero); an unknown
// conversion letter gives an empty text and 0.  %d, %i, %u, %o, %x, %X, %c
// read an int unless the size letter l or L says long (32-bit here).
int DbFormat(char* out, size_t capacity, const char* format, ...);

// Time values are seconds since 1970-01-01 00:00 UTC; the engine's local
// time is UTC + 1 hour without daylight saving.
void DbSplitDateTime(DateTimeStamp* out, uint32_t timeValue);
uint32_t DbNow(DateTimeStamp* out);  // out may be null

void* DbFill(void* destination, uint8_t value, size_t count);
size_t DbStrLenMax(const char* text, size_t maximum);
void* DbMove(void* destination, const void* source, size_t count);
