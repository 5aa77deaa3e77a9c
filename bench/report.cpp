/*
 * Prints the results of a benchmark run as three tables over the same phases, then the file sizes,
 * wrong results and weakest phase. PrintReport drives it, calling PrintTable once for each view;
 * both use Ratio to set one of our stores against the fastest peer. A phase number indexes the
 * names, the operation counts and the arrays in StoreResult alike, so their orders must agree. The
 * workload and results are only read.
 */
#include "bench/report.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace bench {
namespace {

// A name left out here would still compile and leave a null pointer for printf, so this list has
// to grow with kPhaseCount.
constexpr const char* kPhaseNames[kPhaseCount] = {
    "1 bulk insert",  "2 random insert", "3 scan",        "4 finds",
    "5 k-th records", "6 count",         "7 delete half", "8 reopen+scan",
};

// Operations per phase: records, searches or reads.
uint64_t PhaseOps(const Workload& w, size_t phase) {
    const uint64_t n = w.n;
    // The scan reads what both insert phases stored, hence 2 * n: 2000 records for n = 1000.
    // Counting is a single operation however many records there are.
    const uint64_t ops[kPhaseCount] = {
        n, n, 2 * n, w.findValues.size(), w.ranks.size(), 1, w.deleted, w.remaining.count};
    return ops[phase];
}

// Fastest peer time / our time: above 1 means we are faster.
double Ratio(const std::vector<StoreResult>& results, const StoreResult& ours, size_t phase) {
    // Without a peer this stays infinite and so does the ratio; both callers check that a peer
    // exists first.
    double fastestPeer = std::numeric_limits<double>::infinity();
    for (const StoreResult& r : results)
        if (!r.ours) fastestPeer = std::min(fastestPeer, r.cpuSeconds[phase]);
    // The floor of 1e-9 avoids dividing by zero when a phase is too short to measure. Peers at 0.6
    // and 0.9 s against our 0.3 s give 2.0.
    return fastestPeer / std::max(ours.cpuSeconds[phase], 1e-9);
}

// The order matters: the value indexes the titles in PrintTable.
enum class Table { Wall, Cpu, Rates };

void PrintTable(const Workload& w, const std::vector<StoreResult>& results, Table table) {
    const bool rates = table == Table::Rates;
    const bool ratios = table == Table::Cpu && std::any_of(results.begin(), results.end(),
                                                           [](const StoreResult& r) { return !r.ours; });
    const char* title[] = {"wall seconds", "cpu seconds", "ops/cpu second"};
    std::printf("%-16s %8s", title[static_cast<int>(table)], "ops");
    for (const StoreResult& r : results) std::printf(" %13s", r.store.c_str());
    if (ratios)
        for (const StoreResult& r : results)
            if (r.ours) std::printf(" %13s", ("ratio " + r.store).c_str());
    std::printf("\n");
    for (size_t p = 0; p < kPhaseCount; ++p) {
        std::printf("%-16s %8llu", kPhaseNames[p], static_cast<unsigned long long>(PhaseOps(w, p)));
        for (const StoreResult& r : results) {
            double seconds = table == Table::Wall ? r.wallSeconds[p] : r.cpuSeconds[p];
            double value = rates ? PhaseOps(w, p) / std::max(seconds, 1e-9) : seconds;
            // The mark fills the thirteenth column, so numbers stay aligned with the headings; '!'
            // flags a wrong result.
            std::printf(rates ? " %12.0f%c" : " %12.6f%c", value, r.correct[p] ? ' ' : '!');
        }
        if (ratios)
            for (const StoreResult& r : results)
                if (r.ours) std::printf(" %13.3f", Ratio(results, r, p));
        std::printf("\n");
    }
}

}  // namespace

bool PrintReport(const Workload& w, const std::vector<StoreResult>& results) {
    std::printf("engine-bench: N = %u (%llu records after the insert phases)\n\n", w.n,
                static_cast<unsigned long long>(w.count));
    std::printf("ratio = fastest peer's cpu seconds / ours: above 1 we are faster\n\n");
    PrintTable(w, results, Table::Cpu);
    std::printf("\n");
    PrintTable(w, results, Table::Rates);
    std::printf("\n");
    PrintTable(w, results, Table::Wall);
    std::printf("\nfile sizes (bytes, after phase 8)\n");
    for (const StoreResult& r : results)
        std::printf("  %-13s %12llu\n", r.store.c_str(), static_cast<unsigned long long>(r.fileBytes));
    bool allCorrect = true;
    for (const StoreResult& r : results)
        for (size_t p = 0; p < kPhaseCount; ++p)
            if (!r.correct[p]) {
                allCorrect = false;
                std::printf("WRONG RESULT: %s in phase %s\n", r.store.c_str(), kPhaseNames[p]);
            }
    if (allCorrect) std::printf("every store delivered the expected records in every phase\n");

    // The default configuration runs first.
    auto ours = std::find_if(results.begin(), results.end(), [](const StoreResult& r) { return r.ours; });
    bool peers = std::any_of(results.begin(), results.end(), [](const StoreResult& r) { return !r.ours; });
    if (ours == results.end() || !peers) return allCorrect;
    size_t slowest = 0;
    // Finds the smallest ratio, not the longest time. The strict comparison keeps the earlier
    // phase on a tie: 1.8, 0.7, 0.7 picks the second.
    for (size_t p = 1; p < kPhaseCount; ++p)
        if (Ratio(results, *ours, p) < Ratio(results, *ours, slowest)) slowest = p;
    std::printf("slowest ratio: %.3f (%s)\n", Ratio(results, *ours, slowest), kPhaseNames[slowest]);
    return allCorrect;
}

}  // namespace bench
