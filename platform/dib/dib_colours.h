// Colour tables of a DIB resolved to pixels for the decoder.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dib {

// A DIB pixel names at most 256 colours; table entries beyond are never used.
inline constexpr uint32_t kMaxColours = 256;

// `count` entries of `entry_bytes` (4: blue, green, red, reserved; 3: blue,
// green, red) from the start of `table`, at most kMaxColours and at most as
// many as `table` holds.
std::vector<uint32_t> ColoursFromRgbTable(std::span<const uint8_t> table, uint32_t count,
                                          uint32_t entry_bytes);

// `count` 16-bit little-endian palette indices from the start of `table`,
// each resolved through `palette` (entries 0xRRGGBB, the top byte ignored);
// an index beyond the palette gives black.
std::vector<uint32_t> ColoursFromPaletteIndices(std::span<const uint8_t> table, uint32_t count,
                                                std::span<const uint32_t> palette);

}  // namespace dib
