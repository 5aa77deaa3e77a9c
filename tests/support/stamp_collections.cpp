/*
 * Writes and reads stamp collections straight through the engine. A Pair keeps the two files open
 * together with one record buffer, which Insert fills field by field and Records refills with each
 * step. MakeList, RecordsOf and StoredOwnerOf each open a Pair of their own for the one call, so
 * the files are closed again when they return.
 */
#include "tests/support/stamp_collections.h"

#include <gtest/gtest.h>

#include <cstring>

namespace stamp_collections {

namespace {

constexpr uint16_t kInfoUserData = 4;

}  // namespace

// Lets gtest print the stamps of a failed comparison: number 7 with Kennung K and Erhaltung 1
// comes out as {7 'K' '1' '' '' // ''}.
std::ostream& operator<<(std::ostream& out, const Stamp& s) {
    return out << "{" << s.katalognummer << " '" << s.kennung << "' '" << s.erhaltung << "' '" << s.menge
               << "' '" << s.kennzeichen << "' " << s.katalogpreis << "/" << s.einkaufspreis << "/"
               << s.verkaufspreis << " '" << s.bild << "'}";
}

Pair::Pair(const std::string& base, uint16_t mode) : data_(base + ".ZBK"), index_(base + ".IDX") {
    OpenRequest request{data_.c_str(), index_.c_str(), 0, nullptr, mode, mode, 0, 0};
    status_ = DbOpenPair(kStampDictionaryId, &request, &handle_);
    if (status_ == kDbOk) {
        // EXPECT, because ASSERT expands to a return of a void expression, which a constructor or
        // destructor may not contain.
        EXPECT_EQ(DbAllocBuffer(handle_, field::kDataFile, &record_), kDbOk);
    }
}

Pair::~Pair() {
    if (handle_ == 0) return;
    DbFreeBuffer(&record_);
    EXPECT_EQ(DbClose(handle_), kDbOk) << data_;
}

void Pair::Insert(const Stamp& s) {
    uint32_t number = s.katalognummer;
    // All nine fields are put, empty texts too: record_ is reused, and a field left out could keep
    // the value of the stamp before.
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

std::vector<Stamp> Pair::Records() {
    std::vector<Stamp> stamps;
    EXPECT_EQ(DbRewind(handle_, field::kKatalognummer), kDbOk);
    EngineStatus status;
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
    // Any status but kDbOk ends the loop, and only kDbNotFound is the regular end. After another
    // one the test fails, but the records read so far are still returned.
    EXPECT_EQ(status, kDbNotFound);
    return stamps;
}

StoredOwnerData Pair::StoredOwner() {
    StoredOwnerData stored;
    RecordBuffer value{0, &stored.block, sizeof stored.block, 0, 0};
    EXPECT_EQ(DbReadInfo(handle_, &value, kInfoUserData), kDbOk);
    // Taken after the call: the length goes in as the room in block, and what the engine leaves
    // there is the stored length.
    stored.length = value.length;
    return stored;
}

void Pair::SetOwner(OwnerDataBlock block) {
    RecordBuffer value{0, &block, sizeof block, 0, 0};
    ASSERT_EQ(DbWriteInfo(handle_, &value, kInfoUserData), kDbOk);
}

void Pair::Put(uint16_t id, const void* data, size_t length) {
    // RecordBuffer serves reading and writing alike, so its pointer is not const. The length has
    // to fit into 16 bits.
    RecordBuffer value{0, const_cast<void*>(data), static_cast<uint16_t>(length), 0, 0};
    ASSERT_EQ(DbPutField(handle_, id, &record_, &value), kDbOk);
}

void Pair::PutText(uint16_t id, const std::string& text) { Put(id, text.c_str(), text.size()); }

std::string Pair::Text(uint16_t id) {
    // Zeroed, as the returned string ends at the first zero byte; a field read this way must be
    // shorter than 80 bytes.
    char text[80] = {};
    RecordBuffer value{0, text, 0, 0, 0};
    EXPECT_EQ(DbGetField(handle_, id, &record_, &value), kDbOk);
    return text;
}

OwnerDataBlock Owner(const char* sammelgebiet, const char* nachname, char list_kind) {
    OwnerDataBlock block{};
    // Copies at most one byte less than the array holds. The last byte stays zero from block{}, so
    // a longer name is cut but still terminated.
    std::strncpy(block.sammelgebiet, sammelgebiet, sizeof block.sammelgebiet - 1);
    std::strncpy(block.nachname, nachname, sizeof block.nachname - 1);
    block.list_kind = list_kind;
    return block;
}

void MakeList(const std::string& base, const OwnerDataBlock& owner, const std::vector<Stamp>& stamps,
              uint16_t mode) {
    Pair pair(base, mode);
    ASSERT_EQ(pair.Status(), kDbOk) << base;
    pair.SetOwner(owner);
    for (const Stamp& s : stamps) pair.Insert(s);
}

std::vector<Stamp> RecordsOf(const std::string& base) {
    Pair pair(base);
    EXPECT_EQ(pair.Status(), kDbOk) << base;
    return pair.Status() == kDbOk ? pair.Records() : std::vector<Stamp>{};
}

OwnerDataBlock OwnerOf(const std::string& base) { return StoredOwnerOf(base).block; }

StoredOwnerData StoredOwnerOf(const std::string& base) {
    Pair pair(base);
    EXPECT_EQ(pair.Status(), kDbOk) << base;
    return pair.Status() == kDbOk ? pair.StoredOwner() : StoredOwnerData{};
}

}  // namespace stamp_collections
