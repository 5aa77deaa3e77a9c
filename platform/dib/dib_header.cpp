/*
 * Converts DIB headers between their little-endian bytes and InfoHeader, and derives the colour
 * table length and row size from the fields. Nothing here checks a length or a field's value: the
 * caller must supply 40 readable or writable bytes, or 12 for a core header.
 */
#include "platform/dib/dib_header.h"

#include "common/le_bytes.h"

namespace dib {

InfoHeader LoadInfoHeader(const uint8_t* bytes) {
    InfoHeader h;
    h.size = Load32(bytes);
    h.width = static_cast<int32_t>(Load32(bytes + 4));
    h.height = static_cast<int32_t>(Load32(bytes + 8));
    h.planes = Load16(bytes + 12);
    h.bit_count = Load16(bytes + 14);
    h.compression = Load32(bytes + 16);
    h.size_image = Load32(bytes + 20);
    h.x_pels_per_metre = static_cast<int32_t>(Load32(bytes + 24));
    h.y_pels_per_metre = static_cast<int32_t>(Load32(bytes + 28));
    h.colours_used = Load32(bytes + 32);
    h.colours_important = Load32(bytes + 36);
    return h;
}

void StoreInfoHeader(const InfoHeader& h, uint8_t* bytes) {
    Store32(bytes, h.size);
    Store32(bytes + 4, static_cast<uint32_t>(h.width));
    Store32(bytes + 8, static_cast<uint32_t>(h.height));
    Store16(bytes + 12, h.planes);
    Store16(bytes + 14, h.bit_count);
    Store32(bytes + 16, h.compression);
    Store32(bytes + 20, h.size_image);
    Store32(bytes + 24, static_cast<uint32_t>(h.x_pels_per_metre));
    Store32(bytes + 28, static_cast<uint32_t>(h.y_pels_per_metre));
    Store32(bytes + 32, h.colours_used);
    Store32(bytes + 36, h.colours_important);
}

InfoHeader LoadCoreHeader(const uint8_t* bytes) {
    InfoHeader h;
    // Both sides are unsigned 16-bit values, so 0xFFFF widens to 65535 and not to -1; a core
    // header can never ask for top-down rows.
    h.width = Load16(bytes + 4);
    h.height = Load16(bytes + 6);
    h.planes = Load16(bytes + 8);
    h.bit_count = Load16(bytes + 10);
    return h;
}

uint32_t ColourCount(const InfoHeader& header) {
    // A stored count is passed on unbounded, even above 256 for 8 bits.
    if (header.colours_used != 0) return header.colours_used;
    switch (header.bit_count) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

uint64_t RowBytes(int64_t width, uint32_t bit_count) {
    if (width < 1) return 0;
    // Adding 31 before dividing rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits,
    // (120 + 31) / 32 = 4 words, 16 bytes.
    return (static_cast<uint64_t>(width) * bit_count + 31) / 32 * 4;
}

}  // namespace dib
