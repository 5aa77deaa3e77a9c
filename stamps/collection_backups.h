// The program's own backups of a collection.  Whenever a collection is
// opened to be changed and either of its files differs in size or time
// from its newest backup, both files are copied, as the open found them,
// into the collection's backup folder under its name and the date and
// time (stamps/backup_names.h); then the oldest backups beyond the number
// to keep are removed.  A backup is complete when both its files are
// there; an incomplete copy never takes a backup's name.
//
// Nothing here shows anything: every call returns what happened, and the
// caller decides what to tell.  Paths are the names on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/db.h"
#include "stamps/backup_names.h"

inline constexpr unsigned kDefaultBackupsKept = 5;
inline constexpr char kDefaultBackupFolder[] = "Sicherungen";

struct BackupSettings {
    unsigned keep = kDefaultBackupsKept;  // 0: no backups are made
    // Where the backups go: a relative folder lies beside the collection,
    // an absolute one holds the backups of every collection.
    std::string folder = kDefaultBackupFolder;
};
// The settings the profile's texts give: the number to keep (digits; any
// other text keeps the default) and the folder (empty: the default).
BackupSettings BackupSettingsFrom(std::string_view keep, std::string_view folder);

// The two files of a collection.
struct PairPaths {
    std::string data, index;
};

struct Backup {
    PairPaths files;
    BackupStamp stamp;
};

// The folder that holds the backups of the collection whose data file is `data`.
std::string BackupFolderOf(const std::string& data, const BackupSettings& settings);
// The collection a backup belongs to, from the backup's data file, when
// the backup lies in that collection's own folder beside it: its two
// files, which may be gone. Nothing for any other file, and for a folder
// the profile names by its whole path, which many collections share.
std::optional<PairPaths> CollectionOfBackup(const std::string& backup_data, const BackupSettings& settings);
// The complete backups of that collection, oldest first.
std::vector<Backup> ListBackups(const std::string& data, const BackupSettings& settings);

struct BackupOutcome {
    // 0, or why no backup was made (the folder could not be made, a copy
    // did not fit: nothing of it is left then).
    EngineStatus status = kDbOk;
    bool made = false;
    // 0, or why an older backup could not be removed (the new one stands).
    EngineStatus removal = kDbOk;
};
// Backs up the collection `data` just opened for changing as `handle`,
// unless it equals its newest backup or no backups are kept; `now` names
// the backup.
BackupOutcome BackUpOpenCollection(uint16_t handle, const std::string& data, const BackupSettings& settings,
                                   const BackupTime& now);

struct RestoreOutcome {
    // 0; kSysFileInUse when a program holds the collection; kDbNotFound when
    // the chosen backup is incomplete or gone; a host failure.  On a
    // failure the collection is as it was (engine/db_check.h,
    // DbReplacePair, names the one exception).
    EngineStatus status = kDbOk;
    // The backup that holds the collection as it was; none when there was
    // no collection, or when the restore failed before it changed anything.
    bool kept_made = false;
    Backup kept;
    EngineStatus removal = kDbOk;  // as for BackUpOpenCollection
};
// Puts the backup `chosen` in place of the closed collection `collection`,
// after keeping the collection as it is as one more backup, whatever the
// number to keep; the oldest beyond it are removed afterwards.
RestoreOutcome RestoreBackup(const Backup& chosen, const PairPaths& collection,
                             const BackupSettings& settings, const BackupTime& now);

// The entries of a backup, as the program opens it only to read it.
// Statuses: those of DbOpenPair for a read-only open and of DbReadAt.
EngineStatus CountBackupEntries(const Backup& backup, uint16_t dictionary_id, uint32_t* count);
