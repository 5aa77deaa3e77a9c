// Stamp collections made and read back behind the program's back with the
// engine: their entries and owner data, for every test that gives the
// program a collection or judges what it left in one.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/db.h"
#include "records/owner_data.h"
#include "stamps/stamp_dictionary.h"

namespace stamp_collections {

// One entry as its record holds its texts (CP1252); the catalogue number as a number.
struct Stamp {
    uint32_t katalognummer = 0;
    std::string kennung, erhaltung, menge, kennzeichen;
    std::string katalogpreis, einkaufspreis, verkaufspreis;
    std::string bild{};  // defaulted: lists that keep no picture leave it out

    bool operator==(const Stamp&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stamp& s);

// The pair `base`.ZBK/.IDX opened with the engine (made when missing) while
// the object lives; `mode` holds file options for a new pair (kFileCheckValue).
// The user-data area of a pair as stored: its first bytes (as many as the
// owner data block holds) and its whole length.
struct StoredOwnerData {
    OwnerDataBlock block{};
    uint16_t length = 0;
};

class Pair {
public:
    explicit Pair(const std::string& base, uint16_t mode = 0);
    ~Pair();
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    EngineStatus Status() const { return status_; }
    uint16_t Handle() const { return handle_; }

    void Insert(const Stamp& s);
    // Every record in catalogue-number order.
    std::vector<Stamp> Records();
    OwnerDataBlock Owner() { return StoredOwner().block; }
    StoredOwnerData StoredOwner();
    void SetOwner(OwnerDataBlock block);

private:
    void Put(uint16_t id, const void* data, size_t length);
    void PutText(uint16_t id, const std::string& text);
    std::string Text(uint16_t id);

    std::string data_, index_;
    uint16_t handle_ = 0;
    EngineStatus status_ = 0;
    RecordBuffer record_{};
};

OwnerDataBlock Owner(const char* sammelgebiet, const char* nachname, char list_kind);

// Creates the pair `base` with its owner data and records.
void MakeList(const std::string& base, const OwnerDataBlock& owner, const std::vector<Stamp>& stamps,
              uint16_t mode = 0);

std::vector<Stamp> RecordsOf(const std::string& base);
OwnerDataBlock OwnerOf(const std::string& base);
StoredOwnerData StoredOwnerOf(const std::string& base);

}  // namespace stamp_collections
