// The backups taken before a pair is repaired.
#include <filesystem>
#include <system_error>

#include "engine/db_check.h"
#include "engine/host/host_errors.h"

namespace fs = std::filesystem;

namespace {

// Removes what a failed backup left; cleaning up must not replace the
// reason of the failure.
void RemoveAll(const std::vector<std::string>& names) {
    std::error_code ignored;
    for (const std::string& name : names) fs::remove(name, ignored);
}

}  // namespace

EngineStatus DbBackUpPair(const char* dataPath, const char* indexPath, std::vector<std::string>* made) {
    if (dataPath == nullptr || indexPath == nullptr || made == nullptr) return kDbIllegalParameter;
    made->clear();
    const std::string paths[] = {dataPath, indexPath};
    const unsigned number = DbFirstUnusedNumber({paths[0] + ".bak", paths[1] + ".bak"});
    for (const std::string& path : paths) {
        std::error_code error;
        if (!fs::exists(path, error)) continue;
        const std::string backup = DbNumberedName(path + ".bak", number), temporary = backup + "~";
        // The engine's copy tells a full disk from other failures, where the
        // host's own copy may call it an input/output error.
        const EngineStatus copied = DbCopyFile(path.c_str(), temporary.c_str());
        if (copied == kDbOk) fs::rename(temporary, backup, error);
        if (copied != kDbOk || error) {
            RemoveAll({temporary});
            RemoveAll(*made);
            made->clear();
            return copied != kDbOk ? copied : HostFailure(error.value());
        }
        made->push_back(backup);
    }
    return kDbOk;
}
