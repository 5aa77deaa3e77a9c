// The information header of a Windows device-independent bitmap (DIB).
//
// 40-byte information header, little-endian:
//   offset size  field
//        0    4  header size (40)
//        4    4  width in pixels (signed)
//        8    4  height in pixels (signed; negative = rows stored top-down)
//       12    2  planes (1)
//       14    2  bits per pixel
//       16    4  compression (0 none, 1 RLE8, 2 RLE4)
//       20    4  size of the bits in bytes (0 allowed when uncompressed)
//       24    4  horizontal resolution, pixels per metre
//       28    4  vertical resolution, pixels per metre
//       32    4  colours used (0 = the full table of the bit count)
//       36    4  important colours
//
// 12-byte core header: size (4, = 12), width (2), height (2), planes (2),
// bits per pixel (2), all unsigned. Its colour table entries are 3 bytes
// (blue, green, red); after a 40-byte header they are 4 (blue, green, red, 0).
#pragma once

#include <cstddef>
#include <cstdint>

namespace dib {

inline constexpr uint32_t kInfoHeaderSize = 40;
inline constexpr uint32_t kCoreHeaderSize = 12;

inline constexpr uint32_t kCompressionNone = 0;
inline constexpr uint32_t kCompressionRle8 = 1;
inline constexpr uint32_t kCompressionRle4 = 2;

struct InfoHeader {
    uint32_t size = kInfoHeaderSize;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bit_count = 0;
    uint32_t compression = kCompressionNone;
    uint32_t size_image = 0;
    int32_t x_pels_per_metre = 0;
    int32_t y_pels_per_metre = 0;
    uint32_t colours_used = 0;
    uint32_t colours_important = 0;
};

// Reads the 40 bytes at `bytes` as an information header.
InfoHeader LoadInfoHeader(const uint8_t* bytes);
// Writes `header` as 40 bytes at `bytes`.
void StoreInfoHeader(const InfoHeader& header, uint8_t* bytes);
// Reads the 12 bytes at `bytes` as a core header and widens it: size becomes
// 40, compression 0 and every field the core header lacks 0.
InfoHeader LoadCoreHeader(const uint8_t* bytes);

// The number of colour table entries: the colours-used field when it is not
// 0, else 2, 16 or 256 for 1, 4 or 8 bits per pixel and 0 for any other
// bit count. A core header has no colours-used field: pass it widened, whose
// field is 0, so that the bit count decides alone.
uint32_t ColourCount(const InfoHeader& header);

// Bytes of one stored row, padded to a multiple of 4; 64-bit so that no
// width or bit count from a file can overflow it. 0 for a width below 1.
uint64_t RowBytes(int64_t width, uint32_t bit_count);

}  // namespace dib
