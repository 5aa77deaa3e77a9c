// velmaro-check: checks a collection pair, and on request repairs it.
//   velmaro-check SAMMLUNG.ZBK           check only; nothing is written
//   velmaro-check --repair SAMMLUNG.ZBK  back up both files (.bak, .bak2, ...), then rebuild
//   velmaro-check --help                 what it does, on standard output
// Exit status 0 when the collection is (now) consistent or help was asked
// for, else 1.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/codepages.h"
#include "engine/db.h"
#include "engine/db_check.h"
#include "stamps/stamp_dictionary.h"
#include "tools/velmaro-check/collection_check.h"
#include "tools/velmaro-check/collection_names.h"
#include "ui/host_failure_texts.h"

namespace {

// Wrong arguments and a failed start also end with kNotConsistent, so status 1 alone does not
// prove damage.
constexpr int kConsistent = 0;
constexpr int kNotConsistent = 1;

// Shared by Usage, which sends it to standard error, and Help, which sends it to standard output.
constexpr char kUsage[] =
    "Aufruf: velmaro-check [--repair] SAMMLUNG.ZBK\n"
    "  prüft die Sammlung; mit --repair wird sie nach einer Sicherung (.bak) wiederhergestellt.\n";

// Printed straight after kUsage, so the leading line break makes the blank line between the two.
constexpr char kHelp[] =
    "\n"
    "Prüfen: velmaro-check SAMMLUNG.ZBK liest die Datendatei und die Indexdatei SAMMLUNG.IDX\n"
    "daneben, verändert nichts und sagt, was es gefunden hat: den Aufbau beider Dateien, den\n"
    "Dateikopf, die Schlüssel und jeden Eintrag, so wie Velmaro ihn liest. Eine Sammlung, die\n"
    "Velmaro gerade geöffnet hat, wird als benutzt gemeldet. Ergebnis 0, wenn alles in Ordnung\n"
    "ist, sonst 1.\n"
    "\n"
    "Reparieren: velmaro-check --repair SAMMLUNG.ZBK kopiert zuerst beide Dateien nach\n"
    "SAMMLUNG.ZBK.bak und SAMMLUNG.IDX.bak, bei einer späteren Reparatur unter der nächsten\n"
    "freien Nummer (.bak2, .bak3, ...); keine dieser Sicherungen wird je überschrieben oder\n"
    "entfernt, sie bleiben, bis Sie sie selbst löschen. Dann baut es den Dateikopf aus den\n"
    "Einträgen und den Index neu auf; die Listendaten bleiben. Einträge, die sich nicht\n"
    "aufnehmen lassen, stehen danach in SAMMLUNG.ZBK.rest. Eine Reparatur, die scheitert oder\n"
    "Einträge verlöre, lässt beide Dateien unverändert.\n"
    "\n"
    "Velmaro selbst sichert jede Sammlung beim Öffnen im Ordner Sicherungen neben ihr\n"
    "(SAMMLUNG_Datum_Uhrzeit.ZBK und .IDX) und behält die letzten fünf, oder so viele, wie\n"
    "Anzahl im Abschnitt [Sicherung] der Einstellungen sagt; jede prüft velmaro-check wie\n"
    "eine Sammlung.\n";

int Usage() {
    std::cerr << kUsage;
    return kNotConsistent;
}

int Help() {
    std::cout << kUsage << kHelp;
    return kConsistent;
}

// The program's own words for a failure of the host (its texts are in the
// Windows character set), or the status's number.
std::string FailureReason(EngineStatus status) {
    // Both forms are whole sentences to the callers, which add just a line break; the number
    // therefore brings its own full stop.
    if (std::optional<std::string> text = HostFailureText(status)) return codepage::Cp1252ToUtf8(*text);
    return "Fehler " + std::to_string(status) + ".";
}

// Backs both files up (.bak, .bak2, ...) before anything is changed.
bool BackUp(const std::string& dataPath, const std::string& indexPath) {
    // Filled with the names of the copies, which are shown only when the whole backup succeeded.
    std::vector<std::string> made;
    if (const EngineStatus status = DbBackUpPair(dataPath.c_str(), indexPath.c_str(), &made);
        status != kDbOk) {
        std::cout << "Die Sicherung der Sammlung ist fehlgeschlagen: " << FailureReason(status) << "\n"
                  << "Es wurde nichts verändert.\n";
        return false;
    }
    for (const std::string& backup : made) std::cout << "Gesichert: " << backup << "\n";
    return true;
}

// Called only when DbRepairPair did not return kDbOk. Lost records are tested before the status,
// as they name the reason more exactly than any status could.
void ExplainRepairFailure(EngineStatus status, const RepairSummary& summary) {
    const size_t lost = summary.lostRecords.size();
    if (lost != 0)
        std::cout << "Die Wiederherstellung hätte " << RecordCountText(lost)
                  << (lost == 1 ? " verloren, der sich jetzt lesen lässt;\n"
                                : " verloren, die sich jetzt lesen lassen;\n")
                  << "sie wurde deshalb nicht ausgeführt.\n";
    else if (status == kSysFileInUse)
        std::cout << "Die Sammlung ist gerade geöffnet, in Velmaro oder einem anderen Programm.\n"
                  << "Bitte schließen Sie sie dort zuerst.\n";
    else if (status == kDbWrongFormat)
        std::cout << "Der Dateikopf der Datendatei ist zu stark beschädigt oder widerspricht dem Index;\n"
                  << "die Sammlung lässt sich nicht sicher wiederherstellen.\n";
    else
        std::cout << "Die Wiederherstellung ist fehlgeschlagen: " << FailureReason(status) << "\n";
    // Follows whichever reason was printed, and so relies on DbRepairPair leaving both files as
    // they were whenever it fails.
    std::cout << "Die Sammlung wurde nicht verändert.\n";
}

// Reads what the successful repair left in the summary; apart from the totals and the closing
// line, a sentence appears only if its count is not zero.
void ReportRepair(const RepairSummary& summary) {
    const SlotSurvey& s = summary.survey;
    if (summary.headerFieldsCorrected != 0)
        std::cout << "Im Dateikopf der Datendatei wurden " << summary.headerFieldsCorrected
                  << " Angaben nach dem Aufbau einer Velmaro-Sammlung berichtigt.\n";
    // The records behind the old end are part of the total, not added to it: 120 records with 3 of
    // them behind it read "120 Datensätze, davon 3".
    std::cout << "Wiederhergestellt: " << RecordCountText(s.records.size()) << ", davon "
              << s.recordsBeyondEnd << " hinter dem alten Datenende; " << s.freeSlots.size()
              << " freie Plätze.\n";
    if (s.damagedSlots != 0) std::cout << s.damagedSlots << " unlesbare Plätze wurden freigegeben.\n";
    if (!s.lockedRecords.empty())
        std::cout << "Die Sperre von " << RecordCountText(s.lockedRecords.size()) << " wurde aufgehoben.\n";
    // The side file is named only when records were set aside.
    if (!summary.setAside.empty())
        std::cout << RecordCountText(summary.setAside.size())
                  << (summary.setAside.size() == 1 ? " ließ" : " ließen")
                  << " sich nicht lesen oder nicht in den Index aufnehmen und "
                  << (summary.setAside.size() == 1 ? "steht" : "stehen") << " jetzt in der Datei "
                  << summary.sideFile << ".\n";
    // The second line break separates this report from the check that Repair runs next.
    std::cout << "Der Index wurde aus den Datensätzen neu aufgebaut.\n\n";
}

// Goes from check to backup to repair to a second check. Damaged and Unreadable both lead on to
// the backup and the repair, so a data file that the check could not read is still tried.
int Repair(const std::string& dataPath, const std::string& indexPath) {
    CheckResult before = CheckCollection(dataPath, indexPath, std::cout);
    if (before == CheckResult::Consistent) {
        std::cout << "Es ist nichts zu reparieren.\n";
        return kConsistent;
    }
    // CheckCollection has already told the user to close the collection; stopping here means no
    // backup is made of files in use.
    if (before == CheckResult::InUse) return kNotConsistent;
    std::cout << "\n";
    // The repair changes the files in place, so it must not start unless both copies exist.
    if (!BackUp(dataPath, indexPath)) return kNotConsistent;
    RepairSummary summary;
    // The dictionary named by this id was registered in main, which has to happen before any
    // repair.
    EngineStatus status = DbRepairPair(dataPath.c_str(), indexPath.c_str(), kStampDictionaryId, &summary);
    if (status != kDbOk) {
        ExplainRepairFailure(status, summary);
        return kNotConsistent;
    }
    ReportRepair(summary);
    // The exit status comes from a fresh check of the repaired files and not from the repair's own
    // success, so a remaining finding still gives 1.
    return CheckCollection(dataPath, indexPath, std::cout) == CheckResult::Consistent ? kConsistent
                                                                                      : kNotConsistent;
}

}  // namespace

int main(int argc, char** argv) {
    bool repair = false;
    std::string dataPath;
    // Recognised only as the sole argument; beside others it falls through to the usage text
    // because of its leading dash.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Help();
    // The option may stand before or after the path. A second --repair, a second path or an
    // unknown option ends in the usage text. An empty argument passes as a path but leaves
    // dataPath empty, which the test after the loop catches.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repair") == 0 && !repair)
            repair = true;
        else if (dataPath.empty() && argv[i][0] != '-')
            dataPath = argv[i];
        else
            return Usage();
    }
    if (dataPath.empty()) return Usage();
    // The engine is started first, and the dictionary is registered only if that succeeded. Both
    // must precede the header comparison and the repair, which refer to the dictionary by its id.
    if (DbInit() != kDbOk || DbRegisterDictionary(StampDictionary(), kStampDictionaryId) != 1) {
        std::cout << "Die Dateiverwaltung kann nicht gestartet werden.\n";
        return kNotConsistent;
    }
    // The user names only the data file; the check, the backup and the repair all work with this
    // one derived index path.
    const std::string indexPath = IndexPathFor(dataPath);
    int result = repair ? Repair(dataPath, indexPath)
                        : (CheckCollection(dataPath, indexPath, std::cout) == CheckResult::Consistent
                               ? kConsistent
                               : kNotConsistent);
    // The handles opened by the checks are closed by now, as their ReadOnlyPair objects ended with
    // CheckCollection. The result is kept in a variable so that the engine is shut down before
    // main returns.
    DbShutdown();
    return result;
}
