/*
 * Turns a DIB's colour table into pixel values, sized by what the table really holds; the decoder
 * paints pixel indices past the end black.
 */
#include "platform/dib/dib_colours.h"

#include <algorithm>

#include "platform/dib/dib_image.h"

namespace dib {

std::vector<uint32_t> ColoursFromRgbTable(std::span<const uint8_t> table, uint32_t count,
                                          uint32_t entry_bytes) {
    // The division drops a partial last entry: 10 bytes of 4-byte entries give 2 colours.
    // entry_bytes must not be 0.
    const size_t n = std::min<size_t>({count, kMaxColours, table.size() / entry_bytes});
    std::vector<uint32_t> colours(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* e = table.data() + i * entry_bytes;
        colours[i] = PackRgb(e[2], e[1], e[0]);
    }
    return colours;
}

std::vector<uint32_t> ColoursFromPaletteIndices(std::span<const uint8_t> table, uint32_t count,
                                                std::span<const uint32_t> palette) {
    const size_t n = std::min<size_t>({count, kMaxColours, table.size() / 2});
    std::vector<uint32_t> colours(n);
    for (size_t i = 0; i < n; ++i) {
        // Low byte first: bytes 0x02, 0x01 give index 258.
        const size_t index = table[2 * i] | table[2 * i + 1] << 8;
        // ORing in kBlack makes the entry's own top byte irrelevant.
        colours[i] = index < palette.size() ? (palette[index] | kBlack) : kBlack;
    }
    return colours;
}

}  // namespace dib
