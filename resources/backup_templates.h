// The dialog SICHERUNG that lists a collection's backups to get one back.
#pragma once

#include "platform/templates.h"

namespace backup_dialog {
inline constexpr int kRestore = 1;  // default button "zurückholen"
inline constexpr int kCancel = 2;
inline constexpr int kCollection = 1301;  // shows the collection's path
inline constexpr int kBackups = 1303;     // date, time and entries, the newest first
inline constexpr int kFolder = 1305;      // shows the backup folder
inline constexpr int kHelp = 1309;
}  // namespace backup_dialog

extern const DialogTemplate SICHERUNG;
