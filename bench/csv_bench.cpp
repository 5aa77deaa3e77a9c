// csv-bench [N] [--rounds K]: the CSV export of N entries against SQLite
// stepping a SELECT over the same rows and writing each as a CSV line, and
// the import of N/10 rows against the engine's bulk insert of the same
// records.  Best of K rounds each; a tool, not a test.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_run.h"
#include "stamps/csv_export.h"
#include "stamps/csv_import.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"
#include "stamps/stamp_collection.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Every field follows from the number alone, so the collection and the SQLite table get matching
// rows without sharing a list. Number 7 gives Zeppelin, Erhaltung 7, Menge 7, Kennzeichen V and
// the prices 7.50, 7.00 and 7.25.
StampEntry EntryOf(uint32_t number) {
    static const char* const kKennungen[] = {"Posthorn", "Adler", "Zeppelin", "Ochse", "Flugpost"};
    StampEntry entry{};
    std::snprintf(entry.katalognummer, sizeof entry.katalognummer, "%u", number);
    std::snprintf(entry.kennung, sizeof entry.kennung, "%s", kKennungen[number % 5]);
    // Only the first character is set; the zeroed entry supplies the end of the text.
    entry.erhaltung[0] = static_cast<char>('0' + number % 9);
    std::snprintf(entry.menge, sizeof entry.menge, "%u", number % 20);
    std::snprintf(entry.kennzeichen, sizeof entry.kennzeichen, "%s", number % 2 ? "V" : "GT");
    std::snprintf(entry.katalogpreis, sizeof entry.katalogpreis, "%u.50", number % 1000);
    std::snprintf(entry.einkaufspreis, sizeof entry.einkaufspreis, "%u.00", number % 300);
    std::snprintf(entry.verkaufspreis, sizeof entry.verkaufspreis, "%u.25", number % 700);
    std::snprintf(entry.bild, sizeof entry.bild, "%s", NoPictureMarker);
    return entry;
}

// Opens or creates the pair, then passes its handle to the collection, through which the bench
// later closes it.
void OpenBench(StampCollection& collection, const std::string& data, const std::string& index) {
    uint16_t handle = 0;
    EngineStatus closing = kDbOk;
    Check("OpenOrCreatePair", OpenOrCreatePair(data, index, &handle, &closing));
    Check("Take", collection.Take(handle, data, false));
}

// The export into memory, as the file would get it.
double ExportSeconds(StampCollection& collection, size_t& bytes) {
    const Clock::time_point start = Clock::now();
    std::string out;
    const CsvExportRun run = ExportCsv(collection, CsvForm::kGerman, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
    // An export that broke off ends the bench, so a short run cannot pass for a fast one.
    if (!run.Complete()) Fail("ExportCsv", run.failure);
    bytes = out.size();
    return Since(start);
}

sqlite3* MakeSqliteTable(const std::string& path, uint32_t count) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Fail("sqlite3_open", 0);
    // Journal and syncing are off and all rows go into one transaction, which keeps the untimed
    // filling short. The index on the number lets the later SELECT deliver its order without
    // sorting.
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; CREATE TABLE stamps(katalognummer INTEGER, "
        "kennung TEXT, erhaltung TEXT, menge TEXT, katalogpreis TEXT, einkaufspreis TEXT, verkaufspreis "
        "TEXT, kennzeichen TEXT, bild TEXT); CREATE INDEX by_number ON stamps(katalognummer); BEGIN;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO stamps VALUES(?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (uint32_t number = 1; number <= count; ++number) {
        const StampEntry e = EntryOf(number);
        // Bound as an integer, so that ORDER BY sorts by value: 9 comes before 10, which it would
        // not as text.
        sqlite3_bind_int64(insert, 1, number);
        // The order must be that of the table's columns after katalognummer. Bild stays empty
        // here, whereas the collection holds NoPictureMarker.
        const char* texts[] = {e.kennung,       e.erhaltung,     e.menge,       e.katalogpreis,
                               e.einkaufspreis, e.verkaufspreis, e.kennzeichen, ""};
        // Parameters count from 1 and the first is taken, so texts[0] goes to 2 and texts[7] to 9.
        // SQLITE_STATIC makes SQLite keep the pointers without copying, so the entry must live
        // until the step below has run.
        for (int i = 0; i < 8; ++i) sqlite3_bind_text(insert, i + 2, texts[i], -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) Fail("sqlite3_step", 0);
        // Readies the statement for the next row. The old bindings remain, but all nine are
        // replaced before the next step.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    return db;
}

// SQLite stepping the rows in number order and writing each as a CSV line.
double SqliteSeconds(sqlite3* db, size_t& bytes) {
    // Preparing the statement is timed as well, and the output grows in a string just as in
    // ExportSeconds, so both sides bear the cost of building the text in memory.
    const Clock::time_point start = Clock::now();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM stamps ORDER BY katalognummer", -1, &select, nullptr);
    std::string out =
        "Katalognummer;Kennung;Erhaltung;Menge;Katalogpreis;Einkaufspreis;Verkaufspreis;Kennzeichen;Bild\r\n";
    while (sqlite3_step(select) == SQLITE_ROW) {
        // Fields are joined without quoting, which is enough because no text from EntryOf holds a
        // semicolon, a quote or a line break.
        for (int column = 0; column < 9; ++column) {
            if (column > 0) out += ';';
            // SQLite converts the integer number to text here. The pointer is null for an SQL
            // NULL, and it is valid only until the next step, so the text is appended at once.
            const unsigned char* text = sqlite3_column_text(select, column);
            if (text) out += reinterpret_cast<const char*>(text);
        }
        out += "\r\n";
    }
    // An open statement would keep sqlite3_close in main from closing the database.
    sqlite3_finalize(select);
    bytes = out.size();
    return Since(start);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run = StartBenchRun(argc, argv, "csv-bench");
    std::fprintf(stderr, "filling %u entries...\n", run.count);
    StampCollection collection;
    OpenBench(collection, run.data, run.index);
    for (uint32_t number = 1; number <= run.count; ++number)
        Check("InsertEntry", InsertEntry(collection, EntryOf(number)));
    sqlite3* db = MakeSqliteTable((run.folder / "bench.sqlite").string(), run.count);

    // Starting values that any real round undercuts; StartBenchRun ensures at least one round. The
    // least time is kept because disturbances from outside can only lengthen a round.
    double ours = 1e9, sqlite = 1e9;
    size_t our_bytes = 0, sqlite_bytes = 0;
    std::string csv;
    for (int round = 0; round < run.rounds; ++round) {
        ours = std::min(ours, ExportSeconds(collection, our_bytes));
        sqlite = std::min(sqlite, SqliteSeconds(db, sqlite_bytes));
    }
    sqlite3_close(db);
    // Exports once more, untimed, to keep the text from which the import's input is cut. After
    // that the collection can be closed, as the import works on pairs of its own.
    ExportCsv(collection, CsvForm::kGerman, [&csv](std::string_view piece) {
        csv += piece;
        return true;
    });
    Check("Close", collection.Close());
    std::printf(
        "CSV export of %u entries:   ours %.3f s (%zu bytes), SQLite %.3f s (%zu bytes): %.2fx faster "
        "(target 1.5x)\n",
        run.count, ours, our_bytes, sqlite, sqlite_bytes, sqlite / ours);

    // The import of a tenth of the rows against the engine inserting the same records.
    const uint32_t rows = std::max<uint32_t>(1, run.count / 10);
    // Takes the header line with its CR LF; the 2 steps over both characters.
    std::string part = csv.substr(0, csv.find("\r\n") + 2);
    size_t at = part.size();
    for (uint32_t row = 0; row < rows; ++row) {
        // Each CR LF ends a row, since no field contains a line break. The search starts at the
        // row's first character, and `at` then moves to the start of the next row.
        const size_t end = csv.find("\r\n", at) + 2;
        part.append(csv, at, end - at);
        at = end;
    }
    double import = 1e9, insert = 1e9;
    for (int round = 0; round < run.rounds; ++round) {
        // Removes what the round before left, so that both sides start from an empty collection
        // instead of adding to a full one. In the first round there is nothing to remove, which is
        // no error.
        std::filesystem::remove(run.folder / "IMPORT.ZBK");
        std::filesystem::remove(run.folder / "IMPORT.IDX");
        std::filesystem::remove(run.folder / "INSERT.ZBK");
        std::filesystem::remove(run.folder / "INSERT.IDX");
        StampCollection target;
        OpenBench(target, (run.folder / "IMPORT.ZBK").string(), (run.folder / "IMPORT.IDX").string());
        // Opening lies outside the time on both sides, while closing lies inside it on both. The
        // import's time also covers parsing the text.
        Clock::time_point start = Clock::now();
        const CsvImportPlan plan = PlanCsvImport(part);
        const CsvImportRun stored = StoreCsvEntries(target, plan.entries);
        // A rejected or lost row would make the import look faster, so the number stored must be
        // exact.
        if (stored.failure != kDbOk || stored.stored != static_cast<long>(rows))
            Fail("StoreCsvEntries", stored.failure);
        Check("Close", target.Close());
        import = std::min(import, Since(start));

        StampCollection engine;
        OpenBench(engine, (run.folder / "INSERT.ZBK").string(), (run.folder / "INSERT.IDX").string());
        start = Clock::now();
        // Inserts the entries already parsed by the import, so this time contains no parsing and
        // serves as the lower mark for the ratio.
        for (const StampEntry& entry : plan.entries) Check("InsertEntry", InsertEntry(engine, entry));
        Check("Close", engine.Close());
        insert = std::min(insert, Since(start));
    }
    std::printf("CSV import of %u rows:     %.3f s, the engine's inserts %.3f s: %.2fx (target at most 2x)\n",
                rows, import, insert, import / insert);
    DbShutdown();
    std::filesystem::remove_all(run.folder);
    // The targets are only printed; a missed one does not change the exit code, unlike a failed
    // step, which ends with 2.
    return 0;
}
