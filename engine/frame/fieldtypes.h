// Key orders of the field types and the character table behind the text orders.
#pragma once

#include <cstdint>

#include "common/le_bytes.h"
#include "engine/frame/frame.h"

// -1, 0 or 1 as a is below, equal to or above b.
template <typename T>
constexpr int OrderOf(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The comparison of a field type, or null for a type without an order.
KeyCompare CompareForType(uint16_t type);
// Bytes the order of a type reads from each value whatever its length
// (numbers, dates); 0 for the text orders, which honour the lengths.
uint16_t OrderWidth(uint16_t type);
// The text types: their values end at a zero byte, and their orders stop
// there by themselves.
bool IsTextType(uint16_t type);

// A search value prepared once for the many comparisons of one search:
// a text value is folded to its order's units up front, a 32-bit number
// read once.  CompareTo gives what the comparison `compare` gives for
// (value, key).  The value's bytes must outlive it.
class PreparedValue {
public:
    PreparedValue(KeyCompare compare, const uint8_t* value, uint32_t length);
    // Numbers are compared here, inline in a search's loop.
    int CompareTo(const uint8_t* key, uint32_t keyLength) const {
        if (kind_ != Kind::Number || keyLength < 4) return CompareOther(key, keyLength);
        return OrderOf(number_, Load32(key));
    }

private:
    int CompareOther(const uint8_t* key, uint32_t keyLength) const;

    static constexpr uint32_t kUnitCapacity = 64;
    enum class Kind : uint8_t { AsGiven, Number, Folded };

    Kind kind_ = Kind::AsGiven;
    KeyCompare compare_;
    const uint8_t* value_;
    uint32_t length_;
    uint32_t number_ = 0;
    const void* foldTable_ = nullptr;
    uint32_t unitCount_ = 0;
    uint8_t units_[kUnitCapacity];
};

// Character classes of the character table (code page 437 above 0x7F).
constexpr uint8_t kCharControl = 0x01;
constexpr uint8_t kCharDigit = 0x02;
constexpr uint8_t kCharUpper = 0x04;
constexpr uint8_t kCharLower = 0x08;
constexpr uint8_t kCharPunct = 0x10;
constexpr uint8_t kCharSymbol = 0x20;
constexpr uint8_t kCharAccented = 0x40;    // base letter in `base`
constexpr uint8_t kCharTwoLetters = 0x80;  // second letter in `second`

struct CharInfo {
    uint8_t classes, partner, base, second;
};
const CharInfo& CharInfoOf(uint8_t byte);
