#include "engine/check/file_copy.h"

#include "engine/host/sysfile.h"

namespace {

// Removes what a failed copy left; cleaning up must not replace the
// reason of the failure.
void RemoveAll(const std::vector<std::string>& names) {
    for (const std::string& name : names) static_cast<void>(SysFileDelete(name.c_str()));
}

}  // namespace

EngineStatus CopyToNewFile(uint16_t from, const std::string& to, const CopyFinish& finish) {
    uint32_t size = 0;
    EngineStatus status = SysFileSeek(from, kSeekEnd, 0, &size);
    if (status != kDbOk) return status;
    std::vector<char> name(to.begin(), to.end());
    name.push_back('\0');
    uint16_t target = 0;
    if ((status = SysFileCreate(name.data(), 0, 0, &target)) != kDbOk) return status;
    status = SysFileCopy(from, target, size);
    if (status == kDbOk && finish) status = finish(target);
    const EngineStatus closed = SysFileClose(target);
    return status != kDbOk ? status : closed;
}

EngineStatus Rename(const std::string& from, const std::string& to) {
    return SysFileRename(from.c_str(), to.c_str());
}

std::string TemporaryNameOf(const std::string& target) { return target + "~"; }

EngineStatus MakeAllOrNone(const std::vector<FileCopy>& copies) {
    std::vector<std::string> temporaries, made;
    EngineStatus status = kDbOk;
    for (const FileCopy& copy : copies) {
        temporaries.push_back(TemporaryNameOf(copy.target));
        if ((status = copy.write(temporaries.back())) != kDbOk) break;
    }
    for (size_t i = 0; status == kDbOk && i < copies.size(); ++i) {
        if ((status = Rename(temporaries[i], copies[i].target)) == kDbOk) made.push_back(copies[i].target);
    }
    if (status != kDbOk) {
        RemoveAll(temporaries);
        RemoveAll(made);
    }
    return status;
}
