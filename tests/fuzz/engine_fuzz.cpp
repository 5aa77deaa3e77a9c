// libFuzzer target: opens a collection pair made from fuzzed bytes and walks
// it the ways the program and the check tool do.  Every call must answer
// with a status; the sanitizers catch reads outside a buffer, and libFuzzer's
// time-out an endless loop.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/check/integrity.h"
#include "engine/check/repair.h"
#include "engine/db.h"
#include "tests/fuzz/engine_pair_input.h"

namespace {

// Each input becomes two files at one scratch path. They are opened and exercised read-only first,
// then opened again for writing and changed, and last handed to the repair in the state the
// writing pass left them. Exercise carries one record buffer through the walks, the searches and
// the changes, so its length has to stay within what was allocated. An error status is an accepted
// answer to damaged bytes, but a repair that claims success and leaves a faulty pair aborts the
// process.
constexpr uint16_t kCatalogueKey = 261, kKennungKey = 262, kErhaltungKey = 263, kDataEntry = 259;
constexpr int kStepLimit = 200;

struct Paths {
    std::string data, index;
};

const Paths& ScratchPaths() {
    static const Paths paths = [] {
        char pattern[] = "/tmp/velmaro-enginefuzz-XXXXXX";
        std::string dir = mkdtemp(pattern);
        return Paths{dir + "/F.ZBK", dir + "/F.IDX"};
    }();
    return paths;
}

// Mode "wb" cuts the file to nothing first, so a shorter input keeps no tail of the one before. An
// empty vector skips the write and leaves an empty file.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The three checks add to one report, so a finding of any of them makes the result false.
bool CheckAll(uint16_t handle) {
    IntegrityReport report;
    CheckDataFile(handle, report);
    CheckIndexFile(handle, report);
    CheckPairKeys(handle, report);
    return report.empty();
}

// A repair that reports success must leave a pair that opens normally and
// passes every check.
void RepairAndVerify(const char* data, const char* index) {
    RepairSummary summary;
    if (RepairPair(data, index, summary) != kDbOk) return;
    OpenRequest request{};
    request.dataName = data;
    request.indexName = index;
    uint16_t handle = 0;
    if (DbOpenPair(0, &request, &handle) != kDbOk || !CheckAll(handle)) std::abort();
    DbClose(handle);
}

// Goes up to 200 steps forward and 50 back, then tries jumps of 3 and -7. The limits end the walk
// even where damaged links lead round in a circle.
void Walk(uint16_t handle, RecordBuffer& record, uint16_t id) {
    if (DbRewind(handle, id) != kDbOk) return;
    for (int i = 0; i < kStepLimit && DbStep(handle, id, &record, 1) == kDbOk; ++i) {
    }
    for (int i = 0; i < kStepLimit / 4 && DbStep(handle, id, &record, -1) == kDbOk; ++i) {
    }
    DbStep(handle, id, &record, 3);
    DbStep(handle, id, &record, -7);
}

void Find(uint16_t handle, uint16_t key, const void* bytes, uint16_t length, RecordBuffer& record) {
    uint8_t found[64] = {};
    RecordBuffer value{0, const_cast<void*>(bytes), length, 0, 0};
    RecordBuffer result{0, found, sizeof found, 0, 0};
    // A wildcard miss is followed up like a hit: the position in the result is used to read the
    // whole record into the shared buffer.
    EngineStatus status = DbFind(handle, key, &result, &value);
    if (status == kDbOk || status == kDbWildcardNotFound) {
        record.position = result.position;
        DbReadAt(handle, &record);
    }
}

void Change(uint16_t handle, RecordBuffer& record) {
    for (uint32_t number : {7u, 500u, 0u}) {
        std::memset(record.data, 0, record.length);
        std::memcpy(record.data, &number, sizeof number);
        if (record.length > 12) std::memcpy(static_cast<uint8_t*>(record.data) + 4, "FUZZ", 4);
        DbInsert(handle, &record);
    }
    if (DbRewind(handle, kCatalogueKey) == kDbOk && DbStep(handle, kCatalogueKey, &record, 2) == kDbOk) {
        // Changes the record's first byte, for example 0x07 to 0x52, so the update has to deal
        // with a changed number before the same record is deleted.
        static_cast<uint8_t*>(record.data)[0] ^= 0x55;
        DbUpdate(handle, &record, nullptr);
        DbDelete(handle, &record);
    }
    if (DbRewind(handle, kDataEntry) == kDbOk && DbStep(handle, kDataEntry, &record, 1) == kDbOk)
        DbDelete(handle, &record);
    uint8_t owner[256] = {};
    RecordBuffer info{0, owner, sizeof owner, 0, 0};
    // The write takes its length from what the read reported; above 256 it would run past the
    // owner array.
    if (DbReadInfo(handle, &info, 4) == kDbOk && info.length <= sizeof owner) DbWriteInfo(handle, &info, 4);
}

void Exercise(uint16_t handle, bool writable) {
    RecordBuffer record{};
    if (DbAllocBuffer(handle, 0, &record) != kDbOk) return;
    CheckAll(handle);
    for (uint16_t id : {kCatalogueKey, kKennungKey, kErhaltungKey, kDataEntry}) Walk(handle, record, id);
    const uint32_t numbers[] = {0, 1, 50, 0xFFFFFFFF};
    for (uint32_t number : numbers) Find(handle, kCatalogueKey, &number, sizeof number, record);
    Find(handle, kKennungKey, "A", 1, record);
    // The length is kept aside because Change clears record.length bytes, and a larger reported
    // length would overrun the buffer.
    const uint16_t length = record.length;
    record.position = kAllRecords;
    DbReadAt(handle, &record);  // reports the record length in place of the room
    record.length = length;
    if (writable) {
        Change(handle, record);
        CheckAll(handle);
    }
    DbFreeBuffer(&record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool started = DbInit() == kDbOk;
    if (!started) return 0;
    const Paths& paths = ScratchPaths();
    // A length prefix larger than the input is cut down: 10 bytes claiming 200 give 6 data bytes
    // and an empty index.
    const enginefuzz::PairBytes pair = enginefuzz::Unpack(bytes, size);
    WriteFile(paths.data, pair.data);
    WriteFile(paths.index, pair.index);

    OpenRequest request{};
    request.dataName = paths.data.c_str();
    request.indexName = paths.index.c_str();
    request.modeMask = request.modeValues = kOpenMustExist | kOpenAcceptMarked | kFileReadOnly;
    uint16_t handle = 0;
    EngineStatus status = DbOpenPair(0, &request, &handle);
    // An open can report a check value error and still hand out a handle, which is then exercised
    // and closed too.
    if (handle != 0 && (status == kDbOk || status == kDbCheckValueError)) {
        Exercise(handle, false);
        DbClose(handle);
    }
    request.modeMask = request.modeValues = kOpenMustExist | kOpenAcceptMarked;
    status = DbOpenPair(0, &request, &handle);
    if (handle != 0 && (status == kDbOk || status == kDbCheckValueError)) {
        Exercise(handle, true);
        DbClose(handle);
    }
    RepairAndVerify(paths.data.c_str(), paths.index.c_str());
    return 0;
}
