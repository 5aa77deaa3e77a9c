// export-bench: the text export of a collection against the engine's own
// scan of the same records in catalogue-number order. The export reads
// every record the same way and then formats and writes its line, so its
// time is held against the scan's: the target is at most twice the scan.
//
//   export-bench [N] [--rounds K]
//
// Makes a collection of N entries (default 1000000) with every field
// filled in a fresh temporary folder, then runs K rounds (default 3) of a
// scan and an export of all columns, and reports the least time of each,
// their ratio, and whether the ratio is within 2. Exit code 1 when it is not.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_run.h"
#include "collections/collection_files.h"
#include "engine/db.h"
#include "output/field_selection.h"
#include "output/text_export.h"
#include "records/record_steps.h"
#include "stamps/entry_checks.h"
#include "stamps/stamp_dictionary.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTargetRatio = 2.0;

void Put(uint16_t id, const void* value, size_t length) {
    RecordBuffer field{0, const_cast<void*>(value), static_cast<uint16_t>(length), 0, 0};
    Check("DbPutField", DbPutField(Program().collection.Handle(), id, &Program().collection.Main(), &field));
}

void PutText(uint16_t id, const std::string& text) { Put(id, text.c_str(), text.size()); }

// Entries as a collector's stock list holds them: ascending catalogue
// numbers, every text field in use.
void FillCollection(uint32_t count) {
    static const char* const kKennungen[] = {"Michel", "Block 3", "Zd 12",
                                             "Sch\xE4"
                                             "fer",
                                             "A"};
    static const char* const kMarks[] = {"T", "V", "G", "A"};
    for (uint32_t number = 1; number <= count; ++number) {
        Put(field::kKatalognummer, &number, sizeof number);
        PutText(field::kKennung, kKennungen[number % 5]);
        PutText(field::kErhaltung, std::string(1, static_cast<char>('0' + number % 9)));
        PutText(field::kMenge, std::to_string(number % 20));
        PutText(field::kKennzeichen, kMarks[number % 4]);
        PutText(field::kKatalogpreis, std::to_string(number % 1000) + ".50");
        PutText(field::kEinkaufspreis, std::to_string(number % 300) + ".00");
        PutText(field::kVerkaufspreis, std::to_string(number % 700) + ".25");
        PutText(field::kBild, "\xF8");
        Check("DbInsert", DbInsert(Program().collection.Handle(), &Program().collection.Main()));
    }
}

double Seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// Reads every record in catalogue-number order; returns the count.
uint32_t Scan() {
    Check("DbRewind", DbRewind(Program().collection.Handle(), field::kKatalognummer));
    uint32_t count = 0;
    EngineStatus status;
    while ((status = DbStep(Program().collection.Handle(), field::kKatalognummer,
                            &Program().collection.Main(), 1)) == kDbOk)
        ++count;
    if (status != kDbNotFound) Fail("DbStep", status);
    return count;
}

// The part of the export that the shared record steps take: every record
// read into Program().entry, nothing formatted or written.
void LoadAll() {
    Check("DbRewind", RewindEntries(Program().collection));
    while (StepRecord(0, 1, false)) {
        Program().entry.Clear();
        LoadRecordTexts(0);
    }
}

void Export() {
    Check("DbRewind", RewindEntries(Program().collection));
    ExportText(0);
}

// Counts the lines and checks that each ends with CR LF.
uint64_t ExportLines(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    uint64_t lines = 0;
    int previous = 0, c;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n' && previous == '\r') ++lines;
        previous = c;
    }
    std::fclose(file);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    const BenchRun run = StartBenchRun(argc, argv, "export-bench");

    // The program opens only a pair that exists.
    uint16_t created = 0;
    if (!OpenStampPair(0, run.data.c_str(), run.index.c_str(), &created)) Fail("OpenStampPair", 0);
    Check("DbClose", DbClose(created));
    if (!OpenCollection(0, run.data.c_str(), run.index.c_str())) Fail("OpenCollection", 0);
    std::fprintf(stderr, "filling %u entries...\n", run.count);
    FillCollection(run.count);
    // Both runs start from the collection as a later session finds it.
    CloseCollection();
    if (!OpenCollection(0, run.data.c_str(), run.index.c_str())) Fail("OpenCollection", 0);

    Program().field_selection.fill(1);
    Program().print_export_name = run.data;
    Program().export_name = (run.folder / "BENCH.txt").string();
    double best_scan = 1e300, best_load = 1e300, best_export = 1e300;
    for (int round = 1; round <= run.rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        const uint32_t scanned = Scan();
        const double scan = Seconds(std::chrono::steady_clock::now() - start);
        start = std::chrono::steady_clock::now();
        LoadAll();
        const double loaded = Seconds(std::chrono::steady_clock::now() - start);
        start = std::chrono::steady_clock::now();
        Export();
        const double exported = Seconds(std::chrono::steady_clock::now() - start);
        const uint64_t lines = ExportLines(Program().export_name);
        if (scanned != run.count || lines != run.count) {
            std::fprintf(stderr, "export-bench: round %d read %u records and wrote %llu lines of %u\n", round,
                         scanned, static_cast<unsigned long long>(lines), run.count);
            return 2;
        }
        std::fprintf(stderr, "round %d: scan %.3f s, record texts %.3f s, export %.3f s\n", round, scan,
                     loaded, exported);
        best_scan = std::min(best_scan, scan);
        best_load = std::min(best_load, loaded);
        best_export = std::min(best_export, exported);
    }
    const double ratio = best_export / best_scan;
    std::printf("entries        %u\n", run.count);
    std::printf("export file    %llu bytes\n",
                static_cast<unsigned long long>(fs::file_size(Program().export_name)));
    std::printf("engine scan    %.3f s (%.0f records/s)\n", best_scan, run.count / best_scan);
    std::printf("record texts   %.3f s (%.0f records/s): the export's share in the shared record steps\n",
                best_load, run.count / best_load);
    std::printf("text export    %.3f s (%.0f records/s)\n", best_export, run.count / best_export);
    std::printf("ratio          %.2f (target at most %.1f): %s\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "NOT met");

    CloseCollection();
    DbShutdown();
    fs::remove_all(run.folder);
    return ratio <= kTargetRatio ? 0 : 1;
}
