// The workload every store runs: the records, the search values and what
// each phase must deliver, all made from a fixed seed so every store (and
// every run) sees the same records in the same order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The 130-byte stamp record: catalogue number (little-endian) at 0, Kennung
// at 4 (8 bytes), Erhaltung at 12 (3 bytes), picture name at 60.
constexpr size_t kRecordLength = 130;
constexpr size_t kKennungOffset = 4, kKennungSize = 8;
constexpr size_t kErhaltungOffset = 12, kErhaltungSize = 3;

using RecordBytes = std::array<uint8_t, kRecordLength>;

uint32_t Katalognummer(const uint8_t* record);

// An order-sensitive fingerprint of the records a phase read.
struct Digest {
    uint64_t count = 0;
    uint64_t hash = 0;
    void Add(const uint8_t* record);
    bool operator==(const Digest&) const = default;
};

struct Workload {
    uint32_t n = 0;
    std::vector<RecordBytes> bulk;     // phase 1: numbers 1..n ascending
    std::vector<RecordBytes> random;   // phase 2: random numbers and Kennungen
    std::vector<uint32_t> findValues;  // phase 4: catalogue numbers to find
    std::vector<uint32_t> ranks;       // phase 5: k (from 1) in catalogue-number order

    // What a correct store delivers.
    Digest scan;           // phase 3: all records in catalogue-number order
    Digest found;          // phase 4: the record found for each value
    Digest ranked;         // phase 5: the k-th record for each k
    uint64_t count = 0;    // phase 6
    uint64_t deleted = 0;  // phase 7
    Digest remaining;      // phase 8: the records left, in order
};

// Records are numbered in insertion order from 1 (bulk first): the key of
// the stores that need a unique primary key.  Every store orders equal
// catalogue numbers by this number, as the engine orders them by position.
inline uint32_t FirstSequence(const Workload& w, bool randomPhase) { return randomPhase ? w.n + 1 : 1; }

// Builds the workload for n records per insert phase (seeded, deterministic).
Workload MakeWorkload(uint32_t n);

// Case-insensitive order of two zero-padded Kennung fields (ASCII letters),
// for the stores that need a comparison of their own.
int CompareKennung(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength);

}  // namespace bench
