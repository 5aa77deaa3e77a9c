// What the benches of one program step share: the command line
// "[N] [--rounds K]" and a fresh scratch folder for their collections.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/db.h"
#include "stamps/stamp_dictionary.h"

// The bench's name, for its messages.
inline const char* g_bench_name = "bench";

// Ends the bench with exit code 2: a step that fails makes its figures worthless.
[[noreturn]] inline void Fail(const char* step, EngineStatus status) {
    std::fprintf(stderr, "%s: %s failed with status 0x%04X\n", g_bench_name, step, status);
    std::exit(2);
}

inline void Check(const char* step, EngineStatus status) {
    if (status != kDbOk) Fail(step, status);
}

struct BenchRun {
    uint32_t count = 1000000;  // entries
    int rounds = 3;
    std::filesystem::path folder;  // empty and new; the bench removes it at the end
    std::string data, index;       // the collection BENCH in it
};

// Reads the command line of the bench `name`, makes the folder
// velmaro-`name`-<process id> under the temporary directory and starts the
// engine with the stamp dictionary.
inline BenchRun StartBenchRun(int argc, char** argv, const char* name) {
    g_bench_name = name;
    BenchRun run;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            run.rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            run.count = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
        }
    }
    run.folder =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(run.folder);
    std::filesystem::create_directories(run.folder);
    run.data = (run.folder / "BENCH.ZBK").string();
    run.index = (run.folder / "BENCH.IDX").string();
    Check("DbInit", DbInit());
    if (DbRegisterDictionary(StampDictionary(), kStampDictionaryId) != 1) Fail("DbRegisterDictionary", 0);
    return run;
}
