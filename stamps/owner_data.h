// The owner data of a collection: 214 bytes in the user-data area of its
// data file header, stored byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct OwnerDataBlock {
    char sammelgebiet[37];
    char anrede[9];
    char vorname[17];
    char nachname[27];
    char strasse[27];
    char postleitzahl[8];
    char ort[27];
    char land[22];
    char telefon[27];
    char list_kind;  // a ListKind's stored form
    char reserved[12];
};
static_assert(sizeof(OwnerDataBlock) == 214);
static_assert(offsetof(OwnerDataBlock, anrede) == 37);
static_assert(offsetof(OwnerDataBlock, vorname) == 46);
static_assert(offsetof(OwnerDataBlock, nachname) == 63);
static_assert(offsetof(OwnerDataBlock, strasse) == 90);
static_assert(offsetof(OwnerDataBlock, postleitzahl) == 117);
static_assert(offsetof(OwnerDataBlock, ort) == 125);
static_assert(offsetof(OwnerDataBlock, land) == 152);
static_assert(offsetof(OwnerDataBlock, telefon) == 174);
static_assert(offsetof(OwnerDataBlock, list_kind) == 201);
static_assert(offsetof(OwnerDataBlock, reserved) == 202);

// The text of a field, which a foreign or damaged file may have left
// without its terminating zero: it never reaches into the next field.
template <size_t N>
std::string_view OwnerText(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return std::string_view(field, length);
}

// Vorname and Nachname, as far as the owner data give them.
inline std::string OwnerName(const OwnerDataBlock& owner) {
    std::string name(OwnerText(owner.vorname));
    const std::string_view nachname = OwnerText(owner.nachname);
    if (!name.empty() && !nachname.empty()) name += ' ';
    name += nachname;
    return name;
}
