// The program's backups of a collection as the user meets them: made when
// a collection is opened for changing, told only when one fails, and got
// back through Datei, "Sicherung zurückholen...". The work is done by
// stamps/collection_backups.h; names here are CP1252, as the program shows them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"
#include "stamps/collection_backups.h"

// The settings of the profile's section [Sicherung]: Anzahl (how many are
// kept, 0 for none) and Ordner (where they go).
BackupSettings ProfileBackupSettings();

// A name on disk as the messages show it (CP1252); one without a CP1252
// form as it is.
std::string ShownName(const std::string& disk_name);

// Backs up the collection `data_name` just opened for changing as
// `handle`. A backup that cannot be made or an older one that cannot be
// removed is told in one box owned by `owner`; the open goes on.
void BackUpOpenedCollection(WindowHandle owner, uint16_t handle, const char* data_name);

// Lists the backups of the open collection, or of one chosen in the file
// selection box, and puts the one the user picks in place after asking;
// the collection is open afterwards.
void RestoreBackupCommand();

intptr_t SICHERUNGDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
