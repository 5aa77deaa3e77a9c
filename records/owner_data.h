// The owner data of a collection: 214 bytes in the user-data area of its
// data file header, the dialog that writes them and the two displays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/types.h"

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
    char list_kind;
    char reserved[12];
};
static_assert(sizeof(OwnerDataBlock) == 214);

// The owner data of the open collection.
extern OwnerDataBlock OwnerData;

// The text of a field, which a foreign or damaged file may have left
// without its terminating zero: it never reaches into the next field.
template <size_t N>
std::string_view OwnerText(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return std::string_view(field, length);
}

// The display name of a ListKind; empty for a character that has none.
const char* ListKindName(char kind);

bool ReadOwnerData(WindowHandle owner);
void WriteOwnerData(WindowHandle owner);
// Runs DATEIDATEN over the open collection (EditBrush prepared by the caller).
void RunOwnerDataDialog(WindowHandle owner);
void ShowOwnerData();
void ShowFileInfo();

intptr_t INFODLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
