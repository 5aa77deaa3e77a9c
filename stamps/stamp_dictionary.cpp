/*
 * Describes the stamp record to the engine: one row for the data file, one for the index file,
 * nine fields and a closing row of zeros. The field sizes in the third column must keep adding up
 * to kStampRecordLength: 4+8+3+8+7+10+10+10+70 = 130.
 */
#include "stamps/stamp_dictionary.h"

DictEntry* StampDictionary() {
    // Static and not const, so what the engine completes in the rows is still there at the next
    // call.
    static DictEntry dictionary[] = {
        {field::kDataFile, kTypeDataFile, 0, 0, 0, 0, 0, 0, 0},
        {field::kIndexFile, kTypeIndexFile, 0, 1, 0, 0, 0, 0, 0},
        {field::kKatalognummer, kTypeUInt32, 4, 7, 4, 0, 0, 0, 0},
        {field::kKennung, kTypeTextNationalNoCase, 8, 7, 8, 0, 0, 0, 0},
        {field::kErhaltung, kTypeTextNationalNoCase, 3, 7, 3, 0, 0, 0, 0},
        {field::kMenge, kTypeTextNationalNoCase, 8, 2, 0, 0, 0, 0, 0},
        {field::kKennzeichen, kTypeTextNationalNoCase, 7, 2, 0, 0, 0, 0, 0},
        {field::kKatalogpreis, kTypeTextNationalNoCase, 10, 2, 0, 0, 0, 0, 0},
        {field::kEinkaufspreis, kTypeTextNationalNoCase, 10, 2, 0, 0, 0, 0, 0},
        {field::kVerkaufspreis, kTypeTextNationalNoCase, 10, 2, 0, 0, 0, 0, 0},
        {field::kBild, kTypeText, 70, 2, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    return dictionary;
}
