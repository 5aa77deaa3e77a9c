// search-bench: finding entries, the missing numbers of a range and the
// table opened in the middle of a large collection, each against the
// engine doing the least the same answer needs, in one run:
// - a catalogue-number find and a Kennung-prefix find (FindFirst, which
//   also reads the entry) against DbFind of the same values alone;
// - the text search for a text no entry holds (so it reads every record)
//   against the engine's scan of the file (DbStep in file order);
// - the missing numbers of a range of 100 000 numbers against a walk of the
//   catalogue-number key over that range (DbFind, then DbStep, reading each
//   record);
// - the table opened at entry 500 000 in each key's order: what the table
//   does (the k-th entry, 18 steps, every line's texts, the position line).
//
//   search-bench [N] [--rounds K]
//
// N entries (default 1000000), K rounds (default 3), the least time counts.
// Targets: the finds, the text search and the missing numbers within twice
// their engine figure, the table within 10 ms. Exit code 1 when one is
// missed, 2 when a step fails or a result is wrong.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_run.h"
#include "engine/db.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_search.h"
#include "stamps/entry_steps.h"
#include "stamps/missing_numbers.h"
#include "stamps/stamp_collection.h"
#include "stamps/stamp_dictionary.h"
#include "stamps/stamp_entry.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetRatio = 2.0;
constexpr double kTableTargetMs = 10.0;
constexpr int kFinds = 10000;
constexpr uint32_t kRangeWidth = 100000;
constexpr int kTableLines = 19;

// A small generator of its own, so that every run sees the same values.
struct Lcg {
    uint32_t state = 12345;
    uint32_t Next() { return state = state * 1103515245u + 12345u; }
};

std::string RandomKennung(Lcg& random) {
    std::string kennung;
    const uint32_t length = 1 + random.Next() % 8;
    for (uint32_t i = 0; i < length; ++i) {
        const uint32_t letter = (random.Next() >> 16) % 52;
        kennung += static_cast<char>(letter < 26 ? 'A' + letter : 'a' + letter - 26);
    }
    return kennung;
}

// The catalogue number of entry i: every tenth number is missing.
uint32_t NumberOf(uint32_t i) { return i + i / 9 + 1; }

void Fill(StampCollection& collection, uint32_t count) {
    Lcg random;
    for (uint32_t i = 0; i < count; ++i) {
        StampEntry entry{};
        std::snprintf(entry.katalognummer, sizeof entry.katalognummer, "%u", NumberOf(i));
        std::snprintf(entry.kennung, sizeof entry.kennung, "%s", RandomKennung(random).c_str());
        entry.erhaltung[0] = static_cast<char>('0' + i % 9);
        std::strcpy(entry.menge, "1");
        std::strcpy(entry.kennzeichen, i % 3 == 0 ? "T" : "");
        std::strcpy(entry.katalogpreis, "12.50");
        std::strcpy(entry.einkaufspreis, "3.00");
        std::strcpy(entry.bild, i % 5 == 0 ? "/bilder/marke.bmp" : NoPictureMarker);
        Check("InsertEntry", InsertEntry(collection, entry));
    }
}

double LeastSeconds(int rounds, const std::function<void()>& work) {
    double least = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        work();
        least = std::min(least, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return least;
}

struct Figure {
    const char* name;
    double ours, engine;  // seconds
};

bool Report(const Figure& f) {
    const double ratio = f.ours / f.engine;
    const bool met = ratio <= kTargetRatio;
    std::printf("%-34s %10.4f s %10.4f s %6.2f  %s\n", f.name, f.ours, f.engine, ratio,
                met ? "met" : "MISSED");
    return met;
}

void Expect(bool condition, const char* what) {
    if (!condition) Fail(what, 0);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run = StartBenchRun(argc, argv, "search-bench");
    StampCollection collection;
    const auto open = [&] {
        uint16_t opened = 0;
        EngineStatus closing = kDbOk;
        Check("OpenOrCreatePair", OpenOrCreatePair(run.data, run.index, &opened, &closing));
        Check("Take", collection.Take(opened, run.data, false));
    };
    open();
    std::fprintf(stderr, "search-bench: filling %u entries\n", run.count);
    Fill(collection, run.count);
    uint16_t handle = collection.Handle();
    const uint32_t largest = NumberOf(run.count - 1);

    Lcg random{777};
    std::vector<uint32_t> numbers(kFinds);
    std::vector<std::string> prefixes(kFinds);
    for (int i = 0; i < kFinds; ++i) {
        numbers[static_cast<size_t>(i)] = 1 + random.Next() % largest;
        prefixes[static_cast<size_t>(i)] = RandomKennung(random).substr(0, 3);
    }

    std::printf("search-bench, %u entries, %d rounds, least time\n\n", run.count, run.rounds);
    std::printf("%-34s %12s %12s %6s\n", "", "ours", "engine", "ratio");
    bool all_met = true;

    // Finds.
    const double number_find = LeastSeconds(run.rounds, [&] {
        for (const uint32_t number : numbers)
            Expect(FindFirst(collection, SearchQuery{EntrySearchKind::kCatalogueNumber, number, "", 0}).found,
                   "a catalogue-number find");
    });
    const double number_dbfind = LeastSeconds(run.rounds, [&] {
        for (uint32_t number : numbers) {
            RecordBuffer value{0, &number, sizeof number, 0, 0}, found{};
            const EngineStatus status = DbFind(handle, field::kKatalognummer, &found, &value);
            Expect(status == kDbOk || status == kDbWildcardNotFound, "DbFind");
        }
    });
    all_met &= Report({"catalogue-number find (10 000)", number_find, number_dbfind});

    const double kennung_find = LeastSeconds(run.rounds, [&] {
        for (const std::string& prefix : prefixes)
            static_cast<void>(FindFirst(collection, SearchQuery{EntrySearchKind::kKennung, 0, prefix, 0}));
    });
    const double kennung_dbfind = LeastSeconds(run.rounds, [&] {
        for (const std::string& prefix : prefixes) {
            RecordBuffer value{0, const_cast<char*>(prefix.data()), static_cast<uint16_t>(prefix.size()), 0,
                               0};
            RecordBuffer found{};
            static_cast<void>(DbFind(handle, field::kKennung, &found, &value));
        }
    });
    all_met &= Report({"Kennung-prefix find (10 000)", kennung_find, kennung_dbfind});

    // The text search that finds nothing reads every record once.
    const double text_search = LeastSeconds(run.rounds, [&] {
        const SearchHit hit = FindFirst(collection, SearchQuery{EntrySearchKind::kText, 0, "Flugpost", 0});
        Expect(!hit.found && hit.failure == kDbOk, "the text search");
    });
    uint32_t scanned = 0;
    const double scan = LeastSeconds(run.rounds, [&] {
        scanned = 0;
        Check("DbRewind", DbRewind(handle, field::kDataFile));
        while (DbStep(handle, field::kDataFile, &collection.Main(), 1) == kDbOk) ++scanned;
    });
    Expect(scanned == run.count, "the scan");
    all_met &= Report({"text search, whole file", text_search, scan});

    // The missing numbers of a range in the middle.
    const uint32_t von = largest / 2, bis = von + kRangeWidth - 1;
    size_t missing_count = 0;
    const ChosenConditions every{true, true, true, true, true, true, true, true, true};
    const double missing = LeastSeconds(run.rounds, [&] {
        const MissingNumbers found = FindMissingNumbers(collection, von, bis, every);
        Check("FindMissingNumbers", found.failure);
        missing_count = found.numbers.size();
    });
    Expect(missing_count == kRangeWidth / 10 || missing_count == kRangeWidth / 10 + 1, "the missing numbers");
    const double range_walk = LeastSeconds(run.rounds, [&] {
        uint32_t start = von, number = 0;
        RecordBuffer value{0, &start, sizeof start, 0, 0}, found{};
        static_cast<void>(DbFind(handle, field::kKatalognummer, &found, &value));
        RecordBuffer field_value{0, &number, sizeof number, 0, 0};
        for (int32_t step = 0; DbStep(handle, field::kKatalognummer, &collection.Main(), step) == kDbOk;
             step = 1) {
            Check("DbGetField", DbGetField(handle, field::kKatalognummer, &collection.Main(), &field_value));
            if (number > bis) break;
        }
    });
    all_met &= Report({"missing numbers of 100 000", missing, range_walk});

    // The table at entry 500 000 (or the middle) in each order: first just
    // after the collection was opened, then the least of K more.
    const uint32_t middle = std::min(500000u, run.count / 2);
    std::printf("\n%-34s %12s %12s %12s\n", "table opened at entry", "first", "least", "target");
    const EntryOrder orders[] = {EntryOrder::kCatalogueNumber, EntryOrder::kKennung, EntryOrder::kErhaltung};
    const char* const names[] = {"Katalognummer", "Kennung", "Erhaltung"};
    for (size_t k = 0; k < 3; ++k) {
        Check("Close", collection.Close());
        open();
        handle = collection.Handle();
        collection.SetStepOrder(orders[k]);
        EntryPlace place;
        const auto open_table = [&] {
            Expect(StepToOrdinal(collection, middle).result == StepResult::kRead, "the k-th entry");
            StampEntry entry{};
            Check("LoadEntry", LoadEntry(handle, collection.Main(), entry));
            for (int line = 1; line < kTableLines; ++line) {
                Expect(StepEntries(collection, 1).result == StepResult::kRead, "a table line");
                Check("LoadEntry", LoadEntry(handle, collection.Main(), entry));
            }
            Check("PlaceOfStepCursor", PlaceOfStepCursor(collection, place));
        };
        const double first = LeastSeconds(1, open_table);
        const double least = LeastSeconds(run.rounds, open_table);
        Expect(place.ordinal == middle + kTableLines - 1 && place.count == run.count, "the position line");
        const bool met = first * 1000.0 <= kTableTargetMs;
        all_met &= met;
        std::printf("%u in %-22s %9.3f ms %9.3f ms %9.1f ms  %s\n", middle, names[k], first * 1000.0,
                    least * 1000.0, kTableTargetMs, met ? "met" : "MISSED");
    }

    Check("Close", collection.Close());
    std::filesystem::remove_all(run.folder);
    return all_met ? 0 : 1;
}
