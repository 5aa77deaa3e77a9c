// One stamp entry as text, and the one table of its fields that every list,
// check, record step, printout and export walks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "stamps/stamp_dictionary.h"

// The nine texts of an entry.  Each buffer holds one character more than
// its record field can return, so a loaded value always ends with a zero.
struct StampEntry {
    char katalognummer[17];
    char kennung[9];
    char erhaltung[4];
    char menge[9];
    char kennzeichen[8];
    char katalogpreis[11];
    char einkaufspreis[11];
    char verkaufspreis[11];
    char bild[71];

    void Clear();
};

// How a field's text is kept in the record.
enum class StampFieldKind : uint8_t {
    kNumber,     // a 32-bit number, shown as its decimal digits
    kText,       // free text
    kCondition,  // one condition code '0' to '8'
    kQuantity,   // digits
    kPrice,      // digits with one point
    kMarks,      // trading marks
    kPicture,    // a picture file's path, or the no-picture mark
};

struct StampField {
    uint16_t id;       // dictionary entry id
    const char* name;  // the German field name the program shows
    uint16_t width;    // characters the record field stores
    StampFieldKind kind;
    size_t offset;  // of the field's text in StampEntry
    size_t size;    // of that buffer, its terminating zero included
};

// The fields in the order the lists show them: Katalognummer, Kennung,
// Erhaltung, Menge, the three prices, Kennzeichen, then the picture.
std::span<const StampField> StampFields();

inline char* FieldText(StampEntry& entry, const StampField& field) {
    return reinterpret_cast<char*>(&entry) + field.offset;
}
inline const char* FieldText(const StampEntry& entry, const StampField& field) {
    return reinterpret_cast<const char*>(&entry) + field.offset;
}
