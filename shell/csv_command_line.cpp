/*
 * Runs a CSV export or import straight from the command line and reports on the error stream.
 * RunCsvCommandLine sorts the arguments and passes them to ExportCsvFile or ImportCsvFile, whose
 * result becomes the return value. Both start the engine through a local object and then open the
 * collection. The import examines the whole CSV file before that, so a faulty file ends the run
 * before the collection is touched.
 */
#include "shell/csv_command_line.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "collections/backup_commands.h"
#include "collections/collection_files.h"
#include "common/codepages.h"
#include "common/whole_file.h"
#include "engine/db.h"
#include "output/replacing_file.h"
#include "stamps/csv_export.h"
#include "stamps/csv_import.h"
#include "stamps/list_kind.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_dictionary.h"
#include "ui/csv_texts.h"
#include "ui/message_boxes.h"

namespace {

// Past the argument check, every refusal and failure returns 1, even a failed Close after entries
// were stored. The message, not the number, tells what became of the files.
constexpr int kDone = 0, kNothingChanged = 1, kWrongUsage = 2;

constexpr std::string_view kCsvUsage =
    "Aufruf: velmaro --export-csv SAMMLUNG.ZBK DATEI.csv [--international]\n"
    "        velmaro --import-csv DATEI.csv SAMMLUNG.ZBK [--skip-invalid]\n";

// The program's texts are CP1252; the terminal reads UTF-8.
std::string Shown(const std::string& cp1252) { return codepage::Cp1252ToUtf8(cp1252); }

// "1 Eintrag", "2 Einträge".
std::string Counted(long count, const char* one, const char* many) {
    // Only 1 takes the singular; 0 gives "0 Einträge".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The literals here are UTF-8 already and must not go through Shown, which would encode the umlaut
// a second time.
std::string Entries(long count) { return Counted(count, "Eintrag", "Eintr\xC3\xA4ge"); }

// A line on a terminal that says how far a long run has come; nothing for a
// log or a pipe.
class ProgressLine {
public:
    ProgressLine() : shown_(isatty(STDERR_FILENO) == 1) {}
    // The progress line has no line end of its own. One is added here if anything was drawn, so
    // that the next message starts on a fresh line.
    ~ProgressLine() {
        if (shown_ && drawn_) std::cerr << '\n';
    }
    // A copy would have its own drawn_ and end the line twice.
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void operator()(long done, long total) {
        if (!shown_) return;
        // The carriage return writes over the previous state. As long as the count only grows, the
        // new text is never shorter and leaves no remains.
        std::cerr << '\r' << done << " von " << total << std::flush;
        drawn_ = true;
    }

private:
    bool shown_;
    bool drawn_ = false;
};

int Refuse(const std::string& what) {
    std::cerr << "velmaro: " << what << '\n';
    return kNothingChanged;
}

// The reason is a CP1252 text of the program and is converted; the caller's part must be UTF-8
// already.
int Refuse(const std::string& what, EngineStatus status) {
    return Refuse(what + ": " + Shown(FailureReason(status)));
}

// Ties the engine's run to a scope. It has to be declared before the collection that uses it:
// locals are destroyed in reverse order, so the collection goes first while the engine is still
// up. Callers check status before they open anything.
struct Engine {
    Engine() : status(DbInit()) {
        if (status == kDbOk && DbFindDictionary(kStampDictionaryId) == nullptr)
            DbRegisterDictionary(StampDictionary(), kStampDictionaryId);
    }
    ~Engine() { static_cast<void>(DbShutdown()); }
    EngineStatus status;
};

int ExportCsvFile(const std::string& data, const std::string& target, CsvForm form) {
    const Engine engine;
    if (engine.status != kDbOk) return Refuse("Die Datenbank startet nicht", engine.status);
    StampCollection collection;
    uint16_t handle = 0;
    const PairOpening opening = OpenExistingPair(data, IndexNameOf(data), true, &handle);
    if (opening.status != kDbOk) return Refuse(data + " kann nicht gelesen werden", opening.status);
    const EngineStatus taken = collection.Take(handle, data, true);
    if (taken != kDbOk) return Refuse(data + " kann nicht gelesen werden", taken);
    // The target is opened only once the collection is readable, so a wrong collection name never
    // gets as far as the target.
    ReplacingFile file(target);
    if (!file.Open())
        return Refuse(target + " kann nicht geschrieben werden; nichts wurde ver\xC3\xA4ndert.");
    CsvExportRun run;
    {
        // The inner block ends the progress line before a message follows. ProgressLine cannot be
        // copied, so the export receives it through std::ref.
        ProgressLine progress;
        run = ExportCsv(
            collection, form,
            [&file](std::string_view piece) {
                // The callback never stops the export; whether the file could be written
                // completely is asked once, at Commit.
                file.Write(piece);
                return true;
            },
            std::ref(progress));
    }
    // Leaving without Commit is what keeps the old target.
    if (run.failure != kDbOk)
        return Refuse("Der Export wurde nach " + std::to_string(run.written) + " von " +
                          std::to_string(run.held) + " Eintr\xC3\xA4gen abgebrochen; " + target +
                          " blieb, wie sie war",
                      run.failure);
    if (!file.Commit())
        return Refuse(target + " konnte nicht vollst\xC3\xA4ndig geschrieben werden; die alte Datei blieb.");
    std::cerr << Entries(run.written) << " nach " << target << " geschrieben.\n";
    return kDone;
}

// The collection the import goes into: an own stock list, made when it is
// missing, backed up before the first change when it exists.
int OpenImportTarget(const std::string& data, StampCollection& collection) {
    uint16_t handle = 0;
    // Asked before opening, because creating the pair makes the file and the question could no
    // longer tell a new collection from an old one.
    const bool exists = std::filesystem::exists(data);
    if (exists) {
        const PairOpening opening = OpenExistingPair(data, IndexNameOf(data), false, &handle);
        if (opening.status != kDbOk)
            return Refuse(data +
                              " kann nicht ge\xC3\xB6"
                              "ffnet werden",
                          opening.status);
    } else {
        EngineStatus closing = kDbOk;
        const EngineStatus created = OpenOrCreatePair(data, IndexNameOf(data), &handle, &closing);
        if (created != kDbOk) return Refuse(data + " kann nicht angelegt werden", created);
    }
    EngineStatus status = collection.Take(handle, data, false);
    // A new collection has no owner data to read yet; its list kind is set and written below.
    if (status == kDbOk && exists) status = collection.ReadOwner();
    if (status != kDbOk)
        return Refuse(data +
                          " kann nicht ge\xC3\xB6"
                          "ffnet werden",
                      status);
    // A new collection returns before the backup, as it holds nothing to save.
    if (!exists) {
        collection.Owner().list_kind = StoredForm(ListKind::kOwnStock);
        status = collection.WriteOwner();
        if (status != kDbOk) return Refuse(data + " kann nicht angelegt werden", status);
        return kDone;
    }
    // Checked before the backup, so a list of another kind is refused without leaving one behind.
    if (ListKindOf(collection.Owner().list_kind) != ListKind::kOwnStock)
        return Refuse(data + " ist keine eigene Bestandsliste; Listen nehmen keinen Import an.");
    const BackupOutcome backup =
        BackUpOpenCollection(handle, data, ProfileBackupSettings(), LocalBackupTime(std::time(nullptr)));
    if (backup.status != kDbOk)
        return Refuse("Die Sicherung von " + data + " ist fehlgeschlagen; nichts wurde ver\xC3\xA4ndert",
                      backup.status);
    return kDone;
}

// A rejection that concerns the whole line has an empty column and prints as "Zeile 12: " and the
// reason. The column must not be null, since its first character is read.
void TellRejections(const CsvImportPlan& plan) {
    for (const CsvRejection& rejection : plan.rejected) {
        std::cerr << "Zeile " << rejection.line;
        if (*rejection.column != '\0') std::cerr << ", " << rejection.column;
        std::cerr << ": " << Shown(CsvProblemText(rejection.problem)) << '\n';
    }
}

int ImportCsvFile(const std::string& source, const std::string& data, bool skip_invalid) {
    std::string bytes;
    if (!ReadWholeFile(source, bytes)) return Refuse(source + " kann nicht gelesen werden.");
    // The plan is made from the bytes alone and needs no engine.
    const CsvImportPlan plan = PlanCsvImport(bytes);
    if (plan.file_problem != CsvFileProblem::kNone)
        return Refuse(source + ": " + Shown(CsvFileProblemText(plan)));
    for (const std::string& column : plan.unknown_columns)
        std::cerr << "Die Spalte \"" << column
                  << "\" wird \xC3\xBC"
                     "bergangen.\n";
    // The faulty lines are listed even when they are skipped, so the user learns what was left
    // out.
    TellRejections(plan);
    // With three faulty lines and no --skip-invalid, the run ends in "3 Zeilen sind fehlerhaft";
    // with it, the entries in the plan are stored.
    if (!plan.rejected.empty() && !skip_invalid)
        return Refuse(Counted(static_cast<long>(plan.rejected.size()), "Zeile ist", "Zeilen sind") +
                      " fehlerhaft; nichts wurde \xC3\xBC"
                      "bernommen (--skip-invalid \xC3\xBC"
                      "bernimmt die "
                      "\xC3\xBC"
                      "brigen).");
    const Engine engine;
    if (engine.status != kDbOk) return Refuse("Die Datenbank startet nicht", engine.status);
    StampCollection collection;
    // OpenImportTarget has already told the reason, so only its code is passed on.
    if (const int opened = OpenImportTarget(data, collection); opened != kDone) return opened;
    CsvImportRun run;
    {
        ProgressLine progress;
        const long total = static_cast<long>(plan.entries.size());
        run = StoreCsvEntries(collection, plan.entries,
                              [&progress, total](long stored) { progress(stored, total); });
    }
    // Has to come before the check of failure, whose message says that nothing was taken over.
    // That would be untrue when entries could not be removed again.
    if (run.undo_failure != kDbOk)
        return Refuse(
            "Der Import wurde abgebrochen, und nicht alles schon \xC3\x9C"
            "bernommene lie\xC3\x9F sich "
            "wieder entfernen; die Sicherung h\xC3\xA4lt den alten Stand",
            run.undo_failure);
    if (run.failure != kDbOk)
        return Refuse(
            "Der Import wurde abgebrochen; nichts wurde \xC3\xBC"
            "bernommen",
            run.failure);
    // Closed by hand before success is reported, because a destructor could not pass on a failed
    // write.
    const EngineStatus closed = collection.Close();
    if (closed != kDbOk) return Refuse(data + " wurde nicht vollst\xC3\xA4ndig geschrieben", closed);
    std::cerr << run.stored << " Eintr\xC3\xA4ge aus " << source << " in " << data
              << " \xC3\xBC"
                 "bernommen.\n";
    return kDone;
}

}  // namespace

// Expects the arguments without the program's name. An empty result means that the first one is no
// CSV command, and the caller decides what to do; otherwise the value is the code of a finished
// run.
std::optional<int> RunCsvCommandLine(std::span<char* const> arguments) {
    if (arguments.empty()) return std::nullopt;
    const std::string_view command = arguments[0];
    if (command != "--export-csv" && command != "--import-csv") return std::nullopt;
    std::vector<std::string> names;
    bool international = false, skip_invalid = false;
    for (const char* argument : arguments.subspan(1)) {
        const std::string_view text = argument;
        // An option counts only with its own command. "--skip-invalid" on an export falls through
        // to the branch for a leading "-" and shows the usage. A file whose name starts with "-"
        // has to be given with a path, such as "./-a.csv".
        if (text == "--international" && command == "--export-csv") {
            international = true;
        } else if (text == "--skip-invalid" && command == "--import-csv") {
            skip_invalid = true;
        } else if (text.starts_with('-')) {
            std::cerr << kCsvUsage;
            return kWrongUsage;
        } else {
            names.emplace_back(text);
        }
    }
    // Options may stand before, between or after the names; only the order of the two names
    // matters. It is source first, target second, so the collection comes first in an export and
    // last in an import.
    if (names.size() != 2) {
        std::cerr << kCsvUsage;
        return kWrongUsage;
    }
    if (command == "--export-csv")
        return ExportCsvFile(names[0], names[1], international ? CsvForm::kInternational : CsvForm::kGerman);
    return ImportCsvFile(names[0], names[1], skip_invalid);
}
