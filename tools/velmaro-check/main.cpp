// velmaro-check: checks a collection pair, and on request repairs it.
//   velmaro-check SAMMLUNG.ZBK           check only; nothing is written
//   velmaro-check --repair SAMMLUNG.ZBK  back up both files, then rebuild
// Exit status 0 when the collection is (now) consistent, else 1.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/db.h"
#include "engine/repair.h"
#include "tools/velmaro-check/collection_check.h"
#include "tools/velmaro-check/collection_names.h"

namespace fs = std::filesystem;

namespace {

constexpr int kConsistent = 0;
constexpr int kNotConsistent = 1;

int Usage() {
    std::cerr
        << "Aufruf: velmaro-check [--repair] SAMMLUNG.ZBK\n"
        << "  prüft die Sammlung; mit --repair wird sie nach einer Sicherung (.bak) wiederhergestellt.\n";
    return kNotConsistent;
}

bool BackUp(const std::string& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return true;
    fs::copy_file(path, path + ".bak", fs::copy_options::overwrite_existing, error);
    if (error) {
        std::cout << "Die Sicherung von " << path << " ist fehlgeschlagen: " << error.message() << ".\n"
                  << "Es wurde nichts verändert.\n";
        return false;
    }
    std::cout << "Gesichert: " << path << ".bak\n";
    return true;
}

void ExplainRepairFailure(EngineStatus status) {
    if (status == kSysFileInUse)
        std::cout << "Die Sammlung ist gerade geöffnet, in Velmaro oder einem anderen Programm.\n"
                  << "Bitte schließen Sie sie dort zuerst.\n";
    else if (status == kDbWrongFormat)
        std::cout << "Der Dateikopf der Datendatei ist zu stark beschädigt; die Sammlung lässt sich nicht "
                     "wiederherstellen.\n";
    else
        std::cout << "Die Wiederherstellung ist fehlgeschlagen (Fehler " << status << ").\n";
    std::cout << "Die Sicherungskopien (.bak) enthalten den Stand vor dem Versuch.\n";
}

int Repair(const std::string& dataPath, const std::string& indexPath) {
    CheckResult before = CheckCollection(dataPath, indexPath, std::cout);
    if (before == CheckResult::Consistent) {
        std::cout << "Es ist nichts zu reparieren.\n";
        return kConsistent;
    }
    if (before == CheckResult::InUse) return kNotConsistent;
    std::cout << "\n";
    if (!BackUp(dataPath) || !BackUp(indexPath)) return kNotConsistent;
    RepairSummary summary;
    EngineStatus status = RepairPair(dataPath.c_str(), indexPath.c_str(), summary);
    if (status != kDbOk) {
        ExplainRepairFailure(status);
        return kNotConsistent;
    }
    const SlotSurvey& s = summary.survey;
    std::cout << "Wiederhergestellt: " << RecordCountText(s.records.size()) << ", davon "
              << s.recordsBeyondEnd << " hinter dem alten Datenende; " << s.freeSlots.size()
              << " freie Plätze.\n";
    if (s.damagedSlots != 0) std::cout << s.damagedSlots << " unlesbare Plätze wurden freigegeben.\n";
    std::cout << "Der Index wurde aus den Datensätzen neu aufgebaut.\n\n";
    return CheckCollection(dataPath, indexPath, std::cout) == CheckResult::Consistent ? kConsistent
                                                                                      : kNotConsistent;
}

}  // namespace

int main(int argc, char** argv) {
    bool repair = false;
    std::string dataPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repair") == 0 && !repair)
            repair = true;
        else if (dataPath.empty() && argv[i][0] != '-')
            dataPath = argv[i];
        else
            return Usage();
    }
    if (dataPath.empty()) return Usage();
    if (DbInit() != kDbOk) {
        std::cout << "Die Dateiverwaltung kann nicht gestartet werden.\n";
        return kNotConsistent;
    }
    const std::string indexPath = IndexPathFor(dataPath);
    int result = repair ? Repair(dataPath, indexPath)
                        : (CheckCollection(dataPath, indexPath, std::cout) == CheckResult::Consistent
                               ? kConsistent
                               : kNotConsistent);
    DbShutdown();
    return result;
}
