// export-bench: the text export of a collection against SQLite doing the
// same work: stepping a SELECT over the same entries in catalogue-number
// order and writing the same lines (the export's own line form) to a file.
// The target is an export at least 1.5 times as fast as SQLite's.
//
//   export-bench [N] [--rounds K]
//
// Makes a collection of N entries (default 1000000) with every field
// filled, and the same entries in a SQLite table, in a fresh temporary
// folder; then runs K rounds (default 3) of the engine's scan, the record
// texts alone, the export of all columns and SQLite's export, and reports
// the least time of each.  The two export files must be equal.  Exit code
// 1 when they are not or the target is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_run.h"
#include "bench/sqlite_stamps.h"
#include "collections/collection_files.h"
#include "engine/db.h"
#include "output/field_selection.h"
#include "output/text_export.h"
#include "platform/scripted/session.h"
#include "records/record_steps.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"
#include "stamps/list_columns.h"
#include "stamps/stamp_dictionary.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTargetRatio = 1.5;  // SQLite's time over ours, at least

template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

// An entry as a collector's stock list holds it: every text field in use.
StampEntry EntryOf(uint32_t number) {
    static const char* const kKennungen[] = {"Michel", "Block 3", "Zd 12",
                                             "Sch\xE4"
                                             "fer",
                                             "A"};
    static const char* const kMarks[] = {"T", "V", "G", "A"};
    StampEntry e{};
    SetText(e.katalognummer, std::to_string(number));
    SetText(e.kennung, kKennungen[number % 5]);
    SetText(e.erhaltung, std::string(1, static_cast<char>('0' + number % 9)));
    SetText(e.menge, std::to_string(number % 20));
    SetText(e.kennzeichen, kMarks[number % 4]);
    SetText(e.katalogpreis, std::to_string(number % 1000) + ".50");
    SetText(e.einkaufspreis, std::to_string(number % 300) + ".00");
    SetText(e.verkaufspreis, std::to_string(number % 700) + ".25");
    SetText(e.bild, "\xF8");
    return e;
}

// Entries 1..count, ascending, into the open collection and the table.
void FillCollection(uint32_t count, SqliteStamps& sqlite) {
    for (uint32_t number = 1; number <= count; ++number) {
        const StampEntry e = EntryOf(number);
        Check("InsertEntry", InsertEntry(Program().collection, e));
        sqlite.Add(e);
    }
    sqlite.Commit();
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

// The export as the dialog runs it, on the scripted backend that takes its
// closing message box; returns its seconds.
double Export() {
    double seconds = 0;
    platform::ScriptedSession session("");
    const int exit_code = session.Run([&seconds] {
        const auto start = std::chrono::steady_clock::now();
        Check("DbRewind", RewindEntries(Program().collection));
        ExportText(0);
        seconds = Seconds(std::chrono::steady_clock::now() - start);
        return 0;
    });
    if (exit_code != 0) Fail("the scripted run", static_cast<EngineStatus>(exit_code));
    return seconds;
}

// SQLite's export: the rows in catalogue-number order, each as the export's
// line, gathered into blocks of 64 KiB written to `path`.
void SqliteExport(sqlite3* db, const FieldFlags& selection, const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) Fail("fopen", 0);
    sqlite3_stmt* select = nullptr;
    CheckSqlite(
        db, "prepare SELECT",
        sqlite3_prepare_v2(db,
                           "SELECT katalognummer, kennung, erhaltung, menge, kennzeichen, katalogpreis, "
                           "einkaufspreis, verkaufspreis, bild FROM stamp ORDER BY katalognummer",
                           -1, &select, nullptr));
    constexpr size_t kBlockBytes = size_t{1} << 16;
    std::vector<char> block(kBlockBytes + kExportLineRoom + 2);
    char* end = block.data();
    StampEntry entry{};
    char* const fields[] = {entry.katalognummer, entry.kennung,       entry.erhaltung,
                            entry.menge,         entry.kennzeichen,   entry.katalogpreis,
                            entry.einkaufspreis, entry.verkaufspreis, entry.bild};
    const size_t sizes[] = {sizeof entry.katalognummer, sizeof entry.kennung,       sizeof entry.erhaltung,
                            sizeof entry.menge,         sizeof entry.kennzeichen,   sizeof entry.katalogpreis,
                            sizeof entry.einkaufspreis, sizeof entry.verkaufspreis, sizeof entry.bild};
    int result;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        for (int column = 0; column < 9; ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            const size_t length = std::min<size_t>(static_cast<size_t>(sqlite3_column_bytes(select, column)),
                                                   sizes[column] - 1);
            if (length != 0) std::memcpy(fields[column], text, length);
            fields[column][length] = 0;
        }
        end = WriteExportLine(entry, selection, end);
        *end++ = '\r';
        *end++ = '\n';
        if (static_cast<size_t>(end - block.data()) >= kBlockBytes) {
            std::fwrite(block.data(), 1, static_cast<size_t>(end - block.data()), file);
            end = block.data();
        }
    }
    CheckSqlite(db, "SELECT", result, SQLITE_DONE);
    sqlite3_finalize(select);
    std::fwrite(block.data(), 1, static_cast<size_t>(end - block.data()), file);
    if (std::fclose(file) != 0) Fail("fclose", 0);
}

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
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
    SqliteStamps sqlite((run.folder / "export.sqlite").string(), SqliteColumns::kAsStored);
    FillCollection(run.count, sqlite);
    // Both runs start from the collection as a later session finds it.
    CloseCollection();
    if (!OpenCollection(0, run.data.c_str(), run.index.c_str())) Fail("OpenCollection", 0);

    Program().field_selection.fill(1);
    Program().print_export_name = run.data;
    Program().export_name = (run.folder / "BENCH.txt").string();
    const fs::path sqlite_export = run.folder / "SQLITE.txt";
    double best_scan = 1e300, best_load = 1e300, best_export = 1e300, best_sqlite = 1e300;
    for (int round = 1; round <= run.rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        const uint32_t scanned = Scan();
        const double scan = Seconds(std::chrono::steady_clock::now() - start);
        start = std::chrono::steady_clock::now();
        LoadAll();
        const double loaded = Seconds(std::chrono::steady_clock::now() - start);
        const double exported = Export();
        start = std::chrono::steady_clock::now();
        SqliteExport(sqlite.Db(), Program().field_selection, sqlite_export);
        const double peer = Seconds(std::chrono::steady_clock::now() - start);
        const uint64_t lines = ExportLines(Program().export_name);
        if (scanned != run.count || lines != run.count) {
            std::fprintf(stderr, "export-bench: round %d read %u records and wrote %llu lines of %u\n", round,
                         scanned, static_cast<unsigned long long>(lines), run.count);
            return 2;
        }
        if (!SameBytes(Program().export_name, sqlite_export)) {
            std::fprintf(stderr, "export-bench: WRONG RESULT: SQLite's export differs from ours\n");
            return 1;
        }
        std::fprintf(stderr, "round %d: scan %.3f s, record texts %.3f s, export %.3f s, SQLite %.3f s\n",
                     round, scan, loaded, exported, peer);
        best_scan = std::min(best_scan, scan);
        best_load = std::min(best_load, loaded);
        best_export = std::min(best_export, exported);
        best_sqlite = std::min(best_sqlite, peer);
    }
    const double ratio = best_sqlite / best_export;
    std::printf("entries        %u\n", run.count);
    std::printf("export file    %llu bytes\n",
                static_cast<unsigned long long>(fs::file_size(Program().export_name)));
    std::printf("engine scan    %.3f s (%.0f records/s)\n", best_scan, run.count / best_scan);
    std::printf("record texts   %.3f s (%.0f records/s): the export's share in the shared record steps\n",
                best_load, run.count / best_load);
    std::printf("text export    %.3f s (%.0f records/s)\n", best_export, run.count / best_export);
    std::printf("SQLite export  %.3f s (%.0f records/s)\n", best_sqlite, run.count / best_sqlite);
    std::printf("ratio          %.2fx faster than SQLite (target at least %.1f): %s\n", ratio, kTargetRatio,
                ratio >= kTargetRatio ? "met" : "NOT met");

    CloseCollection();
    DbShutdown();
    fs::remove_all(run.folder);
    return ratio >= kTargetRatio ? 0 : 1;
}
