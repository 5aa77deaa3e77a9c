/*
 * Makes, lists, thins out and restores the dated copies of a collection's two files. ListBackups
 * sorts them oldest first, and that order carries the rest: the last entry is compared with the
 * opened collection and sets the lower bound for the next name, and RemoveOldest deletes from the
 * front. BackUpOpenCollection copies through an open handle, while RestoreBackup swaps closed
 * files and keeps the replaced ones under the next name. Both remove old backups as their last
 * step and report that removal apart from the main status.
 */
#include "stamps/collection_backups.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/db_check.h"

namespace fs = std::filesystem;

namespace {

EngineStatus StatusOf(const std::error_code& error) { return DbStatusOfHostError(error.value()); }

std::string StemOf(const std::string& data) { return CollectionStem(fs::path(data).filename().string()); }

PairPaths FilesOf(const fs::path& folder, const std::string& base) {
    return {(folder / (base + kBackupDataExtension)).string(),
            (folder / (base + kBackupIndexExtension)).string()};
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Looks at the link itself rather than its target, so a link that leads nowhere still takes the
// name.
bool NameTaken(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Whether both files of `backup` have the stamps the collection's files had
// when it was opened.
bool HoldsTheOpenedPair(const Backup& backup, const FileStamp& data, const FileStamp& index) {
    FileStamp found[2];
    return DbFileStamp(backup.files.data.c_str(), &found[0]) == kDbOk &&
           DbFileStamp(backup.files.index.c_str(), &found[1]) == kDbOk && found[0] == data &&
           found[1] == index;
}

// The next backup: never named before the newest, so that the names keep
// the order the backups were made in even when the clock goes back (at the
// end of summer time), and never under a name a file has already.
Backup NextBackup(const std::string& data, const BackupSettings& settings,
                  const std::vector<Backup>& existing, const BackupTime& now) {
    BackupStamp stamp{now, 1};
    // With a newest backup of 02:30:05 and a clock back at 02:10:00, the next one is 02:30:05 with
    // the number raised by one. An equal second goes the same way.
    if (!existing.empty() && !(existing.back().stamp.time < now))
        stamp = BackupStamp{existing.back().stamp.time, existing.back().stamp.sequence + 1};
    const fs::path folder = BackupFolderOf(data, settings);
    const std::string stem = StemOf(data);
    for (;; ++stamp.sequence) {
        PairPaths files = FilesOf(folder, BackupBaseName(stem, stamp));
        // Both names must be free: a lone file of an incomplete pair is not in the list yet still
        // holds its name.
        if (!NameTaken(files.data) && !NameTaken(files.index)) return Backup{std::move(files), stamp};
    }
}

EngineStatus MakeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return error ? StatusOf(error) : kDbOk;
}

// Removes the oldest of `backups` (oldest first) beyond `keep`; the data
// file first, so that a backup half removed is no longer listed.
EngineStatus RemoveOldest(const std::vector<Backup>& backups, unsigned keep) {
    // With seven backups and five to keep, i is 0 and 1. Adding keep rather than subtracting it
    // from the size avoids an unsigned wrap when there are fewer backups than that.
    for (size_t i = 0; i + keep < backups.size(); ++i) {
        for (const std::string& file : {backups[i].files.data, backups[i].files.index}) {
            std::error_code error;
            fs::remove(file, error);
            if (error) return StatusOf(error);
        }
    }
    return kDbOk;
}

}  // namespace

BackupSettings BackupSettingsFrom(std::string_view keep, std::string_view folder) {
    BackupSettings settings;
    constexpr size_t kMostDigits = 9;
    // Nine digits at most keep the number within 32 bits. A text of 0 passes and turns backups
    // off; 12a or an empty text leaves the default.
    if (!keep.empty() && keep.size() <= kMostDigits &&
        std::all_of(keep.begin(), keep.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        settings.keep = 0;
        for (const char c : keep) settings.keep = settings.keep * 10 + static_cast<unsigned>(c - '0');
    }
    if (!folder.empty()) settings.folder = folder;
    return settings;
}

std::string BackupFolderOf(const std::string& data, const BackupSettings& settings) {
    // Joining an absolute folder drops the parent path, so one expression serves both kinds of
    // folder.
    fs::path folder = (fs::path(data).parent_path() / settings.folder).lexically_normal();
    // One name for the folder, with a slash behind it or not.
    if (!folder.has_filename() && folder != folder.root_path()) folder = folder.parent_path();
    return folder.string();
}

std::optional<PairPaths> CollectionOfBackup(const std::string& backup_data, const BackupSettings& settings) {
    const fs::path backup(backup_data), folder(settings.folder);
    const std::optional<std::string> stem = BackedUpStem(backup.filename().string());
    if (!stem || folder.is_absolute()) return std::nullopt;
    // As many folders up as the backup folder goes down from the collection's.
    fs::path collection = backup.parent_path();
    // For a folder a/b the loop climbs twice. A folder that leads upwards cannot be undone this
    // way, as the name of the folder it left is unknown.
    for (const fs::path& part : folder.lexically_normal()) {
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") collection = collection.parent_path();
    }
    const std::string data = (collection / (*stem + kBackupDataExtension)).string();
    // Climbing counts the folders without looking at their names; building the backup folder anew
    // from the result proves that they match.
    if (fs::path(BackupFolderOf(data, settings)) != backup.parent_path().lexically_normal())
        return std::nullopt;
    return PairPaths{data, (collection / (*stem + kBackupIndexExtension)).string()};
}

std::vector<Backup> ListBackups(const std::string& data, const BackupSettings& settings) {
    std::vector<Backup> backups;
    const fs::path folder = BackupFolderOf(data, settings);
    const std::string stem = StemOf(data);
    std::error_code error;
    // A folder that cannot be opened, such as one not made yet, gives an empty list.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::optional<BackupStamp> stamp = BackupStampOf(stem, name);
        if (!stamp) continue;
        Backup backup{FilesOf(folder, BackupBaseName(stem, *stamp)), *stamp};
        if (IsFile(backup.files.data) && IsFile(backup.files.index)) backups.push_back(std::move(backup));
    }
    std::sort(backups.begin(), backups.end(),
              [](const Backup& a, const Backup& b) { return a.stamp < b.stamp; });
    return backups;
}

BackupOutcome BackUpOpenCollection(uint16_t handle, const std::string& data, const BackupSettings& settings,
                                   const BackupTime& now) {
    if (settings.keep == 0) return {};
    FileStamp opened[2];
    EngineStatus status = DbOpenedStamps(handle, &opened[0], &opened[1]);
    if (status != kDbOk) return {status};
    std::vector<Backup> backups = ListBackups(data, settings);
    if (!backups.empty() && HoldsTheOpenedPair(backups.back(), opened[0], opened[1])) return {};
    if ((status = MakeFolder(BackupFolderOf(data, settings))) != kDbOk) return {status};
    Backup next = NextBackup(data, settings, backups, now);
    status = DbCopyOpenPair(handle, next.files.data.c_str(), next.files.index.c_str());
    if (status != kDbOk) return {status};
    // The new backup goes last in the list and counts towards the number to keep, which is at
    // least 1 here, so it is not removed itself.
    backups.push_back(std::move(next));
    return {kDbOk, true, RemoveOldest(backups, settings.keep)};
}

RestoreOutcome RestoreBackup(const Backup& chosen, const PairPaths& collection,
                             const BackupSettings& settings, const BackupTime& now) {
    RestoreOutcome outcome;
    if (!IsFile(chosen.files.data) || !IsFile(chosen.files.index)) {
        outcome.status = kDbNotFound;
        return outcome;
    }
    std::vector<Backup> backups = ListBackups(collection.data, settings);
    if ((outcome.status = MakeFolder(BackupFolderOf(collection.data, settings))) != kDbOk) return outcome;
    outcome.kept = NextBackup(collection.data, settings, backups, now);
    const PairPaths& kept = outcome.kept.files;
    outcome.status =
        DbReplacePair(collection.data.c_str(), collection.index.c_str(), chosen.files.data.c_str(),
                      chosen.files.index.c_str(), kept.data.c_str(), kept.index.c_str());
    // Also a replacement that stopped half way leaves the kept copies.
    outcome.kept_made = IsFile(kept.data) && IsFile(kept.index);
    if (outcome.status != kDbOk) return outcome;
    if (outcome.kept_made) backups.push_back(outcome.kept);
    // A keep of 0 must skip this: RemoveOldest would then delete the whole list, the copy just
    // kept included. The chosen backup may be among those removed, so the swap has to come first.
    if (settings.keep != 0) outcome.removal = RemoveOldest(backups, settings.keep);
    return outcome;
}

EngineStatus CountBackupEntries(const Backup& backup, uint16_t dictionary_id, uint32_t* count) {
    constexpr uint16_t kOnlyRead = kFileReadOnly | kOpenMustExist;
    OpenRequest request{
        backup.files.data.c_str(), backup.files.index.c_str(), 0, nullptr, kOnlyRead, kOnlyRead, 0, 0};
    uint16_t handle = 0;
    EngineStatus status = DbOpenPair(dictionary_id, &request, &handle);
    if (status == kDbOk) {
        RecordBuffer all{0, nullptr, 0, 0, kAllRecords};
        status = DbReadAt(handle, &all);
        *count = all.position;
    }
    // The handle rather than the status decides, so one given out before a failure is closed too.
    // The first failure is the one returned; a close error shows only when nothing failed before.
    if (handle != 0) {
        const EngineStatus closed = DbClose(handle);
        if (status == kDbOk) status = closed;
    }
    return status;
}
