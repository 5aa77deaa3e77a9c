// The orders in which the entries of a collection can be walked: those of
// its three keys.
#pragma once

#include <cstdint>

#include "stamps/stamp_dictionary.h"

enum class EntryOrder { kCatalogueNumber, kKennung, kErhaltung };

constexpr uint16_t OrderKey(EntryOrder order) {
    switch (order) {
        case EntryOrder::kKennung:
            return field::kKennung;
        case EntryOrder::kErhaltung:
            return field::kErhaltung;
        case EntryOrder::kCatalogueNumber:
            break;
    }
    return field::kKatalognummer;
}
