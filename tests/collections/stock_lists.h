// Stock lists and filter files made and read back behind the program's
// back with the engine, for the filter, comparison and exchange scenarios,
// and the check that velmaro-check finds a collection in order.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/db.h"
#include "records/owner_data.h"
#include "records/stamp_dictionary.h"

namespace stock_lists {

// Drives the engine's own calls to write and read record pairs without going through the program.
// A Pair opens both files in its constructor, passes its data through one record buffer it owns,
// and closes them in its destructor. MakeList writes the owner data and then the records;
// RecordsOf and OwnerOf open the pair again for a single read. Because each helper keeps its Pair
// local, the files are closed by the time it returns, and CheckExitStatus can then examine them
// from a separate process.
constexpr uint16_t kInfoUserData = 4;

// One record as its texts; the catalogue number as a number.
struct Stamp {
    uint32_t katalognummer = 0;
    std::string kennung, erhaltung, menge, kennzeichen;
    std::string katalogpreis, einkaufspreis, verkaufspreis, bild;

    // Prices and quantities compare as texts, so "1,5" and "1,50" count as different.
    bool operator==(const Stamp&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Stamp& s) {
    return out << "{" << s.katalognummer << " '" << s.kennung << "' '" << s.erhaltung << "' '" << s.menge
               << "' '" << s.kennzeichen << "' " << s.katalogpreis << "/" << s.einkaufspreis << "/"
               << s.verkaufspreis << " '" << s.bild << "'}";
}

// The pair `base`.ZBK/.IDX opened with the engine while the object lives.
class Pair {
public:
    // Other methods need a successful open, so callers check Status() first: the record buffer is
    // allocated only then. EXPECT is used because a fatal assertion cannot return from a
    // constructor.
    explicit Pair(const std::string& base) : data_(base + ".ZBK"), index_(base + ".IDX") {
        OpenRequest request{data_.c_str(), index_.c_str(), 0, nullptr, 0, 0, 0, 0};
        status_ = DbOpenPair(kStampDictionaryId, &request, &handle_);
        if (status_ == kDbOk) {
            EXPECT_EQ(DbAllocBuffer(handle_, field::kDataFile, &record_), kDbOk);
        }
    }
    // Handle 0 stands for a pair that never opened, with nothing to release. Otherwise the buffer
    // is freed while the handle is still open.
    ~Pair() {
        if (handle_ == 0) return;
        DbFreeBuffer(&record_);
        EXPECT_EQ(DbClose(handle_), kDbOk) << data_;
    }
    // A copy would free the same buffer and close the same handle a second time.
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    EngineStatus Status() const { return status_; }
    uint16_t Handle() const { return handle_; }

    // Sets every field of Stamp, empty texts included, so nothing from the previous record stays
    // in the shared buffer.
    void Insert(const Stamp& s) {
        uint32_t number = s.katalognummer;
        Put(field::kKatalognummer, &number, sizeof number);
        PutText(field::kKennung, s.kennung);
        PutText(field::kErhaltung, s.erhaltung);
        PutText(field::kMenge, s.menge);
        PutText(field::kKennzeichen, s.kennzeichen);
        PutText(field::kKatalogpreis, s.katalogpreis);
        PutText(field::kEinkaufspreis, s.einkaufspreis);
        PutText(field::kVerkaufspreis, s.verkaufspreis);
        PutText(field::kBild, s.bild);
        ASSERT_EQ(DbInsert(handle_, &record_), kDbOk);
    }

    // Every record in catalogue-number order.
    std::vector<Stamp> Records() {
        std::vector<Stamp> stamps;
        EXPECT_EQ(DbRewind(handle_, field::kKatalognummer), kDbOk);
        EngineStatus status;
        // After the rewind, the first step of 1 lands on the first record. Any status but kDbOk
        // ends the loop; the check behind it tells the end of the key from a real error.
        while ((status = DbStep(handle_, field::kKatalognummer, &record_, 1)) == kDbOk) {
            Stamp s;
            RecordBuffer number{0, &s.katalognummer, sizeof s.katalognummer, 0, 0};
            EXPECT_EQ(DbGetField(handle_, field::kKatalognummer, &record_, &number), kDbOk);
            s.kennung = Text(field::kKennung);
            s.erhaltung = Text(field::kErhaltung);
            s.menge = Text(field::kMenge);
            s.kennzeichen = Text(field::kKennzeichen);
            s.katalogpreis = Text(field::kKatalogpreis);
            s.einkaufspreis = Text(field::kEinkaufspreis);
            s.verkaufspreis = Text(field::kVerkaufspreis);
            s.bild = Text(field::kBild);
            stamps.push_back(s);
        }
        EXPECT_EQ(status, kDbNotFound);
        return stamps;
    }

    OwnerDataBlock Owner() {
        OwnerDataBlock block{};
        RecordBuffer value{0, &block, sizeof block, 0, 0};
        EXPECT_EQ(DbReadInfo(handle_, &value, kInfoUserData), kDbOk);
        return block;
    }

    // Taken by value because RecordBuffer needs a pointer to modifiable data.
    void SetOwner(OwnerDataBlock block) {
        RecordBuffer value{0, &block, sizeof block, 0, 0};
        ASSERT_EQ(DbWriteInfo(handle_, &value, kInfoUserData), kDbOk);
    }

private:
    void Put(uint16_t id, const void* data, size_t length) {
        // RecordBuffer serves reading and writing with one non-const pointer, hence the cast. The
        // length is narrowed to 16 bits, so data must stay below 65536 bytes.
        RecordBuffer value{0, const_cast<void*>(data), static_cast<uint16_t>(length), 0, 0};
        ASSERT_EQ(DbPutField(handle_, id, &record_, &value), kDbOk);
    }
    // The terminator is not counted: "ABC" is stored with length 3 and an empty text with length
    // 0.
    void PutText(uint16_t id, const std::string& text) { Put(id, text.c_str(), text.size()); }
    std::string Text(uint16_t id) {
        char text[80] = {};
        RecordBuffer value{0, text, 0, 0, 0};
        EXPECT_EQ(DbGetField(handle_, id, &record_, &value), kDbOk);
        return text;
    }

    std::string data_, index_;
    uint16_t handle_ = 0;
    EngineStatus status_ = 0;
    RecordBuffer record_{};
};

inline OwnerDataBlock Owner(const char* sammelgebiet, const char* nachname, char list_kind) {
    OwnerDataBlock block{};
    // Copying one byte less than the field into a zeroed block cuts long names and keeps the
    // terminator.
    std::strncpy(block.sammelgebiet, sammelgebiet, sizeof block.sammelgebiet - 1);
    std::strncpy(block.nachname, nachname, sizeof block.nachname - 1);
    block.list_kind = list_kind;
    return block;
}

// Creates the pair `base` with its owner data and records.
inline void MakeList(const std::string& base, const OwnerDataBlock& owner, const std::vector<Stamp>& stamps) {
    Pair pair(base);
    ASSERT_EQ(pair.Status(), kDbOk) << base;
    pair.SetOwner(owner);
    for (const Stamp& s : stamps) pair.Insert(s);
}

// A failed open is recorded as a test failure and yields an empty list, so the caller's comparison
// still runs.
inline std::vector<Stamp> RecordsOf(const std::string& base) {
    Pair pair(base);
    EXPECT_EQ(pair.Status(), kDbOk) << base;
    return pair.Status() == kDbOk ? pair.Records() : std::vector<Stamp>{};
}

inline OwnerDataBlock OwnerOf(const std::string& base) {
    Pair pair(base);
    EXPECT_EQ(pair.Status(), kDbOk) << base;
    return pair.Status() == kDbOk ? pair.Owner() : OwnerDataBlock{};
}

// velmaro-check's exit status for the pair `base`: 0 when it finds nothing.
inline int CheckExitStatus(const std::string& base) {
    // The quotes keep spaces in the path together; the base itself must not contain a single
    // quote.
    const std::string command = std::string(VELMARO_CHECK_PROGRAM) + " '" + base + ".ZBK' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // An exit status lies between 0 and 255, so -1 for a process that did not exit normally cannot
    // be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace stock_lists
