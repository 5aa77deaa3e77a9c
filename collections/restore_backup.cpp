// Datei, "Sicherung zurückholen...": the backups of a collection in the
// dialog SICHERUNG, the newest first, and putting one back in place.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "collections/backup_commands.h"
#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "resources/backup_templates.h"
#include "stamps/stamp_dictionary.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/refusals.h"
#include "ui/texts.h"

namespace {

using namespace backup_dialog;

// Distance of the list's tab stops in dialog units: date and time, entries.
constexpr int kTabStopDistance = 96;

// The dialog's subject while it runs.
struct RestoreChoice {
    std::string data_name;           // CP1252
    std::string folder;              // as shown
    std::vector<Backup> backups;     // oldest first
    std::vector<std::string> lines;  // for each backup, in the same order
    // Stays -1 until the question is answered with Yes. Restore uses it as an index without a
    // check, so it may run only after the dialog has ended with kRestore.
    int chosen = -1;                 // into backups
};
// Shared by the command, which fills it, and the dialog procedure, which is started with a
// parameter of 0 and finds its subject here.
RestoreChoice g_choice;

// Used for the list lines, the question and the outcome, so a backup reads the same in each. A
// sequence of 1 is left out; from 2 on it follows the time.
std::string When(const BackupStamp& stamp) {
    const BackupTime& t = stamp.time;
    std::string when = FormatText(texts::kBackupWhen, t.day, t.month, t.year, t.hour, t.minute, t.second);
    if (stamp.sequence > 1) when += FormatText(texts::kBackupSequence, stamp.sequence);
    return when;
}

// A backup whose entries cannot be counted still gets a line. Skipping it would shift the later
// lines against the backups they stand for.
std::string LineOf(const Backup& backup) {
    uint32_t entries = 0;
    const std::string when = When(backup.stamp);
    if (CountBackupEntries(backup, kStampDictionaryId, &entries) != kDbOk)
        return when + texts::kBackupUnreadable;
    if (entries == 1) return when + texts::kBackupOneEntry;
    return when + FormatText(texts::kBackupEntries, static_cast<unsigned long>(entries));
}

void FillDialog(WindowHandle dialog) {
    SetControlText(dialog, kCollection, g_choice.data_name);
    SetControlText(dialog, kFolder, g_choice.folder);
    ListSetTabStops(dialog, kBackups, kTabStopDistance);
    // Backups are stored oldest first and shown newest first, so the lines are added from the
    // back. ChooseSelected reverses this when it turns a list position into an index.
    for (auto line = g_choice.lines.rbegin(); line != g_choice.lines.rend(); ++line)
        ListAddLine(dialog, kBackups, *line);
    FocusControl(dialog, kBackups);
}

// Asks before the chosen backup replaces the collection; Enter must not.
void ChooseSelected(WindowHandle dialog) {
    const int selected = ListSelection(dialog, kBackups);
    if (selected == kNoSelection) {
        ShowErrorBox(dialog, texts::kNoBackupChosen, texts::kCaptionNotice);
        return;
    }
    // Undoes the reversed order of FillDialog: with five backups, position 0 gives 5 - 1 - 0 = 4,
    // the newest, and position 4 gives 0, the oldest.
    const int chosen = static_cast<int>(g_choice.backups.size()) - 1 - selected;
    const std::string when = When(g_choice.backups[static_cast<size_t>(chosen)].stamp);
    if (!AskQuestion(FormatText(texts::kRestoreQuestion, g_choice.data_name.c_str(), when.c_str()),
                     texts::kCaptionWarning, BoxDefault::kSecond))
        return;
    // Set only after Yes and before the dialog ends, because Restore reads it once the dialog has
    // returned. After a No the dialog stays open for another choice.
    g_choice.chosen = chosen;
    EndModalDialog(dialog, kRestore);
}

// The collection to restore: the open one, or one chosen in the box. A
// backup chosen there stands for its collection, which may be gone (deleted
// by mistake).
std::optional<std::string> CollectionToRestore(WindowHandle main, const BackupSettings& settings) {
    if (Program().collection.IsOpen()) {
        // An open collection is taken without showing the file box, but a read-only one ends the
        // command here, before any backup is listed.
        if (RefuseChangeIfReadOnly(main)) return std::nullopt;
        return Program().collection.DataName();
    }
    // Reset first, since the flag is tested after the box and may still be set from an earlier
    // one.
    FileBoxCancelled = false;
    FileBoxMode = kFileBoxOpen;
    std::string chosen;
    if (ShowFileBox(main, texts::kRestoreBoxTitle, kFileBoxFlags, texts::kCollectionPattern, chosen) == 0 ||
        FileBoxCancelled)
        return std::nullopt;
    // The lookup needs the disk name, while the rest of the dialog uses the shown name, so the
    // result is converted back. A file that is not recognised as a backup is taken as the
    // collection itself.
    if (const std::optional<PairPaths> collection = CollectionOfBackup(DiskName(chosen.c_str()), settings))
        return ShownName(collection->data);
    return chosen;
}

// The name of the kept files is valid only when kept_made is set; otherwise a text without it is
// used.
std::string RestoredText(const std::string& when, const RestoreOutcome& outcome) {
    const char* name = g_choice.data_name.c_str();
    if (!outcome.kept_made) return FormatText(texts::kRestoredNothingKept, when.c_str(), name);
    return FormatText(texts::kRestored, when.c_str(), name, ShownName(outcome.kept.files.data).c_str());
}

// Separates three endings: restored, failed after the previous files were kept, and failed with
// nothing kept. The middle case names the kept files so that the user can find them.
void TellOutcome(WindowHandle main, const Backup& chosen, const RestoreOutcome& outcome) {
    const std::string reason = FailureReason(outcome.status);
    if (outcome.status == kDbOk) {
        ShowInformationBox(main, RestoredText(When(chosen.stamp), outcome), texts::kCaptionInformationFile);
    } else if (outcome.kept_made) {
        ShowErrorBox(main,
                     FormatText(texts::kRestoreIncomplete, reason.c_str(), g_choice.data_name.c_str(),
                                ShownName(outcome.kept.files.data).c_str()),
                     texts::kCaptionWarning);
    } else {
        ShowErrorBox(main, FormatText(texts::kRestoreFailed, g_choice.data_name.c_str(), reason.c_str()),
                     texts::kCaptionWarning);
    }
    // Judged apart from the restore: a restore that worked can still be followed by this warning
    // about old backups.
    if (outcome.removal != kDbOk)
        ShowErrorBox(main,
                     FormatText(texts::kOldBackupsNotRemoved, g_choice.folder.c_str(),
                                FailureReason(outcome.removal).c_str()),
                     texts::kCaptionWarning);
}

// The collection is closed for the restore, which holds it itself, and is
// open afterwards when the restore worked or it was open before.
void Restore(WindowHandle main, const BackupSettings& settings) {
    // A reference into g_choice, used until the outcome has been told; g_choice must not be
    // reassigned before then.
    const Backup& chosen = g_choice.backups[static_cast<size_t>(g_choice.chosen)];
    // Must be read before CloseCollection, since it decides at the end whether a failed restore
    // opens the collection again.
    const bool was_open = Program().collection.IsOpen();
    if (was_open) {
        CloseCollection();
        SetWindowCaption(main, texts::kMainCaption);
    }
    // The index name is derived from the data name, so both paths belong to the same collection.
    const PairPaths collection{DiskName(g_choice.data_name.c_str()),
                               DiskName(IndexNameOf(g_choice.data_name).c_str())};
    const RestoreOutcome outcome =
        RestoreBackup(chosen, collection, settings, LocalBackupTime(std::time(nullptr)));
    TellOutcome(main, chosen, outcome);
    // After a failure, a collection that was closed before stays closed. One that was open is
    // opened again, whatever the restore's result.
    if (outcome.status != kDbOk && !was_open) return;
    // OpenChosenCollection takes no argument; the name reaches it through chosen_path, which must
    // be set first.
    Program().chosen_path = g_choice.data_name;
    OpenChosenCollection();
}

}  // namespace

intptr_t SICHERUNGDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitDialog:
            FillDialog(dialog);
            // As usual in the Windows API, 0 keeps the focus that FillDialog has just put on the
            // list, where 1 would let the system choose it.
            return 0;
        case kMsgCommand:
            switch (first) {
                case kBackups:
                    // A double click acts like the restore button, with the same question; other
                    // notifications of the list count as handled and do nothing.
                    if (second == kNotifyListDoubleClicked) ChooseSelected(dialog);
                    return 1;
                case kRestore:
                    ChooseSelected(dialog);
                    return 1;
                case kCancel:
                    EndModalDialog(dialog, kCancel);
                    return 1;
                case kHelp:
                    RequestHelp(help_code::kRestoreBackup);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

void RestoreBackupCommand() {
    const WindowHandle main = MainWindow();
    // Read once and handed to each step, so that the folder shown, the backups listed and the
    // restore rest on the same settings.
    const BackupSettings settings = ProfileBackupSettings();
    const std::optional<std::string> data_name = CollectionToRestore(main, settings);
    if (!data_name) return;
    const std::string data = DiskName(data_name->c_str());
    // Starts from a fresh subject: the lines are appended below, and those of an earlier run would
    // otherwise remain and break the match with the backups.
    g_choice = RestoreChoice{};
    g_choice.data_name = *data_name;
    g_choice.folder = ShownName(BackupFolderOf(data, settings));
    g_choice.backups = ListBackups(data, settings);
    // Leaving here keeps an empty list out of the dialog.
    if (g_choice.backups.empty()) {
        ShowInformationBox(main, FormatText(texts::kNoBackups, data_name->c_str(), g_choice.folder.c_str()),
                           texts::kCaptionNotice);
        return;
    }
    // The lines must be complete before the dialog runs, because FillDialog reads them when it is
    // initialised.
    for (const Backup& backup : g_choice.backups) g_choice.lines.push_back(LineOf(backup));
    // Files are touched only after the dialog has closed, and only for kRestore; Cancel ends the
    // command without a change.
    if (RunModalDialog(main, SICHERUNG, SICHERUNGDLG, 0) == kRestore) Restore(main, settings);
}
