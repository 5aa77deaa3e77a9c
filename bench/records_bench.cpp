// records-bench [N] [M] [--rounds K] [--dir PATH]
//
// Times automatic numbering and the value report as the program runs them
// beside the engine doing the same work alone, in the same run, on the same
// file system, and prints the figures and their ratios:
// - numbering: the dialog procedure NUMERIERUNGDLG on the scripted backend
//   numbers 1..N/2 with "**" and "o" (N entries, default 100000) against
//   DbInsert of the same N records, prepared beforehand;
// - report: ValueReport of all values over M entries (default 1000000)
//   against SQLite summing the same entries, market value included, in one
//   aggregate query (the target: at least 1.5 times faster), and beside a
//   DbStep walk that reads the same records, to show where the report's
//   time goes.
// Each measurement runs K times (default 3), the least time counts.  The
// files are those of a fresh folder under the temporary directory (or
// PATH), removed at the end.  Exit status 1 when a result is wrong.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/sqlite_stamps.h"
#include "engine/db.h"
#include "platform/scripted/session.h"
#include "platform/windows.h"
#include "records/record_commands.h"
#include "stamps/amount_texts.h"
#include "stamps/condition_weights.h"
#include "stamps/stamp_dictionary.h"
#include "ui/program_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using RecordImage = std::array<uint8_t, kStampRecordLength>;

constexpr double kTargetRatio = 1.5;        // numbering: at most this times DbInsert
constexpr double kSqliteTargetRatio = 1.5;  // report: at least this times faster than SQLite

[[noreturn]] void Fail(const std::string& what, long code) {
    std::fprintf(stderr, "records-bench: %s failed (%ld)\n", what.c_str(), code);
    std::exit(2);
}

void Check(const char* what, EngineStatus status) {
    if (status != kDbOk) Fail(what, status);
}

// The pair `base`.ZBK/.IDX open as the program's collection while the
// object lives.
class Pair {
public:
    explicit Pair(const fs::path& base) : data_(base.string() + ".ZBK"), index_(base.string() + ".IDX") {
        OpenRequest request{data_.c_str(), index_.c_str(), 0, nullptr, 0, 0, 0, 0};
        Check("DbOpenPair", DbOpenPair(kStampDictionaryId, &request, &handle_));
        Check("DbAllocBuffer", Program().collection.Take(handle_, data_, false));
    }
    ~Pair() { Check("DbClose", Program().collection.Close()); }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    uint16_t Handle() const { return handle_; }
    uint32_t Count() const {
        RecordBuffer count{0, nullptr, 0, 0, kAllRecords};
        Check("DbReadAt", DbReadAt(handle_, &count));
        return count.position;
    }

private:
    std::string data_, index_;
    uint16_t handle_ = 0;
};

void RemovePair(const fs::path& base) {
    fs::remove(base.string() + ".ZBK");
    fs::remove(base.string() + ".IDX");
}

intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    return DefaultWindowProcedure(window, message, first, second);
}

// Runs `command` over a main window on the scripted backend under `script`;
// returns the seconds it took and the text of the last message box.
double TimeOnScriptedBackend(const std::string& script, const std::function<void(WindowHandle)>& command,
                             std::string& last_box) {
    platform::ScriptedSession session(script);
    double seconds = 0;
    const int exit_code = session.Run([&] {
        RegisterWindowClass(WindowClass{"BenchMain", MainProcedure});
        const WindowHandle main = CreateAppWindow(WindowSpec{"BenchMain", "VELMARO", kWindowMain});
        ShowMaximised(main);
        const Clock::time_point start = Clock::now();
        command(main);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return 0;
    });
    if (exit_code != 0) Fail("the scripted run", exit_code);
    const auto& boxes = session.Host().Boxes();
    last_box = boxes.empty() ? std::string() : boxes.back().text;
    return seconds;
}

void Put(uint16_t handle, RecordImage& image, uint16_t id, const void* value, uint16_t length) {
    RecordBuffer record{0, image.data(), static_cast<uint16_t>(image.size()), 0, 0};
    RecordBuffer field_value{0, const_cast<void*>(value), length, 0, 0};
    Check("DbPutField", DbPutField(handle, id, &record, &field_value));
}

// The records numbering 1..count/2 with "**" and "o" stores, in its order.
std::vector<RecordImage> NumberedRecords(uint16_t handle, uint32_t count) {
    std::vector<RecordImage> records;
    records.reserve(count);
    for (uint32_t number = 1; records.size() < count; ++number) {
        for (const char* erhaltung : {"0", "3"}) {
            RecordImage image{};
            Put(handle, image, field::kKatalognummer, &number, sizeof number);
            Put(handle, image, field::kErhaltung, erhaltung, 0);
            Put(handle, image, field::kBild, "\xF8", 0);
            records.push_back(image);
        }
    }
    return records;
}

double EngineInsert(const fs::path& base, uint32_t count) {
    RemovePair(base);
    Pair pair(base);
    std::vector<RecordImage> records = NumberedRecords(pair.Handle(), count);
    const Clock::time_point start = Clock::now();
    for (RecordImage& image : records) {
        RecordBuffer record{0, image.data(), static_cast<uint16_t>(image.size()), 0, 0};
        Check("DbInsert", DbInsert(pair.Handle(), &record));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (pair.Count() != count) Fail("the engine's insert count", pair.Count());
    return seconds;
}

bool numbering_wrong = false;
bool report_wrong = false;

double DialogNumbering(const fs::path& base, uint32_t count) {
    RemovePair(base);
    Pair pair(base);
    const std::string script = "type 350 \"1\"\ntype 351 \"" + std::to_string(count / 2) +
                               "\"\ncheck 352 1\ncheck 355 1\nclick 361\nclick 324\n";
    std::string box;
    const double seconds = TimeOnScriptedBackend(script, RunNumberingDialog, box);
    const std::string expected = "Es wurden " + std::to_string(count) + " Datens\xC3\xA4tze angelegt.";
    if (box != expected || pair.Count() != count) {
        std::fprintf(stderr, "WRONG RESULT numbering: \"%s\", %u records\n", box.c_str(), pair.Count());
        numbering_wrong = true;
    }
    return seconds;
}

// Entries 1..count with Menge i % 7 and the same three prices, in the
// collection and in the SQLite table.
void MakeReportCollection(const fs::path& base, uint32_t count, SqliteStamps& sqlite) {
    RemovePair(base);
    Pair pair(base);
    for (uint32_t number = 1; number <= count; ++number) {
        RecordImage image{};
        const std::string menge = std::to_string(number % 7);
        Put(pair.Handle(), image, field::kKatalognummer, &number, sizeof number);
        Put(pair.Handle(), image, field::kErhaltung, "1", 0);
        Put(pair.Handle(), image, field::kMenge, menge.c_str(), 0);
        Put(pair.Handle(), image, field::kKatalogpreis, "12.50", 0);
        Put(pair.Handle(), image, field::kEinkaufspreis, "3.5", 0);
        Put(pair.Handle(), image, field::kVerkaufspreis, "20.00", 0);
        Put(pair.Handle(), image, field::kBild, "\xF8", 0);
        RecordBuffer record{0, image.data(), static_cast<uint16_t>(image.size()), 0, 0};
        Check("DbInsert", DbInsert(pair.Handle(), &record));

        StampEntry entry{};
        std::snprintf(entry.katalognummer, sizeof entry.katalognummer, "%u", number);
        std::snprintf(entry.menge, sizeof entry.menge, "%s", menge.c_str());
        std::snprintf(entry.erhaltung, sizeof entry.erhaltung, "1");
        std::snprintf(entry.katalogpreis, sizeof entry.katalogpreis, "12.50");
        std::snprintf(entry.einkaufspreis, sizeof entry.einkaufspreis, "3.5");
        std::snprintf(entry.verkaufspreis, sizeof entry.verkaufspreis, "20.00");
        std::snprintf(entry.bild, sizeof entry.bild, "\xF8");
        sqlite.Add(entry);
    }
    sqlite.Commit();
}

// The report's sums in one query, the market value (the catalogue value
// at each condition's share, the presets the report takes when the profile
// sets none) included; checked against what the entries hold.
std::string ReportQuery() {
    const ConditionWeights weights = DefaultConditionWeights();
    std::string query =
        "SELECT count(*), total(menge), total(menge * katalogpreis), total(menge * einkaufspreis), "
        "total(menge * verkaufspreis), total(menge * katalogpreis * CASE substr(erhaltung, 1, 1)";
    for (int code = 0; code < kConditionCodes; ++code) {
        query.append(" WHEN '").append(1, static_cast<char>('0' + code)).append("' THEN ");
        query.append(std::to_string(weights.percent[static_cast<size_t>(code)])).append(" / 100.0");
    }
    return query.append(" ELSE 1.0 END) FROM stamp");
}

double SqliteReport(sqlite3* db, uint32_t count) {
    static const std::string text = ReportQuery();
    const Clock::time_point start = Clock::now();
    sqlite3_stmt* query = nullptr;
    CheckSqlite(db, "prepare SELECT", sqlite3_prepare_v2(db, text.c_str(), -1, &query, nullptr));
    CheckSqlite(db, "SELECT", sqlite3_step(query), SQLITE_ROW);
    const int64_t entries = sqlite3_column_int64(query, 0);
    const double quantity = sqlite3_column_double(query, 1), sale = sqlite3_column_double(query, 4),
                 market = sqlite3_column_double(query, 5);
    sqlite3_finalize(query);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    uint64_t expected_quantity = 0;
    for (uint32_t number = 1; number <= count; ++number) expected_quantity += number % 7;
    const double expected_market =
        12.5 * static_cast<double>(expected_quantity) * DefaultConditionWeights().ShareOf("1");
    if (entries != count || quantity != static_cast<double>(expected_quantity) ||
        sale != 20.0 * static_cast<double>(expected_quantity) ||
        std::abs(market - expected_market) > 1e-6 * expected_market) {
        std::fprintf(stderr, "WRONG RESULT SQLite report: %lld entries, quantity %.0f, market %.2f\n",
                     static_cast<long long>(entries), quantity, market);
        std::exit(1);
    }
    return seconds;
}

// The fields the report of all values sums, as it reads them per entry.
constexpr uint16_t kFieldIds[] = {field::kMenge, field::kKatalogpreis, field::kErhaltung,
                                  field::kEinkaufspreis, field::kVerkaufspreis};

// A DbStep walk over all records; with `get_fields` each record's summed
// fields are fetched too.
double EngineScan(const fs::path& base, uint32_t count, bool get_fields) {
    Pair pair(base);
    RecordImage image{};
    RecordBuffer record{0, image.data(), static_cast<uint16_t>(image.size()), 0, 0};
    char text[80];
    uint32_t read = 0;
    const Clock::time_point start = Clock::now();
    Check("DbRewind", DbRewind(pair.Handle(), field::kKatalognummer));
    EngineStatus status;
    while ((status = DbStep(pair.Handle(), field::kKatalognummer, &record, 1)) == kDbOk) {
        ++read;
        if (!get_fields) continue;
        for (uint16_t id : kFieldIds) {
            RecordBuffer value{0, text, 0, 0, 0};
            Check("DbGetField", DbGetField(pair.Handle(), id, &record, &value));
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status != kDbNotFound || read != count) Fail("the engine's scan", read);
    return seconds;
}

double Report(const fs::path& base, uint32_t count) {
    Pair pair(base);
    std::string box;
    const double seconds = TimeOnScriptedBackend(
        "", [](WindowHandle main) { ValueReport(main, ReportKind::kAllValues); }, box);
    const std::string entries = "\n\n" + GroupedCount(count) + " S\xC3\xA4tze berechnet";
    if (box.size() < entries.size() ||
        box.compare(box.size() - entries.size(), entries.size(), entries) != 0) {
        std::fprintf(stderr, "WRONG RESULT report: \"%s\"\n", box.c_str());
        report_wrong = true;
    }
    return seconds;
}

void PrintLine(const char* what, uint32_t count, const char* engine_name, double engine,
               const char* ours_name, double ours, bool wrong) {
    const double ratio = ours / engine;
    std::printf("%-10s %8u entries  %-14s %8.3f s  %-20s %8.3f s  ratio %5.2f  %s\n", what, count,
                engine_name, engine, ours_name, ours, ratio,
                wrong                   ? "WRONG RESULT"
                : ratio <= kTargetRatio ? "within 1.5x"
                                        : "MISSED 1.5x");
}

void PrintAgainstSqlite(const char* what, uint32_t count, const char* sqlite_name, double sqlite,
                        const char* ours_name, double ours, bool wrong) {
    const double ratio = sqlite / ours;
    std::printf("%-10s %8u entries  %-14s %8.3f s  %-20s %8.3f s  %5.2fx faster  %s\n", what, count,
                sqlite_name, sqlite, ours_name, ours, ratio,
                wrong                         ? "WRONG RESULT"
                : ratio >= kSqliteTargetRatio ? "target 1.5x met"
                                              : "MISSED 1.5x");
}

void PrintShare(const char* what, uint32_t count, const char* engine_name, double engine,
                const char* ours_name, double ours) {
    std::printf("%-10s %8u entries  %-14s %8.3f s  %-20s %8.3f s  ratio %5.2f\n", what, count, engine_name,
                engine, ours_name, ours, ours / engine);
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t numbered = 100000, reported = 1000000;
    unsigned rounds = 3;
    fs::path directory;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc) {
            rounds = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (argument == "--dir" && i + 1 < argc) {
            directory = argv[++i];
        } else if (positional < 2 && std::atol(argument.c_str()) > 0) {
            (positional++ == 0 ? numbered : reported) = static_cast<uint32_t>(std::atol(argument.c_str()));
        } else {
            std::fprintf(stderr, "usage: records-bench [N] [M] [--rounds K] [--dir PATH]\n");
            return 2;
        }
    }
    if (numbered % 2 != 0 || numbered / 2 > 99999) {
        std::fprintf(stderr,
                     "records-bench: N must be even and at most 199998 (catalogue numbers of 5 digits)\n");
        return 2;
    }
    const bool own_directory = directory.empty();
    if (own_directory) directory = fs::temp_directory_path() / ("records-bench-" + std::to_string(getpid()));
    fs::create_directories(directory);

    Check("DbInit", DbInit());
    if (DbRegisterDictionary(StampDictionary(), kStampDictionaryId) != 1) Fail("DbRegisterDictionary", 0);

    const fs::path numbering = directory / "NUMMERN", report = directory / "REPORT";
    std::fprintf(stderr, "numbering %u entries, %u rounds\n", numbered, rounds);
    double insert_seconds = 1e300, dialog_seconds = 1e300;
    for (unsigned i = 0; i < rounds; ++i) {
        insert_seconds = std::min(insert_seconds, EngineInsert(numbering, numbered));
        dialog_seconds = std::min(dialog_seconds, DialogNumbering(numbering, numbered));
    }
    std::fprintf(stderr, "making the report collection of %u entries\n", reported);
    fs::remove(directory / "report.sqlite");
    SqliteStamps sqlite((directory / "report.sqlite").string(), SqliteColumns::kNumeric);
    MakeReportCollection(report, reported, sqlite);
    double scan_seconds = 1e300, fields_seconds = 1e300, report_seconds = 1e300, sqlite_seconds = 1e300;
    for (unsigned i = 0; i < rounds; ++i) {
        scan_seconds = std::min(scan_seconds, EngineScan(report, reported, false));
        fields_seconds = std::min(fields_seconds, EngineScan(report, reported, true));
        report_seconds = std::min(report_seconds, Report(report, reported));
        sqlite_seconds = std::min(sqlite_seconds, SqliteReport(sqlite.Db(), reported));
    }
    DbShutdown();
    if (own_directory) fs::remove_all(directory);

    PrintLine("numbering", numbered, "DbInsert", insert_seconds, "NUMERIERUNGDLG", dialog_seconds,
              numbering_wrong);
    PrintAgainstSqlite("report", reported, "SQLite sums", sqlite_seconds, "ValueReport", report_seconds,
                       report_wrong);
    // Where the time of a report goes: the engine's walk alone and with the
    // five fields the report reads.
    PrintShare("report", reported, "DbStep walk", scan_seconds, "ValueReport", report_seconds);
    PrintShare("report", reported, "+5 DbGetField", fields_seconds, "ValueReport", report_seconds);
    return numbering_wrong || report_wrong ? 1 : 0;
}
