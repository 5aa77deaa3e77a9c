// System file layer: the engine's only way to the host's files.
//
// Slots are numbered from 1; each holds one open host file and the position
// at which the next transfer happens.  Transfers are positioned (pread and
// pwrite), so a seek costs no system call.
#pragma once

#include <cstdint>

#include "engine/db.h"

// Open mode of every engine file: read/write, others denied write access.
// Denying write access is an advisory lock on the whole file, so a second
// open of the same file, from this process or another, fails.
constexpr uint16_t kSysModeReadWriteDenyWrite = 0x12;
constexpr uint16_t kSysModeReadOnly = 0x00;
// Reading while others are denied write access: a shared advisory lock, so
// a file that a program holds open for writing cannot be opened this way,
// and other readers may share it.
constexpr uint16_t kSysModeReadDenyWrite = 0x10;

constexpr uint16_t kSysInitialSlots = 20;
constexpr uint16_t kSysSlotGrowth = 10;
constexpr uint32_t kDefaultCluster = 512;

enum SeekMethod : int { kSeekSet = 0, kSeekCurrent = 1, kSeekEnd = 2 };

// Creates the slot table once per process; later calls do nothing.
EngineStatus SysInit(uint16_t initialSlots);

// Creates a new empty file (an existing one is emptied, unless another
// program holds it) and keeps it open.  An empty name makes a temporary name
// "~TMP~XXX.999" that is written back into `name`, which must hold 13 bytes.
// Both take only a regular file and never wait for one: a pipe, device or
// socket is kDbWrongFormat, a directory kSysIsDirectory, and either is left
// as it is.
[[nodiscard]] EngineStatus SysFileCreate(char* name, uint16_t attribute, uint16_t owner, uint16_t* slot);
[[nodiscard]] EngineStatus SysFileOpen(const char* name, uint16_t mode, uint16_t owner, uint16_t* slot);
// Transfer at the slot's position, which then moves past the bytes
// transferred.  Fewer bytes than asked: kSysShortTransfer.  A file that
// another program cut short while open gives kSysDeviceError from then on.
[[nodiscard]] EngineStatus SysFileRead(uint16_t slot, uint32_t* count, void* buffer);
[[nodiscard]] EngineStatus SysFileWrite(uint16_t slot, uint32_t* count, const void* buffer);
// The same at `position` (any 32-bit position, unlike a seek's signed
// offset), which leaves the slot's position behind the bytes transferred.
[[nodiscard]] EngineStatus SysFileReadAt(uint16_t slot, uint32_t position, uint32_t* count, void* buffer);
[[nodiscard]] EngineStatus SysFileWriteAt(uint16_t slot, uint32_t position, uint32_t* count,
                                          const void* buffer);
[[nodiscard]] EngineStatus SysFileSeek(uint16_t slot, int method, int32_t offset, uint32_t* reached);
// A hint that the bytes at `position` will be read soon; no effect on what
// any transfer does.
void SysFileWillRead(uint16_t slot, uint32_t position);
// Makes the file exactly `size` bytes long.
[[nodiscard]] EngineStatus SysFileSetSize(uint16_t slot, uint32_t size);
[[nodiscard]] EngineStatus SysFileClose(uint16_t slot);

// Copies the first `size` bytes of the file in `from` to the start of the
// file in `to`, inside the host where it can; later transfers on `to` are
// positioned ones.  Each step of the copy counts as a write.
[[nodiscard]] EngineStatus SysFileCopy(uint16_t from, uint16_t to, uint32_t size);

// A file's size and modification time (nanoseconds since 1970-01-01 UTC).
struct SysFileStamp {
    uint64_t size = 0;
    int64_t modified = 0;
    bool operator==(const SysFileStamp&) const = default;
};
// The stamp the file had when the slot opened or created it.
[[nodiscard]] EngineStatus SysFileOpenedStamp(uint16_t slot, SysFileStamp* stamp);
// The stamp of the file `name` now (a link is followed).
[[nodiscard]] EngineStatus SysFileStampByName(const char* name, SysFileStamp* stamp);
// Gives the file the modification time `modified` when the slot closes,
// after every write through it.
void SysFileStampAtClose(uint16_t slot, int64_t modified);
// Gives the file `from` the name `to`, replacing a file of that name.
[[nodiscard]] EngineStatus SysFileRename(const char* from, const char* to);
// Deletes the named file as DbDeleteFile does, but also one that a program
// holds open: for a file the engine itself created and still holds.
[[nodiscard]] EngineStatus SysFileDelete(const char* name);
// Allocation unit of the file system that holds the slot's file, in bytes.
[[nodiscard]] EngineStatus SysClusterSize(uint16_t slot, uint32_t* bytes);
// 1 for "A:..." (either case), 2 for "B:...", ...; 0 without a drive letter.
// A letter-and-colon beyond Z gives kSysBadDrive.
[[nodiscard]] EngineStatus SysDriveOf(const char* name, uint16_t* drive);

// Slot count of the table (it grows by kSysSlotGrowth when full).
uint16_t SysSlotCount();

// Host calls made so far; lets tests and benchmarks see how the engine uses
// the file system.
struct SysFileCounters {
    uint64_t reads = 0, writes = 0, sizeChanges = 0, opens = 0;
};
SysFileCounters& SysCounters();

// Test seam: makes the host calls of one kind fail on purpose.  The n-th
// call of that kind from now on (1 = the next) fails as a failing disk
// answers, an input/output error (kSysInjectedError, with EIO as the host's
// error); with `persistent` every later one fails too.  Costs one test of a
// flag per call while nothing is armed.
enum class SysCall : uint8_t { Read, Write, SetSize, Open, Rename };
constexpr EngineStatus kSysInjectedError = kSysDeviceError;
void SysArmFault(SysCall call, uint64_t nth, bool persistent);
void SysDisarmFault();
// Whether the armed fault has struck since it was armed.
bool SysFaultStruck();
