// Writes the seed inputs of the engine fuzzer: small collection pairs of the
// program's dictionary, each packed as engine_pair_input.h describes.
//   make_engine_seeds DIRECTORY
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/db.h"
#include "stamps/stamp_dictionary.h"
#include "tests/fuzz/engine_pair_input.h"

namespace {

// Builds each seed by running the engine on one scratch pair that is deleted and made anew, then
// packs the bytes of both files into one output file. main starts the engine and registers the
// dictionary before the first seed, and shuts the engine down before it removes the scratch files.
// The seeds differ in record count, in the share of deleted records and in whether the pair was
// closed before it was read.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Seed {
    const char* name;
    int records;
    int deleteEvery;  // 0 = none
    bool close;       // false: copied while open, as after a crash
};

bool MakeSeed(const std::string& work, const std::string& out, const Seed& seed) {
    const std::string data = work + "/S.ZBK", index = work + "/S.IDX";
    // Without removing the earlier pair, the open would find the records of the seed before.
    unlink(data.c_str());
    unlink(index.c_str());
    OpenRequest request{};
    request.dataName = data.c_str();
    request.indexName = index.c_str();
    uint16_t handle = 0;
    if (DbOpenPair(kStampDictionaryId, &request, &handle) != kDbOk) return false;
    RecordBuffer record{};
    DbAllocBuffer(handle, 0, &record);
    std::vector<uint32_t> positions;
    for (int i = 1; i <= seed.records; ++i) {
        std::memset(record.data, 0, record.length);
        // 37 and 101 share no factor, so up to 100 records get distinct numbers in mixed order:
        // 37, 74, 10, 47. The texts repeat instead, with seven values of kennung and nine of
        // erhaltung.
        uint32_t number = static_cast<uint32_t>(i * 37 % 101);
        char kennung[9], erhaltung[2] = {static_cast<char>('0' + i % 9), 0};
        std::snprintf(kennung, sizeof kennung, "K%d", i % 7);
        RecordBuffer value{0, &number, 4, 0, 0};
        DbPutField(handle, field::kKatalognummer, &record, &value);
        value = RecordBuffer{0, kennung, 0, 0, 0};
        DbPutField(handle, field::kKennung, &record, &value);
        value = RecordBuffer{0, erhaltung, 0, 0, 0};
        DbPutField(handle, field::kErhaltung, &record, &value);
        if (DbInsert(handle, &record) != kDbOk) return false;
        positions.push_back(record.position);
    }
    // The test for 0 comes first, as a step of 0 would never end. With 80 records and a step of 6,
    // the indexes 0, 6 up to 78 are deleted, 14 in all.
    for (size_t i = 0; seed.deleteEvery != 0 && i < positions.size(); i += seed.deleteEvery) {
        RecordBuffer doomed{0, nullptr, 0, 0, positions[i]};  // keys are read from the file
        if (DbDelete(handle, &doomed) != kDbOk) return false;
    }
    char owner[214] = "0Briefmarken";
    RecordBuffer info{0, owner, sizeof owner, 0, 0};
    DbWriteInfo(handle, &info, 4);
    DbFreeBuffer(&record);
    enginefuzz::PairBytes pair;
    // A pair left open is read before its close, so the seed holds only what had reached the files
    // by then.
    if (seed.close) DbClose(handle);
    pair.data = ReadFile(data);
    pair.index = ReadFile(index);
    if (!seed.close) DbClose(handle);
    const std::vector<uint8_t> packed = enginefuzz::Pack(pair);
    std::ofstream(out + "/" + seed.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_engine_seeds DIRECTORY\n");
        return 2;
    }
    char pattern[] = "/tmp/velmaro-seeds-XXXXXX";
    const std::string work = mkdtemp(pattern);
    if (DbInit() != kDbOk || DbRegisterDictionary(StampDictionary(), kStampDictionaryId) != 1) return 1;
    const Seed seeds[] = {
        {"empty", 0, 0, true},
        {"five", 5, 0, true},
        {"eighty-with-free-slots", 80, 6, true},
        {"thirty-left-open", 30, 4, false},
    };
    int failures = 0;
    // A failed seed is counted and the others are still tried; one failure is enough for exit code
    // 1.
    for (const Seed& seed : seeds) failures += MakeSeed(work, argv[1], seed) ? 0 : 1;
    DbShutdown();
    unlink((work + "/S.ZBK").c_str());
    unlink((work + "/S.IDX").c_str());
    // rmdir removes only an empty directory, so both files have to go first.
    rmdir(work.c_str());
    return failures == 0 ? 0 : 1;
}
