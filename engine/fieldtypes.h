// Key orders of the field types and the character table behind the text orders.
#pragma once

#include <cstdint>

#include "engine/frame.h"

// The comparison of a field type, or null for a type without an order.
KeyCompare CompareForType(uint16_t type);
// Bytes the order of a type reads from each value whatever its length
// (numbers, dates); 0 for the text orders, which honour the lengths.
uint16_t OrderWidth(uint16_t type);
// The text types: their values end at a zero byte, and their orders stop
// there by themselves.
bool IsTextType(uint16_t type);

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
