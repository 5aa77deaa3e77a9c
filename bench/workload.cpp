/*
 * Draws the records and search values from one seeded generator and works out in memory what each
 * phase must return. MakeWorkload fills the inputs first; Expect then sorts pointers to the
 * records and feeds them to the same Digest::Add the stores use, so a store's digests and counts
 * can be compared directly. The order of the random draws is part of the workload: one draw more
 * or less shifts the values after it.
 */
#include "bench/workload.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

namespace bench {
namespace {

constexpr uint64_t kSeed = 0x5EED1995;
constexpr uint32_t kHighestRandomNumber = 999999;
constexpr size_t kFinds = 10000;
constexpr size_t kRankReads = 1000;
constexpr size_t kBildOffset = 60;
constexpr uint8_t kNoPictureMarker = 0xF8;

// splitmix64: the same sequence with every compiler and library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough for a benchmark: the modulo bias is below 1e-12.
    uint32_t Between(uint32_t low, uint32_t high) {
        // low must not exceed high, and the full 32-bit range is not allowed: high - low + 1 would
        // wrap to 0 and the modulo would divide by zero.
        return low + static_cast<uint32_t>(Next() % (high - low + 1));
    }

private:
    uint64_t state_;
};

// What automatic numbering stores: number and Erhaltung, the picture marker,
// every other field empty.
RecordBytes MakeRecord(uint32_t number, uint32_t sequence) {
    RecordBytes r{};
    std::memcpy(r.data(), &number, sizeof number);  // little-endian hosts only
    // Cycles through '0' to '8': sequence 1 gives '0', 9 gives '8' and 10 gives '0' again.
    r[kErhaltungOffset] = static_cast<uint8_t>('0' + (sequence - 1) % 9);
    r[kBildOffset] = kNoPictureMarker;
    return r;
}

void Expect(Workload& w) {
    std::vector<const uint8_t*> all;
    // all points into the vectors of w, so neither may grow while it is in use. Bulk goes in first
    // because ties keep this order.
    all.reserve(w.bulk.size() + w.random.size());
    for (const auto& r : w.bulk) all.push_back(r.data());
    for (const auto& r : w.random) all.push_back(r.data());
    // Stable: equal numbers stay in insertion order.
    std::stable_sort(all.begin(), all.end(),
                     [](const uint8_t* a, const uint8_t* b) { return Katalognummer(a) < Katalognummer(b); });

    for (const uint8_t* r : all) w.scan.Add(r);
    for (uint32_t v : w.findValues) {
        auto it = std::lower_bound(all.begin(), all.end(), v,
                                   [](const uint8_t* r, uint32_t value) { return Katalognummer(r) < value; });
        if (it != all.end()) w.found.Add(*it);
    }
    for (uint32_t k : w.ranks) w.ranked.Add(all[k - 1]);
    w.count = all.size();
    // Every second record in order goes: ordinals 2, 4, 6, ...
    for (size_t i = 0; i < all.size(); i += 2) w.remaining.Add(all[i]);
    // Rounds down: of 5 records 2 are deleted, and ordinals 1, 3 and 5 remain.
    w.deleted = all.size() / 2;
}

}  // namespace

uint32_t Katalognummer(const uint8_t* record) {
    uint32_t number;
    std::memcpy(&number, record, sizeof number);
    return number;
}

void Digest::Add(const uint8_t* record) {
    constexpr uint64_t kPrime = 0x100000001B3ull;
    uint64_t head, tail;
    std::memcpy(&head, record, sizeof head);
    // head covers bytes 0 to 7 and tail bytes 7 to 14, so byte 7 counts twice and a difference
    // from byte 15 on goes unnoticed.
    std::memcpy(&tail, record + 7, sizeof tail);  // up to the end of Erhaltung
    hash = ((hash ^ head) * kPrime ^ tail) * kPrime;
    ++count;
}

Workload MakeWorkload(uint32_t n) {
    Workload w;
    // Set before any record is made, as FirstSequence(w, true) returns n + 1.
    w.n = n;
    Random random(kSeed);
    w.bulk.reserve(n);
    for (uint32_t i = 0; i < n; ++i) w.bulk.push_back(MakeRecord(i + 1, FirstSequence(w, false) + i));
    w.random.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        RecordBytes r = MakeRecord(random.Between(1, kHighestRandomNumber), FirstSequence(w, true) + i);
        uint32_t letters = random.Between(1, kKennungSize);
        for (uint32_t j = 0; j < letters; ++j) {
            uint32_t letter = random.Between(0, 51);
            r[kKennungOffset + j] = static_cast<uint8_t>(letter < 26 ? 'A' + letter : 'a' + letter - 26);
        }
        w.random.push_back(r);
    }
    for (size_t i = 0; i < kFinds; ++i) w.findValues.push_back(random.Between(1, kHighestRandomNumber));
    // Ranks reach 2 * n because both phases insert n records. n must be at least 1, or Between
    // divides by zero.
    for (size_t i = 0; i < kRankReads; ++i) w.ranks.push_back(random.Between(1, 2 * n));
    Expect(w);
    return w;
}

int CompareKennung(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength) {
    // Past its length a field reads as zero, so a prefix sorts first: "Ab" against "aBc" matches
    // twice, then 0 < 'c' gives -1.
    for (size_t i = 0;; ++i) {
        int x = i < aLength ? std::tolower(a[i]) : 0;
        int y = i < bLength ? std::tolower(b[i]) : 0;
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

}  // namespace bench
