// The printed comparison: seconds and operations per second for each phase
// and store, our ratio to the fastest peer, the file sizes, and as the last
// line the smallest ratio of the default configuration.  Ratios and
// operations per second use CPU seconds: on a shared machine the wall clock
// also counts other programs' time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/workload.h"

namespace bench {

constexpr size_t kPhaseCount = 8;

struct StoreResult {
    std::string store;
    bool ours = false;
    std::array<double, kPhaseCount> wallSeconds{};
    std::array<double, kPhaseCount> cpuSeconds{};  // user + system of this process
    std::array<bool, kPhaseCount> correct{};
    uint64_t fileBytes = 0;
};

// "velmaro" is the default configuration; the ratio line is about it.
// Returns false when a store delivered a wrong result somewhere.
bool PrintReport(const Workload& workload, const std::vector<StoreResult>& results);

}  // namespace bench
