/*
 * Checks a data file and its index without writing to them and prints the result in German.
 * CheckCollection first opens the data file alone, then both files together, so that a failed open
 * can be put down to the right file. The engine's check of the open pair fills a PairCheck, whose
 * parts are turned into sentences in one list of findings; an empty list means the collection is
 * consistent. The engine must be running and the stamp dictionary registered before the call,
 * which main sees to.
 */
#include "tools/velmaro-check/collection_check.h"

#include <vector>

#include "engine/db.h"
#include "engine/db_check.h"
#include "stamps/stamp_dictionary.h"

namespace {

constexpr uint16_t kReadOnlyOpen = kFileReadOnly | kOpenAcceptMarked | kOpenMustExist;

// Closes the pair when it goes out of scope.
class ReadOnlyPair {
public:
    // A null indexPath opens the data file alone. The request borrows the characters of both
    // strings and copies nothing, so the strings must stay alive and unchanged while the request
    // is in use.
    ReadOnlyPair(const std::string& dataPath, const std::string* indexPath) {
        request_.dataName = dataPath.c_str();
        request_.indexName = indexPath != nullptr ? indexPath->c_str() : nullptr;
        // The same bits serve as mask and as values, so no flag is named in the mask with its
        // value left at zero.
        request_.modeMask = request_.modeValues = kReadOnlyOpen;
        status_ = DbOpenPair(0, &request_, &handle_);
        // An open mark is a finding of the check, not a reason to stop.
        if (status_ == kDbCheckValueError && handle_ != 0) status_ = kDbOk;
    }
    // The handle decides here, not the status: zero means there is nothing to close, and a handle
    // that came with an error is still closed.
    ~ReadOnlyPair() {
        if (handle_ != 0) DbClose(handle_);
    }
    // A copy would hold the same handle and close it a second time.
    ReadOnlyPair(const ReadOnlyPair&) = delete;
    ReadOnlyPair& operator=(const ReadOnlyPair&) = delete;

    EngineStatus status() const { return status_; }
    uint16_t handle() const { return handle_; }
    // The constructor may have replaced the open mark's status by kDbOk, so the mark is read from
    // the status of the single files in the request. One marked file is enough.
    bool markedOpen() const {
        return request_.dataStatus == kDbCheckValueError || request_.indexStatus == kDbCheckValueError;
    }

private:
    // Kept as a member because the open leaves the status of the two files in it, which markedOpen
    // reads later.
    OpenRequest request_{};
    uint16_t handle_ = 0;
    EngineStatus status_ = kDbOk;
};

// Limits the technical lines only; the findings themselves are printed in full.
constexpr size_t kDetailLines = 20;

// Callers return Damaged right after this; InUse and Unreadable end without the hint.
void ShowRepairHint(const std::string& dataPath, std::ostream& out) {
    out << "Mit  velmaro-check --repair " << dataPath << "  lässt sich die Sammlung wiederherstellen;\n"
        << "vorher werden beide Dateien als .bak gesichert.\n";
}

// Why a file of the pair cannot be opened; `which` names it ("Datendatei").
CheckResult ExplainOpenFailure(EngineStatus status, const std::string& which, const std::string& path,
                               std::ostream& out) {
    // The returned value steers the caller: Damaged brings the repair hint, InUse ends the check
    // at once. For the index file CheckCollection keeps only InUse and turns the other results
    // into Damaged.
    switch (status) {
        case kSysFileInUse:
            out << "Die Sammlung ist gerade geöffnet, in Velmaro oder einem anderen Programm.\n"
                << "Bitte schließen Sie sie dort zuerst.\n";
            return CheckResult::InUse;
        case kDbNotFound:
            out << "Die " << which << " " << path << " gibt es nicht.\n";
            return CheckResult::Unreadable;
        case kSysShortTransfer:
        case kDbWrongFormat:
            out << "Die " << which << " " << path << " ist keine Velmaro-Sammlung,\n"
                << "oder ihr Dateikopf ist beschädigt.\n";
            return CheckResult::Damaged;
        case kDbRejected:
            out << "Die Sammlung ist mit einem Kennwort geschützt und kann nicht geprüft werden.\n";
            return CheckResult::Unreadable;
        default:
            out << "Die " << which << " " << path << " kann nicht gelesen werden (Fehler " << status
                << ").\n";
            return CheckResult::Unreadable;
    }
}

// After "von": "1 Datensatz", "2 Datensätzen".
std::string OfRecordsText(size_t count) {
    // German needs the dative plural here, with a final n that RecordCountText leaves out.
    return std::to_string(count) + (count == 1 ? " Datensatz" : " Datensätzen");
}

// What is wrong with the data file's header when its own entry table, the
// index and the stamp dictionary disagree about it; empty when nothing.
std::string HeaderFinding(const std::string& dataPath, const std::string& indexPath) {
    unsigned differing = 0;
    // Works from the paths and not from an open handle, so the question can also be asked when the
    // pair could not be opened.
    EngineStatus status =
        DbCompareDataHeader(dataPath.c_str(), indexPath.c_str(), kStampDictionaryId, &differing);
    // This status means that no source confirms the header; with kDbOk the number of differing
    // entries decides, so 1 gives "(1 Angabe)" and 3 gives "(3 Angaben)".
    if (status == kDbWrongFormat)
        return "Der Dateikopf der Datendatei passt weder zu ihrer Feldtabelle noch zum Index noch zum Aufbau "
               "einer Velmaro-Sammlung.";
    if (status != kDbOk)
        return "Der Dateikopf der Datendatei kann nicht gelesen werden (Fehler " + std::to_string(status) +
               ").";
    if (differing == 0) return "";
    return "Der Dateikopf der Datendatei widerspricht dem Index und dem Aufbau einer Velmaro-Sammlung (" +
           std::to_string(differing) + (differing == 1 ? " Angabe)." : " Angaben).");
}

}  // namespace

// Nominative form, for use as a subject or alone; zero takes the plural, "0 Datensätze".
std::string RecordCountText(size_t count) {
    return std::to_string(count) + (count == 1 ? " Datensatz" : " Datensätze");
}

CheckResult CheckCollection(const std::string& dataPath, const std::string& indexPath, std::ostream& out) {
    out << "Prüfe die Sammlung " << dataPath << " mit dem Index " << indexPath << ".\n";
    {
        // The inner block closes this handle before the pair is opened, so the data file is not
        // held open twice. A failure here concerns the data file alone.
        ReadOnlyPair data(dataPath, nullptr);
        if (data.status() != kDbOk) {
            CheckResult result = ExplainOpenFailure(data.status(), "Datendatei", dataPath, out);
            if (result == CheckResult::Damaged) ShowRepairHint(dataPath, out);
            return result;
        }
    }
    // The data file has just opened by itself, so a failure now points to the index or to the two
    // files not fitting together.
    ReadOnlyPair pair(dataPath, &indexPath);
    if (pair.status() != kDbOk) {
        // An index that does not fit the data file may be sound beside a damaged data file header.
        const std::string header = pair.status() == kSysFileInUse ? "" : HeaderFinding(dataPath, indexPath);
        if (!header.empty()) {
            out << "Die Sammlung ist beschädigt:\n- " << header << "\n";
            ShowRepairHint(dataPath, out);
            return CheckResult::Damaged;
        }
        // A missing index is Unreadable to ExplainOpenFailure but Damaged here, because a repair
        // rebuilds the index from the records.
        CheckResult result = ExplainOpenFailure(pair.status(), "Indexdatei", indexPath, out);
        if (result == CheckResult::InUse) return result;
        ShowRepairHint(dataPath, out);
        return CheckResult::Damaged;
    }

    PairCheck check;
    // A failing status means the check itself could not be carried out, so nothing in the result
    // is reported as a finding.
    EngineStatus status = DbCheckPair(pair.handle(), &check);
    if (status != kDbOk) {
        out << "Die Datendatei kann nicht gelesen werden (Fehler " << status << ").\n";
        return CheckResult::Unreadable;
    }
    const SlotSurvey& survey = check.survey;
    std::vector<std::string> findings;
    // The mark alone makes the collection count as damaged, even if all other checks pass.
    if (pair.markedOpen())
        findings.push_back(
            "Sie wurde nicht ordnungsgemäß geschlossen; vermutlich wurde das Programm unterbrochen.");
    if (survey.recordsBeyondEnd != 0)
        findings.push_back(RecordCountText(survey.recordsBeyondEnd) +
                           (survey.recordsBeyondEnd == 1 ? " steht" : " stehen") +
                           " hinter dem gespeicherten Datenende; der Dateikopf wurde zuletzt nicht mehr "
                           "geschrieben.");
    if (survey.damagedSlots != 0)
        findings.push_back(std::to_string(survey.damagedSlots) +
                           (survey.damagedSlots == 1 ? " Platz der Datendatei enthält"
                                                     : " Plätze der Datendatei enthalten") +
                           " keinen lesbaren Datensatz.");
    if (!survey.lockedRecords.empty())
        findings.push_back(RecordCountText(survey.lockedRecords.size()) +
                           (survey.lockedRecords.size() == 1
                                ? " ist seit einem Abbruch gesperrt und lässt"
                                : " sind seit einem Abbruch gesperrt und lassen") +
                           " sich weder ändern noch löschen.");
    // Asked here too, because a pair can open although entries of its header disagree with the
    // index or the dictionary.
    const std::string header = HeaderFinding(dataPath, indexPath);
    if (!header.empty()) findings.push_back(header);
    const RecordAccess& access = check.access;
    // Unreadable records and incomplete walks are reported separately, and both may appear. With
    // 50 records, 2 of them unreadable, the text is "2 von 50 Datensätzen lassen sich nicht
    // lesen"; a walk that reaches 48 gives "nur 48 von 50 Datensätzen".
    if (!check.recordsAccessible) {
        if (access.unreadable != 0)
            findings.push_back(std::to_string(access.unreadable) + " von " + OfRecordsText(access.records) +
                               (access.unreadable == 1 ? " lässt" : " lassen") +
                               " sich nicht lesen (Fehler " + std::to_string(access.firstFailure) + ").");
        for (const RecordAccess::Walk& walk : access.shortWalks)
            findings.push_back("Beim Blättern nach Feld " + std::to_string(walk.id) + " sind nur " +
                               std::to_string(walk.reached) + " von " + OfRecordsText(access.records) +
                               " erreichbar.");
    }
    if (!check.dataFileSound)
        findings.push_back(
            "Die Datendatei stimmt nicht mit ihrem Dateikopf überein "
            "(Zahl der Datensätze oder Kette der freien Plätze).");
    if (!check.indexFileSound) findings.push_back("Der Index ist beschädigt.");
    if (!check.keysMatchRecords) findings.push_back("Index und Datensätze passen nicht zusammen.");

    // Only the findings decide the result; details without a finding are neither printed nor
    // counted as damage.
    if (findings.empty()) {
        out << "Die Sammlung ist in Ordnung: " << RecordCountText(survey.records.size()) << ".\n";
        return CheckResult::Consistent;
    }
    out << "Die Sammlung ist beschädigt:\n";
    for (const std::string& finding : findings) out << "- " << finding << "\n";
    const IntegrityReport& details = check.details;
    if (!details.empty()) {
        out << "Technische Einzelheiten:\n";
        // With 25 details the first 20 are printed, followed by "... und 5 weitere"; with exactly
        // 20 that last line is left out.
        for (size_t i = 0; i < details.size() && i < kDetailLines; ++i) out << "  " << details[i] << "\n";
        if (details.size() > kDetailLines)
            out << "  ... und " << details.size() - kDetailLines << " weitere\n";
    }
    ShowRepairHint(dataPath, out);
    return CheckResult::Damaged;
}
