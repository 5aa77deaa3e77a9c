/*
 * Turns a collection that cannot be opened into a question and, on Yes, into a backup followed by
 * a repair of its data and index files. OfferRepair runs the steps in that order and leaves at the
 * first one that fails, showing a box each time. The helpers only choose the wording of the
 * question, the failure and the result.
 */
#include "collections/pair_repair.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/db_check.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "stamps/stamp_dictionary.h"
#include "ui/message_boxes.h"
#include "ui/texts.h"

namespace {

// The repair keeps backups of both files, so Ja is the safe default.
bool Ask(PairTrouble trouble, const char* data_name, const char* index_name) {
    constexpr BoxDefault kRepair = BoxDefault::kFirst;
    switch (trouble) {
        case PairTrouble::kIndexMissing:
            return AskQuestion(FormatText(texts::kIndexMissingQuestion, data_name, index_name),
                               texts::kCaptionWarning, kRepair);
        case PairTrouble::kIndexForeign:
            // The index name comes first here, unlike in the question above, because the arguments
            // must follow the order of the text's placeholders.
            return AskQuestion(FormatText(texts::kIndexForeignQuestion, index_name, data_name),
                               texts::kCaptionWarning, kRepair);
        case PairTrouble::kNotClosed:
            return AskQuestion(FormatText(texts::kNotClosedQuestion, data_name), texts::kCaptionWarning,
                               kRepair);
        // No trouble asks nothing and ends as false, which OfferRepair handles like a No.
        case PairTrouble::kNone:
            break;
    }
    return false;
}

// A wrong format gets wording of its own for the repair; other statuses use the general reason
// text.
std::string ReasonOf(EngineStatus status) {
    return status == kDbWrongFormat ? texts::kRepairHeaderDamaged : FailureReason(status);
}

void TellRepaired(WindowHandle owner, const char* data_name, const RepairSummary& summary,
                  const std::string& backup) {
    // The counts pass through printf-style varargs, where the argument type must match the text's
    // conversion, hence the fixed type instead of size_t. For() picks the wording by the count.
    const auto kept = static_cast<unsigned long>(summary.survey.records.size());
    std::string text =
        FormatText(texts::kRepaired.For(static_cast<long>(kept)), data_name, kept, backup.c_str());
    // The side file is mentioned only when records were set aside; otherwise its name would point
    // the user to nothing.
    if (!summary.setAside.empty()) {
        const auto set_aside = static_cast<unsigned long>(summary.setAside.size());
        text += FormatText(texts::kRepairSetAside.For(static_cast<long>(set_aside)), set_aside,
                           summary.sideFile.c_str());
    }
    ShowInformationBox(owner, text, texts::kCaptionInformationFile);
}

}  // namespace

bool OfferRepair(WindowHandle owner, PairTrouble trouble, const char* data_name, const char* index_name) {
    if (!Ask(trouble, data_name, index_name)) {
        ShowErrorBox(owner, FormatText(texts::kNotOpened, data_name), texts::kCaptionNotice);
        return false;
    }
    // The engine works on disk names, while the boxes go on showing the CP1252 names passed in.
    const std::string data = DiskName(data_name), index = DiskName(index_name);
    std::vector<std::string> backups;
    // Must come before the repair: a failed backup returns here, with DbRepairPair not yet called.
    const EngineStatus backed_up = DbBackUpPair(data.c_str(), index.c_str(), &backups);
    if (backed_up != kDbOk) {
        ShowErrorBox(owner, FormatText(texts::kBackUpFailed, data_name) + ReasonOf(backed_up),
                     texts::kCaptionEngineError);
        return false;
    }
    RepairSummary summary;
    const EngineStatus repaired = DbRepairPair(data.c_str(), index.c_str(), kStampDictionaryId, &summary);
    if (repaired != kDbOk) {
        ShowErrorBox(owner, FormatText(texts::kRepairFailed, data_name) + ReasonOf(repaired),
                     texts::kCaptionEngineError);
        return false;
    }
    std::string backup;
    // Only the first backup path is shown, converted back to the form the program displays; an
    // empty list leaves the name empty.
    if (!backups.empty()) ProgramNameOf(backups.front(), backup);
    TellRepaired(owner, data_name, summary, backup);
    return true;
}
