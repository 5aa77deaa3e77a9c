// The backup of a collection opened for changing, and the profile's say in it.
#include <ctime>
#include <string>

#include "collections/backup_commands.h"
#include "common/codepages.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "ui/message_boxes.h"
#include "ui/texts.h"

namespace {

// Ties the backup made on opening to the user's profile and to the message boxes. The settings are
// read afresh for each backup, the names are turned into their disk form for the work and back for
// display, and only a failure is shown.
constexpr char kSection[] = "Sicherung";

}  // namespace

std::string ShownName(const std::string& disk_name) {
    std::string name;
    return ProgramNameOf(disk_name, name) ? name : disk_name;
}

BackupSettings ProfileBackupSettings() {
    return BackupSettingsFrom(ProfileString(kSection, "Anzahl", ""),
                              codepage::Cp1252ToUtf8(ProfileString(kSection, "Ordner", "")));
}

void BackUpOpenedCollection(WindowHandle owner, uint16_t handle, const char* data_name) {
    const BackupSettings settings = ProfileBackupSettings();
    const std::string data = DiskName(data_name);
    const BackupOutcome outcome =
        BackUpOpenCollection(handle, data, settings, LocalBackupTime(std::time(nullptr)));
    // Worked out from the same settings as the backup, so the message names the folder that was
    // used.
    const std::string folder = ShownName(BackupFolderOf(data, settings));
    // At most one box appears: a failed backup hides the outcome of removing older ones.
    if (outcome.status != kDbOk) {
        ShowErrorBox(owner,
                     FormatText(texts::kBackupNotMade, data_name, FailureReason(outcome.status).c_str(),
                                folder.c_str()),
                     texts::kCaptionWarning);
    } else if (outcome.removal != kDbOk) {
        ShowErrorBox(
            owner,
            FormatText(texts::kOldBackupsNotRemoved, folder.c_str(), FailureReason(outcome.removal).c_str()),
            texts::kCaptionWarning);
    }
}
