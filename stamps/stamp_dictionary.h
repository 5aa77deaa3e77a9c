// Dictionary 1: the stamp record of every collection file.
#pragma once

#include <cstdint>

#include "engine/db.h"

constexpr uint16_t kStampDictionaryId = 1;

// Entry ids of dictionary 1.
namespace field {
constexpr uint16_t kDataFile = 259;
constexpr uint16_t kIndexFile = 260;
constexpr uint16_t kKatalognummer = 261;
constexpr uint16_t kKennung = 262;
constexpr uint16_t kErhaltung = 263;
constexpr uint16_t kMenge = 264;
constexpr uint16_t kKatalogpreis = 265;
constexpr uint16_t kEinkaufspreis = 266;
constexpr uint16_t kVerkaufspreis = 267;
constexpr uint16_t kKennzeichen = 268;
constexpr uint16_t kBild = 269;
}  // namespace field

constexpr uint16_t kStampRecordLength = 130;

// The program's one dictionary, registered with the engine at start.  The
// engine completes some words of it in place, so it stays writable.
DictEntry* StampDictionary();
