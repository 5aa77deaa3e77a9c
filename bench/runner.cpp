// engine-bench N [--buffers B] [--stores LIST] [--rounds K] [--dir PATH]
//
// Runs the same workload on our engine and on SQLite, Berkeley DB and LMDB,
// one store after the other, each in a fresh directory, and prints the
// comparison.  --buffers B adds a run of our engine with B cache buffers
// beside the default one; --stores runs only the named stores (a
// comma-separated list of velmaro, sqlite, bdb, lmdb), e.g. for profiling;
// --rounds K runs all stores K times in turn and keeps each phase's least
// time, so that a slow spell of a shared machine does not fall on one store
// alone.  Progress goes to standard error.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/report.h"
#include "bench/store.h"
#include "engine/db.h"

namespace bench {

void Fail(const std::string& store, const std::string& what, long code) {
    std::fprintf(stderr, "%s: %s failed (%ld)\n", store.c_str(), what.c_str(), code);
    std::exit(2);
}

namespace {

struct Options {
    uint32_t n = 0;
    uint16_t buffers = 0;  // 0: no extra run
    unsigned rounds = 1;
    std::string stores = "velmaro,sqlite,bdb,lmdb";
    std::string directory;
    bool madeDirectory = false;  // a temporary one, removed at the end
};

[[noreturn]] void Usage() {
    std::fprintf(
        stderr,
        "usage: engine-bench N [--buffers 10..65535] [--stores velmaro,sqlite,bdb,lmdb] [--rounds 1..20] "
        "[--dir PATH]\n");
    std::exit(2);
}

unsigned long Number(const char* text, unsigned long low, unsigned long high) {
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < low || value > high) Usage();
    return value;
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--buffers" && i + 1 < argc)
            options.buffers = static_cast<uint16_t>(Number(argv[++i], 10, 65535));
        else if (arg == "--dir" && i + 1 < argc)
            options.directory = argv[++i];
        else if (arg == "--stores" && i + 1 < argc)
            options.stores = argv[++i];
        else if (arg == "--rounds" && i + 1 < argc)
            options.rounds = static_cast<unsigned>(Number(argv[++i], 1, 20));
        else if (options.n == 0)
            options.n = static_cast<uint32_t>(Number(argv[i], 1, 10000000));
        else
            Usage();
    }
    if (options.n == 0) Usage();
    for (size_t from = 0; from <= options.stores.size();) {
        size_t to = std::min(options.stores.find(',', from), options.stores.size());
        std::string name = options.stores.substr(from, to - from);
        if (name != "velmaro" && name != "sqlite" && name != "bdb" && name != "lmdb") Usage();
        from = to + 1;
    }
    if (options.directory.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Fail("engine-bench", "mkdtemp", errno);
        options.directory = pattern;
        options.madeDirectory = true;
    }
    return options;
}

double SystemSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec * 1e-6;
}

double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Times one phase and notes whether its result was the expected one.
class PhaseClock {
public:
    PhaseClock(StoreResult& result, size_t phase) : result_(result), phase_(phase) {}
    template <typename Work>
    void Run(Work work) {
        auto start = std::chrono::steady_clock::now();
        double systemStart = SystemSeconds();
        double cpuStart = CpuSeconds();
        bool correct = work();
        result_.cpuSeconds[phase_] = CpuSeconds() - cpuStart;
        const double systemSeconds = SystemSeconds() - systemStart;
        result_.wallSeconds[phase_] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result_.correct[phase_] = correct;
        std::fprintf(stderr, "  %s phase %zu: %.6f s cpu (%.6f s system), %.6f s wall%s\n",
                     result_.store.c_str(), phase_ + 1, result_.cpuSeconds[phase_], systemSeconds,
                     result_.wallSeconds[phase_], correct ? "" : " (wrong result)");
    }

private:
    StoreResult& result_;
    size_t phase_;
};

StoreResult RunStore(Store& store, bool ours, const Workload& w, const std::string& parent) {
    StoreResult result;
    result.store = store.Name();
    result.ours = ours;
    std::string folder = result.store;
    std::replace(folder.begin(), folder.end(), '/', '-');
    std::string directory = parent + "/" + folder;
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    store.Create(directory);

    PhaseClock(result, 0).Run([&] {
        store.Insert(w.bulk, FirstSequence(w, false));
        return true;
    });
    PhaseClock(result, 1).Run([&] {
        store.Insert(w.random, FirstSequence(w, true));
        return true;
    });
    PhaseClock(result, 2).Run([&] { return store.Scan() == w.scan; });
    PhaseClock(result, 3).Run([&] { return store.Find(w.findValues) == w.found; });
    PhaseClock(result, 4).Run([&] { return store.ReadRanks(w.ranks) == w.ranked; });
    PhaseClock(result, 5).Run([&] { return store.Count() == w.count; });
    PhaseClock(result, 6).Run([&] { return store.DeleteEverySecond() == w.deleted; });
    PhaseClock(result, 7).Run([&] {
        store.Reopen();
        return store.Scan() == w.remaining;
    });
    store.Close();
    for (const std::string& file : store.Files()) {
        struct stat st;
        if (::stat(file.c_str(), &st) == 0) result.fileBytes += static_cast<uint64_t>(st.st_size);
    }
    std::filesystem::remove_all(directory);
    return result;
}

// Keeps the least time of each phase; a phase is correct only when it was
// correct in every round.
void KeepBest(StoreResult& best, const StoreResult& round) {
    for (size_t phase = 0; phase < kPhaseCount; ++phase) {
        best.cpuSeconds[phase] = std::min(best.cpuSeconds[phase], round.cpuSeconds[phase]);
        best.wallSeconds[phase] = std::min(best.wallSeconds[phase], round.wallSeconds[phase]);
        best.correct[phase] = best.correct[phase] && round.correct[phase];
    }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    Options options = Parse(argc, argv);
    std::fprintf(stderr, "making the workload for N = %u in %s\n", options.n, options.directory.c_str());
    Workload w = MakeWorkload(options.n);

    // Room for the records and three indexes, generously.
    const size_t lmdbMapSize = std::max<size_t>(size_t{1} << 30, size_t{4096} * options.n);
    auto chosen = [&](const std::string& name) {
        return ("," + options.stores + ",").find("," + name + ",") != std::string::npos;
    };
    using MakeStore = std::function<std::unique_ptr<Store>()>;
    std::vector<MakeStore> makers;
    if (chosen("velmaro")) {
        makers.push_back([] { return MakeVelmaroStore(EngineSettings{}.bufferCount); });
        if (options.buffers != 0 && options.buffers != EngineSettings{}.bufferCount)
            makers.push_back([&] { return MakeVelmaroStore(options.buffers); });
    }
    const size_t oursCount = makers.size();
    if (chosen("sqlite")) makers.push_back(MakeSqliteStore);
    if (chosen("bdb")) makers.push_back(MakeBerkeleyStore);
    if (chosen("lmdb")) makers.push_back([&] { return MakeLmdbStore(lmdbMapSize); });

    std::vector<StoreResult> results;
    for (unsigned round = 1; round <= options.rounds; ++round) {
        for (size_t i = 0; i < makers.size(); ++i) {
            std::unique_ptr<Store> store = makers[i]();
            std::fprintf(stderr, "%s (round %u)\n", store->Name().c_str(), round);
            StoreResult result = RunStore(*store, i < oursCount, w, options.directory);
            if (round == 1)
                results.push_back(result);
            else
                KeepBest(results[i], result);
        }
    }
    if (options.madeDirectory) std::filesystem::remove(options.directory);
    return PrintReport(w, results) ? 0 : 1;
}
