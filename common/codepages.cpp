/*
 * Converts text between CP1252, CP437 and UTF-8, with Unicode code points as the step in between.
 * Two tables give the code points of the upper bytes, and they are searched backwards to get from
 * a code point to a byte. UTF-8 is read by two decoders: a tolerant one for texts that may show
 * replacement characters, and a strict one for validation and exact names. Letter case is folded
 * directly on CP1252 bytes.
 */
#include "common/codepages.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace codepage {

namespace {

// 0x80-0x9F of CP1252; the five unassigned bytes map to the C1 control of
// the same number so that every byte survives a round trip.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80-0xFF of CP437.
constexpr std::array<char32_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The lead byte tells the length and each following byte carries six bits. U+20AC takes the
// three-byte branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. Larger values than
// U+FFFF take four bytes.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Only 0x80 to 0x9F need the table; the other bytes equal their code points.
char32_t Cp1252Char(uint8_t byte) { return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte; }

// Decodes one UTF-8 character at `i`; an invalid sequence gives U+FFFD and
// one byte.
char32_t NextUtf8(std::string_view text, size_t& i) {
    const uint8_t lead = static_cast<uint8_t>(text[i++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // Here i is already past the lead byte, so the test asks whether the following bytes fit. The
    // negative case must be tested first, because adding -1 to an unsigned index could wrap.
    if (extra < 0 || i + extra > text.size()) return 0xFFFD;
    // Keeps the payload bits of the lead byte: the mask is 0x1F for one following byte, 0x0F for
    // two and 0x07 for three.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const uint8_t next = static_cast<uint8_t>(text[i + k]);
        // i has not moved past the following bytes yet, so decoding resumes right after the lead
        // byte and a valid character there is not lost.
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (next & 0x3F);
    }
    i += extra;
    return c;
}

// Decodes one UTF-8 character at `i` as the standard allows it: no
// overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
std::optional<char32_t> NextExactUtf8(std::string_view text, size_t& i) {
    const uint8_t lead = static_cast<uint8_t>(text[i++]);
    if (lead < 0x80) return lead;
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only values above U+10FFFF,
    // so they are rejected like stray following bytes.
    const int extra = lead >= 0xC2 && lead < 0xE0   ? 1
                      : lead >= 0xE0 && lead < 0xF0 ? 2
                      : lead >= 0xF0 && lead < 0xF5 ? 3
                                                    : -1;
    if (extra < 0 || i + extra > text.size()) return std::nullopt;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // Moves i at once, unlike NextUtf8. After a failure i may stand inside a sequence, so
        // callers must stop there, as both do.
        const uint8_t next = static_cast<uint8_t>(text[i++]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    // The least value for each count of following bytes, indexed by extra. E0 80 AF decodes to
    // 0x2F, which is below 0x800 and therefore overlong.
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
    return c;
}

// The CP1252 byte of a character; none when CP1252 cannot hold it.
std::optional<char> Cp1252Byte(char32_t c) {
    // These ranges have the same number in both sets. The rest goes through the table: U+20AC is
    // found at k = 0 and gives 0x80, while U+0080 is not in the table and gives none.
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<char>(c);
    for (size_t k = 0; k < kCp1252High.size(); ++k) {
        if (kCp1252High[k] == c) return static_cast<char>(0x80 + k);
    }
    return std::nullopt;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    // The cast to uint8_t matters where char is signed: a byte from 0x80 up would otherwise become
    // a huge code point.
    for (char c : text) AppendUtf8(out, Cp1252Char(static_cast<uint8_t>(c)));
    return out;
}

std::string Cp437ToUtf8(std::string_view text) {
    std::string out;
    for (char c : text) {
        const uint8_t byte = static_cast<uint8_t>(c);
        AppendUtf8(out, byte < 0x80 ? byte : kCp437High[byte - 0x80]);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    // The loop has no step of its own; NextUtf8 moves i by at least one byte, which guarantees the
    // end. U+FFFD is not in CP1252 and so also turns into '?'.
    for (size_t i = 0; i < text.size();) out += Cp1252Byte(NextUtf8(text, i)).value_or('?');
    return out;
}

std::optional<std::string> Utf8ToCp1252Exact(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const std::optional<char32_t> c = NextExactUtf8(text, i);
        // Invalid UTF-8 and a character without a CP1252 byte end the same way: no result, not a
        // partial one.
        const std::optional<char> byte = c ? Cp1252Byte(*c) : std::nullopt;
        if (!byte) return std::nullopt;
        out += *byte;
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();)
        if (!NextExactUtf8(text, i)) return false;
    return true;
}

char Cp1252Lower(char c) {
    const uint8_t byte = static_cast<uint8_t>(c);
    // Capital and small letters lie 0x20 apart here, as 0xC4 and 0xE4 do. 0xD7 is the
    // multiplication sign and has no small form.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
        return static_cast<char>(byte + 0x20);
    }
    switch (byte) {
        case 0x8A:  // S with caron
        case 0x8C:  // OE
        case 0x8E:  // Z with caron
            return static_cast<char>(byte + 0x10);
        case 0x9F:  // Y with diaeresis
            // The small form lies in the Latin-1 range, so neither distance used above fits.
            return static_cast<char>(0xFF);
        default:
            return c;
    }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // With both ends given, texts of different length compare as unequal instead of reading past
    // the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Cp1252Lower(x) == Cp1252Lower(y); });
}

std::string Cp1252ToCp437(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char byte : text) {
        // There is no direct table between the two sets, so the way leads through the code point:
        // CP1252 0xE4 is U+00E4, found at position 4 of the CP437 table, and becomes 0x84.
        const char32_t c = Cp1252Char(static_cast<uint8_t>(byte));
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const auto found = std::find(kCp437High.begin(), kCp437High.end(), c);
        out += found == kCp437High.end() ? '?' : static_cast<char>(0x80 + (found - kCp437High.begin()));
    }
    return out;
}

}  // namespace codepage
