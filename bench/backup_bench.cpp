// backup-bench: the backup Velmaro makes when it opens a changed collection,
// against `cp` of the same two files. The backup is a copy of both files
// and nothing more, so its time is held against cp's: the target is at
// most 1.2 times cp.
//
//   backup-bench [N] [--rounds K]
//
// Makes a collection of N entries (default 1000000) in a fresh temporary
// folder, then runs K rounds (default 3) of: the backup on opening (the
// backup folder emptied first, so that one is made), the opening of the
// unchanged collection that follows (no backup: only the sizes and times
// are compared), and cp of both files. Reports the least time of each and
// the ratio of the backup to cp. Exit code 1 when the target is not met.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_run.h"
#include "engine/db.h"
#include "stamps/collection_backups.h"
#include "stamps/stamp_dictionary.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTargetRatio = 1.2;

uint16_t OpenPair(const std::string& data, const std::string& index) {
    OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
    uint16_t handle = 0;
    Check("DbOpenPair", DbOpenPair(kStampDictionaryId, &request, &handle));
    return handle;
}

// Ascending catalogue numbers with a Kennung and an Erhaltung, as
// automatic numbering stores them.
void Fill(const std::string& data, const std::string& index, uint32_t count) {
    const uint16_t handle = OpenPair(data, index);
    uint8_t bytes[kStampRecordLength] = {};
    for (uint32_t number = 1; number <= count; ++number) {
        std::memcpy(bytes, &number, sizeof number);
        std::memcpy(bytes + 4, "Michel", 6);
        bytes[12] = static_cast<uint8_t>('0' + number % 9);
        RecordBuffer record{0, bytes, kStampRecordLength, 0, 0};
        Check("DbInsert", DbInsert(handle, &record));
    }
    Check("DbClose", DbClose(handle));
}

double Seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// Opens the collection for changing, times its backup, closes it again;
// `made` says whether a backup was made.
double TimedBackup(const std::string& data, const std::string& index, const BackupSettings& settings,
                   bool& made) {
    const uint16_t handle = OpenPair(data, index);
    const auto start = std::chrono::steady_clock::now();
    const BackupOutcome outcome =
        BackUpOpenCollection(handle, data, settings, LocalBackupTime(std::time(nullptr)));
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    Check("BackUpOpenCollection", outcome.status);
    Check("DbClose", DbClose(handle));
    made = outcome.made;
    return seconds;
}

double TimedCp(const std::string& data, const std::string& index, const fs::path& into) {
    fs::remove_all(into);
    fs::create_directories(into);
    const std::string command = "cp '" + data + "' '" + index + "' '" + into.string() + "'";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) Fail("cp", 0);
    return Seconds(std::chrono::steady_clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    const BenchRun run = StartBenchRun(argc, argv, "backup-bench");
    const BackupSettings settings;

    std::fprintf(stderr, "filling %u entries...\n", run.count);
    Fill(run.data, run.index, run.count);

    double best_backup = 1e300, best_unchanged = 1e300, best_cp = 1e300;
    for (int round = 1; round <= run.rounds; ++round) {
        fs::remove_all(BackupFolderOf(run.data, settings));
        bool made = false;
        const double backup = TimedBackup(run.data, run.index, settings, made);
        if (!made) Fail("the backup on opening", 0);
        const double unchanged = TimedBackup(run.data, run.index, settings, made);
        if (made) Fail("the opening without a change", 0);
        const double cp = TimedCp(run.data, run.index, run.folder / "cp");
        std::fprintf(stderr, "round %d: backup %.3f s, unchanged %.6f s, cp %.3f s\n", round, backup,
                     unchanged, cp);
        best_backup = std::min(best_backup, backup);
        best_unchanged = std::min(best_unchanged, unchanged);
        best_cp = std::min(best_cp, cp);
    }
    const double ratio = best_backup / best_cp;
    std::printf("entries          %u\n", run.count);
    std::printf("data file        %ju bytes\n", static_cast<uintmax_t>(fs::file_size(run.data)));
    std::printf("index file       %ju bytes\n", static_cast<uintmax_t>(fs::file_size(run.index)));
    std::printf("backup on open   %.3f s\n", best_backup);
    std::printf("open, unchanged  %.6f s (no backup: sizes and times compared)\n", best_unchanged);
    std::printf("cp of both files %.3f s\n", best_cp);
    std::printf("ratio            %.2f (target at most %.1f): %s\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "NOT met");

    DbShutdown();
    fs::remove_all(run.folder);
    return ratio <= kTargetRatio ? 0 : 1;
}
