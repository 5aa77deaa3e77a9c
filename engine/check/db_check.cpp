// The public check and repair calls, on top of the engine's integrity
// checks and its repair.
#include "engine/db_check.h"

#include "engine/check/integrity.h"
#include "engine/check/repair.h"

EngineStatus DbCheckPair(uint16_t handle, PairCheck* check) {
    if (check == nullptr) return kDbIllegalParameter;
    *check = PairCheck{};
    const EngineStatus status = SurveyDataFile(handle, check->survey);
    if (status != kDbOk) return status;
    check->recordsAccessible = CheckRecordAccess(handle, check->details, check->access);
    check->dataFileSound = CheckDataFile(handle, check->details);
    check->indexFileSound = CheckIndexFile(handle, check->details);
    check->keysMatchRecords = CheckPairKeys(handle, check->details);
    return kDbOk;
}

EngineStatus DbCompareDataHeader(const char* dataPath, const char* indexPath, uint16_t dictionaryId,
                                 unsigned* differing) {
    if (differing == nullptr) return kDbIllegalParameter;
    return CompareDataHeader(dataPath, indexPath, dictionaryId, *differing);
}

EngineStatus DbRepairPair(const char* dataPath, const char* indexPath, uint16_t dictionaryId,
                          RepairSummary* summary) {
    if (summary == nullptr) return kDbIllegalParameter;
    *summary = RepairSummary{};
    return RepairPair(dataPath, indexPath, *summary, dictionaryId);
}
