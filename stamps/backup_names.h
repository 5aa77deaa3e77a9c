// How a collection's backups are named: the collection's name, the local
// date and time the backup was made and, for a second backup in the same
// second, a number: DEUTSCH_2024-05-01_14-30-05.ZBK, then
// DEUTSCH_2024-05-01_14-30-05_2.ZBK.  Each backup is a pair of its own
// (.ZBK and .IDX), which Velmaro and velmaro-check open like any collection.
#pragma once

#include <compare>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// A local date and time to the second.
struct BackupTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    auto operator<=>(const BackupTime&) const = default;
};
BackupTime LocalBackupTime(std::time_t when);

// Where a backup stands among those of its collection.
struct BackupStamp {
    BackupTime time;
    unsigned sequence = 1;  // 1 for the first backup of its second
    auto operator<=>(const BackupStamp&) const = default;
};

inline constexpr char kBackupDataExtension[] = ".ZBK";
inline constexpr char kBackupIndexExtension[] = ".IDX";

// The name a collection's files share before their extension: the file
// name up to its first dot, as the program names a pair ("DEUTSCH").
std::string CollectionStem(std::string_view file_name);
// The file name without extension of the backup of `stem` at `stamp`.
std::string BackupBaseName(std::string_view stem, const BackupStamp& stamp);
// The stamp of a backup of `stem` from the name of its data file; nothing
// for any other file name.
std::optional<BackupStamp> BackupStampOf(std::string_view stem, std::string_view data_file_name);
// The stem of the collection whose backup's data file is named
// `data_file_name`; nothing when it names no backup.
std::optional<std::string> BackedUpStem(std::string_view data_file_name);
