// One store under test: our engine or a peer, driven through the phases of
// the workload.  A store that fails reports why and ends the program: a
// benchmark with a broken store has nothing to say.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/workload.h"

namespace bench {

class Store {
public:
    virtual ~Store() = default;
    virtual std::string Name() const = 0;
    // Creates an empty store in `directory` (not timed).
    virtual void Create(const std::string& directory) = 0;
    // Phases 1 and 2; the records are numbered from firstSequence.
    virtual void Insert(const std::vector<RecordBytes>& records, uint32_t firstSequence) = 0;
    // Phases 3 and 8: every record in catalogue-number order.
    virtual Digest Scan() = 0;
    // Phase 4: the first record whose number is the value or greater.
    virtual Digest Find(const std::vector<uint32_t>& values) = 0;
    // Phase 5: the k-th record (from 1) in catalogue-number order.
    virtual Digest ReadRanks(const std::vector<uint32_t>& ranks) = 0;
    // Phase 6.
    virtual uint64_t Count() = 0;
    // Phase 7: deletes records 2, 4, 6, ... in catalogue-number order.
    virtual uint64_t DeleteEverySecond() = 0;
    // Phase 8 (with Scan): closes and opens the store again.
    virtual void Reopen() = 0;
    virtual void Close() = 0;
    // The files the store keeps, for their sizes.
    virtual std::vector<std::string> Files() const = 0;
};

std::unique_ptr<Store> MakeVelmaroStore(uint16_t bufferCount);
std::unique_ptr<Store> MakeSqliteStore();
std::unique_ptr<Store> MakeBerkeleyStore();
// mapSize: the largest the file may grow to.
std::unique_ptr<Store> MakeLmdbStore(size_t mapSize);

// Prints "store: what failed (code)" and ends the program.
[[noreturn]] void Fail(const std::string& store, const std::string& what, long code);

}  // namespace bench
