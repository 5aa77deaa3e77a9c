/*
 * Derives palette colours from a header block and can turn its colour table into palette indices.
 * Both functions read the block without a check, so an empty one must not be passed.
 */
#include "pictures/dib_palette.h"

#include <algorithm>

#include "platform/dib/dib_colours.h"
#include "platform/dib/dib_header.h"

std::vector<Colour> DibPaletteColours(const DibBlock& header_block) {
    const dib::InfoHeader header = dib::LoadInfoHeader(header_block.data());
    const uint32_t count = DibColorCount(header_block.data());
    std::vector<Colour> colours;
    if (count > 0) {
        const uint8_t* table = header_block.data() + dib::kInfoHeaderSize;
        for (uint32_t i = 0; i < std::min(count, dib::kMaxColours); ++i) {
            // Table entries are stored as blue, green, red and a spare byte.
            colours.push_back(RgbColour(table[4 * i + 2], table[4 * i + 1], table[4 * i]));
        }
    } else if (header.bit_count == 24) {
        for (uint32_t i = 0; i < 256; ++i) {
            // The low three bits of the index give red, the next three green, the top two blue:
            // 255 becomes 224, 224, 192.
            colours.push_back(RgbColour(static_cast<uint8_t>(i % 8 * 32),
                                        static_cast<uint8_t>(i / 8 % 8 * 32),
                                        static_cast<uint8_t>(i / 64 * 64)));
        }
    }
    return colours;
}

void ReplaceColoursWithIndices(DibBlock& header_block) {
    const uint32_t count = DibColorCount(header_block.data());
    uint8_t* table = header_block.data() + dib::kInfoHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        // Low byte first, 300 becoming 44 and 1. Indices take 2 bytes, so they fill the first half
        // of the 4-byte entries' space.
        table[2 * size_t{i}] = static_cast<uint8_t>(i);
        table[2 * size_t{i} + 1] = static_cast<uint8_t>(i >> 8);
    }
}
