// Key orders of the field types, the character table behind the text orders
// and the engine's number-to-text conversion.
#include "engine/frame/fieldtypes.h"

#include <array>
#include <bit>
#include <cstring>

#include "common/le_bytes.h"

namespace {

struct AccentedRow {
    uint8_t byte;
    CharInfo info;
};

// Code page 437 letters with accents and ligatures.  Several lower-case
// letters have a plain ASCII capital as their partner.
constexpr AccentedRow kAccentedLetters[] = {
    {0x80, {0x44, 0x87, 'C', 0}},   {0x81, {0xC8, 0x9A, 'u', 'e'}}, {0x82, {0x48, 0x90, 'e', 0}},
    {0x83, {0x48, 0x41, 'a', 0}},   {0x84, {0xC8, 0x8E, 'a', 'e'}}, {0x85, {0x48, 0x41, 'a', 0}},
    {0x86, {0x48, 0x8F, 'a', 0}},   {0x87, {0x48, 0x80, 'c', 0}},   {0x88, {0x48, 0x45, 'e', 0}},
    {0x89, {0x48, 0x45, 'e', 0}},   {0x8A, {0x48, 0x45, 'e', 0}},   {0x8B, {0x48, 0x49, 'i', 0}},
    {0x8C, {0x48, 0x49, 'i', 0}},   {0x8D, {0x48, 0x49, 'i', 0}},   {0x8E, {0xC4, 0x84, 'A', 'E'}},
    {0x8F, {0x44, 0x86, 'A', 0}},   {0x90, {0x44, 0x82, 'E', 0}},   {0x91, {0xC8, 0x92, 'a', 'e'}},
    {0x92, {0xC4, 0x91, 'A', 'E'}}, {0x93, {0x48, 0x4F, 'o', 0}},   {0x94, {0xC8, 0x99, 'o', 'e'}},
    {0x95, {0x48, 0x4F, 'o', 0}},   {0x96, {0x48, 0x55, 'u', 0}},   {0x97, {0x48, 0x55, 'u', 0}},
    {0x98, {0x48, 0x59, 'y', 0}},   {0x99, {0xC4, 0x94, 'O', 'E'}}, {0x9A, {0xC4, 0x81, 'U', 'E'}},
    {0xA0, {0x48, 0x41, 'a', 0}},   {0xA1, {0x48, 0x49, 'i', 0}},   {0xA2, {0x48, 0x4F, 'o', 0}},
    {0xA3, {0x48, 0x55, 'u', 0}},   {0xA4, {0x48, 0xA5, 'n', 0}},   {0xA5, {0x44, 0xA4, 'N', 0}},
    {0xE1, {0xC8, 0xE1, 's', 's'}},
};

struct ClassRange {
    uint8_t first, last, classes;
};

// The bytes from 0x80 that are not letters.
constexpr ClassRange kUpperNonLetters[] = {
    {0x9B, 0x9F, kCharSymbol}, {0xA6, 0xAA, kCharPunct},  {0xAB, 0xAC, kCharSymbol},
    {0xAD, 0xAF, kCharPunct},  {0xB0, 0xE0, kCharSymbol}, {0xE2, 0xEE, kCharSymbol},
    {0xEF, 0xF3, kCharPunct},  {0xF4, 0xF5, kCharSymbol}, {0xF6, 0xFA, kCharPunct},
    {0xFB, 0xFD, kCharSymbol}, {0xFE, 0xFE, kCharPunct},  {0xFF, 0xFF, kCharControl},
};

constexpr std::array<CharInfo, 256> BuildCharTable() {
    std::array<CharInfo, 256> table{};
    for (unsigned b = 0; b < 0x80; ++b) {
        CharInfo& row = table[b];
        if (b <= 0x20 || b == 0x7F) {
            row.classes = kCharControl;
        } else if (b >= '0' && b <= '9') {
            row.classes = kCharDigit;
        } else if (b >= 'A' && b <= 'Z') {
            row = {kCharUpper, static_cast<uint8_t>(b + 0x20), 0, 0};
        } else if (b >= 'a' && b <= 'z') {
            row = {kCharLower, static_cast<uint8_t>(b - 0x20), 0, 0};
        } else {
            row.classes = kCharPunct;
        }
    }
    for (const AccentedRow& letter : kAccentedLetters) table[letter.byte] = letter.info;
    for (const ClassRange& range : kUpperNonLetters) {
        for (unsigned b = range.first; b <= range.last; ++b) table[b].classes = range.classes;
    }
    return table;
}

constexpr std::array<CharInfo, 256> kCharTable = BuildCharTable();

// Numeric orders read their type's width; a shorter value (only a damaged
// file or a short search value holds one) counts as zero-padded, so no
// order reads past a value.
template <size_t Width, typename Compare>
int CompareFixed(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength, Compare compare) {
    if (aLength >= Width && bLength >= Width) return compare(a, b);
    uint8_t x[Width] = {}, y[Width] = {};
    for (uint32_t i = 0; i < Width && i < aLength; ++i) x[i] = a[i];
    for (uint32_t i = 0; i < Width && i < bLength; ++i) y[i] = b[i];
    return compare(x, y);
}

int CompareInt8(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    return CompareFixed<1>(a, aLength, b, bLength, [](const uint8_t* x, const uint8_t* y) {
        return OrderOf(static_cast<int8_t>(x[0]), static_cast<int8_t>(y[0]));
    });
}
int CompareUInt8(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    return CompareFixed<1>(a, aLength, b, bLength,
                           [](const uint8_t* x, const uint8_t* y) { return OrderOf(x[0], y[0]); });
}
int CompareInt16(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    return CompareFixed<2>(a, aLength, b, bLength, [](const uint8_t* x, const uint8_t* y) {
        return OrderOf(static_cast<int16_t>(Load16(x)), static_cast<int16_t>(Load16(y)));
    });
}
int CompareUInt16(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    return CompareFixed<2>(a, aLength, b, bLength,
                           [](const uint8_t* x, const uint8_t* y) { return OrderOf(Load16(x), Load16(y)); });
}
int CompareInt32(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    return CompareFixed<4>(a, aLength, b, bLength, [](const uint8_t* x, const uint8_t* y) {
        return OrderOf(static_cast<int32_t>(Load32(x)), static_cast<int32_t>(Load32(y)));
    });
}
int CompareUInt32(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    return CompareFixed<4>(a, aLength, b, bLength,
                           [](const uint8_t* x, const uint8_t* y) { return OrderOf(Load32(x), Load32(y)); });
}

// Unordered values (a NaN on either side) compare equal.
int CompareFloat(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    return CompareFixed<4>(a, aLength, b, bLength, [](const uint8_t* x, const uint8_t* y) {
        return OrderOf(std::bit_cast<float>(Load32(x)), std::bit_cast<float>(Load32(y)));
    });
}
int CompareDouble(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    return CompareFixed<8>(a, aLength, b, bLength, [](const uint8_t* x, const uint8_t* y) {
        auto load64 = [](const uint8_t* p) {
            return Load32(p) | (static_cast<uint64_t>(Load32(p + 4)) << 32);
        };
        return OrderOf(std::bit_cast<double>(load64(x)), std::bit_cast<double>(load64(y)));
    });
}

// Year, then month, day, hour, minute, second and hundredths.
int CompareDateTime(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    return CompareFixed<8>(a, aLength, b, bLength, [](const uint8_t* x, const uint8_t* y) {
        if (int year = OrderOf(Load16(x), Load16(y))) return year;
        for (unsigned i = 2; i < 8; ++i) {
            if (int part = OrderOf(x[i], y[i])) return part;
        }
        return 0;
    });
}

enum class TextOrder { Bytes, NoCase, National, NationalNoCase };

// What one byte stands for in a text order: one or two units, 0 for none.
struct FoldedByte {
    uint8_t first, second;
};
using FoldTable = std::array<FoldedByte, 256>;

// Capitals fold to their partner unless the order keeps case; the national
// orders then spell an accented letter as its base letter (and the second
// letter of a ligature or umlaut).  A zero byte ends a text.
constexpr FoldTable BuildFoldTable(TextOrder order) {
    FoldTable table{};
    for (unsigned b = 0; b < 256; ++b) {
        uint8_t unit = static_cast<uint8_t>(b);
        uint8_t second = 0;
        if (order != TextOrder::Bytes) {
            if (order != TextOrder::National && (kCharTable[unit].classes & kCharUpper))
                unit = kCharTable[unit].partner;
            if (order != TextOrder::NoCase && (kCharTable[unit].classes & kCharAccented)) {
                const CharInfo& info = kCharTable[unit];
                if (info.classes & kCharTwoLetters) second = info.second;
                unit = info.base;
            }
        }
        table[b] = {unit, second};
    }
    return table;
}

template <TextOrder order>
constexpr FoldTable kFoldTable = BuildFoldTable(order);

// Yields the units of one side of a text comparison: 0 once the text ends
// at a zero byte or at its length.
class TextUnits {
public:
    TextUnits(const uint8_t* text, uint32_t length, const FoldTable& table)
        : text_(text), left_(length), table_(table) {}

    uint8_t Next() {
        if (pending_ != 0) {
            uint8_t unit = pending_;
            pending_ = 0;
            return unit;
        }
        if (left_ == 0) return 0;
        --left_;
        const FoldedByte folded = table_[*text_++];
        pending_ = folded.second;
        return folded.first;
    }

private:
    const uint8_t* text_;
    uint32_t left_;
    const FoldTable& table_;
    uint8_t pending_ = 0;
};

template <TextOrder order>
int CompareText(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
    // Equal bytes fold to equal units, so a common beginning is passed over
    // byte by byte.
    const uint32_t common = aLength < bLength ? aLength : bLength;
    uint32_t i = 0;
    for (; i < common && a[i] == b[i]; ++i)
        if (a[i] == 0) return 0;
    TextUnits left(a + i, aLength - i, kFoldTable<order>), right(b + i, bLength - i, kFoldTable<order>);
    for (;;) {
        uint8_t x = left.Next(), y = right.Next();
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

constexpr std::array<KeyCompare, kTypeLimit> BuildCompareTable() {
    std::array<KeyCompare, kTypeLimit> table{};
    table[kTypeInt8] = CompareInt8;
    table[kTypeUInt8] = CompareUInt8;
    table[kTypeInt16] = CompareInt16;
    table[kTypeUInt16] = CompareUInt16;
    table[kTypeInt32] = CompareInt32;
    table[kTypeUInt32] = CompareUInt32;
    table[kTypeFloat] = CompareFloat;
    table[kTypeDouble] = CompareDouble;
    table[13] = CompareUInt32;
    table[14] = CompareUInt32;
    table[kTypeDateTime] = CompareDateTime;
    table[kTypeText] = CompareText<TextOrder::Bytes>;
    table[kTypeTextNoCase] = CompareText<TextOrder::NoCase>;
    table[kTypeTextNational] = CompareText<TextOrder::National>;
    table[kTypeTextNationalNoCase] = CompareText<TextOrder::NationalNoCase>;
    return table;
}

constexpr std::array<KeyCompare, kTypeLimit> kCompareTable = BuildCompareTable();

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

}  // namespace

const CharInfo& CharInfoOf(uint8_t byte) { return kCharTable[byte]; }

PreparedValue::PreparedValue(KeyCompare compare, const uint8_t* value, uint32_t length)
    : compare_(compare), value_(value), length_(length) {
    if (compare == CompareUInt32 && length >= 4) {
        kind_ = Kind::Number;
        number_ = Load32(value);
        return;
    }
    const FoldTable* table = compare == CompareText<TextOrder::Bytes>      ? &kFoldTable<TextOrder::Bytes>
                             : compare == CompareText<TextOrder::NoCase>   ? &kFoldTable<TextOrder::NoCase>
                             : compare == CompareText<TextOrder::National> ? &kFoldTable<TextOrder::National>
                             : compare == CompareText<TextOrder::NationalNoCase>
                                 ? &kFoldTable<TextOrder::NationalNoCase>
                                 : nullptr;
    if (table == nullptr) return;
    TextUnits units(value, length, *table);
    for (uint8_t unit; (unit = units.Next()) != 0; units_[unitCount_++] = unit)
        if (unitCount_ == kUnitCapacity) return;  // too long to fold here: compared as given
    kind_ = Kind::Folded;
    foldTable_ = table;
}

int PreparedValue::CompareOther(const uint8_t* key, uint32_t keyLength) const {
    if (kind_ == Kind::Folded) {
        const FoldTable& table = *static_cast<const FoldTable*>(foldTable_);
        // Bytes that fold to one unit are compared with the table alone (a
        // zero byte folds to 0, below every unit); units resume at the first
        // byte that folds to two.
        uint32_t i = 0;
        for (; i < unitCount_ && i < keyLength; ++i) {
            const FoldedByte folded = table[key[i]];
            if (folded.second != 0) break;
            if (units_[i] != folded.first) return units_[i] < folded.first ? -1 : 1;
        }
        if (i == unitCount_) return i == keyLength || table[key[i]].first == 0 ? 0 : -1;
        if (i == keyLength) return 1;
        TextUnits units(key + i, keyLength - i, table);
        for (; i < unitCount_; ++i) {
            const uint8_t unit = units.Next();
            if (units_[i] != unit) return units_[i] < unit ? -1 : 1;
        }
        return units.Next() == 0 ? 0 : -1;
    }
    return compare_(value_, length_, key, keyLength);
}

KeyCompare CompareForType(uint16_t type) { return type < kTypeLimit ? kCompareTable[type] : nullptr; }

bool IsTextType(uint16_t type) { return type >= kTypeText && type <= kTypeTextNationalNoCase; }

uint16_t OrderWidth(uint16_t type) {
    switch (type) {
        case kTypeInt8:
        case kTypeUInt8:
            return 1;
        case kTypeInt16:
        case kTypeUInt16:
            return 2;
        case kTypeInt32:
        case kTypeUInt32:
        case kTypeFloat:
        case 13:
        case 14:
            return 4;
        case kTypeDouble:
        case kTypeDateTime:
            return 8;
        default:
            return 0;
    }
}

namespace {

// Writes the digits of `value` and a terminating zero at `out`, counted
// first so that they can be written from the lowest up in their places.
inline void WriteDigits(uint32_t value, uint32_t radix, char* out) {
    unsigned count = 1;
    for (uint32_t rest = value / radix; rest != 0; rest /= radix) ++count;
    out[count] = '\0';
    for (char* digit = out + count; digit != out; value /= radix) *--digit = kDigits[value % radix];
}

}  // namespace

char* DbLongToText(uint32_t value, int radix, char* out) {
    if (out == nullptr || radix < 2 || radix > 36) return nullptr;
    // Radix 10, which every record load uses, divides by a constant.
    if (radix == 10)
        WriteDigits(value, 10, out);
    else
        WriteDigits(value, static_cast<uint32_t>(radix), out);
    return out;
}

char* DbSignedToText(int32_t value, int radix, char* out) {
    const bool withSign = value < 0 && radix == 10;
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    if (out == nullptr || DbLongToText(magnitude, radix, out + (withSign ? 1 : 0)) == nullptr) return nullptr;
    if (withSign) out[0] = '-';
    return out;
}
