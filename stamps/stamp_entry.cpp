/*
 * Ties each record field to its text in StampEntry by offset and size, so that code walking
 * StampFields reaches a text through FieldText without naming the member. The table is checked at
 * compile time, and the span handed out stays valid for the whole run.
 */
#include "stamps/stamp_entry.h"

#include <array>
#include <cstring>

namespace {

using K = StampFieldKind;

// The rows follow the lists, not the struct, where kennzeichen stands before the prices; offsetof
// keeps the two orders independent.
constexpr std::array<StampField, 9> kFields{{
    {field::kKatalognummer, "Katalognummer", 10, K::kNumber, offsetof(StampEntry, katalognummer),
     sizeof StampEntry::katalognummer},
    {field::kKennung, "Kennung", 8, K::kText, offsetof(StampEntry, kennung), sizeof StampEntry::kennung},
    {field::kErhaltung, "Erhaltung", 3, K::kCondition, offsetof(StampEntry, erhaltung),
     sizeof StampEntry::erhaltung},
    {field::kMenge, "Menge", 8, K::kQuantity, offsetof(StampEntry, menge), sizeof StampEntry::menge},
    {field::kKatalogpreis, "Katalogpreis", 10, K::kPrice, offsetof(StampEntry, katalogpreis),
     sizeof StampEntry::katalogpreis},
    {field::kEinkaufspreis, "Einkaufspreis", 10, K::kPrice, offsetof(StampEntry, einkaufspreis),
     sizeof StampEntry::einkaufspreis},
    {field::kVerkaufspreis, "Verkaufspreis", 10, K::kPrice, offsetof(StampEntry, verkaufspreis),
     sizeof StampEntry::verkaufspreis},
    {field::kKennzeichen, "Kennzeichen", 7, K::kMarks, offsetof(StampEntry, kennzeichen),
     sizeof StampEntry::kennzeichen},
    {field::kBild, "Bild", 70, K::kPicture, offsetof(StampEntry, bild), sizeof StampEntry::bild},
}};

// Every text buffer has room for what its field returns and the zero.
constexpr bool EveryBufferHoldsItsField() {
    for (const StampField& field : kFields) {
        // The extra one is the terminating zero: Erhaltung stores 3 characters and needs the 4
        // bytes it has.
        if (field.size < field.width + 1u) return false;
    }
    return true;
}

}  // namespace

static_assert(EveryBufferHoldsItsField());

// Works only while StampEntry consists of plain char arrays; a std::string member would be
// corrupted.
void StampEntry::Clear() { std::memset(this, 0, sizeof *this); }

std::span<const StampField> StampFields() { return kFields; }
