// Small DIB and BMP files made in a test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DibSpec {
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top-down
    uint16_t bit_count = 8;
    std::vector<uint32_t> colours;  // 0xRRGGBB
    bool core_header = false;       // 12-byte header, 3-byte colours
    bool file_header = true;        // begins with the 14-byte "BM" header
};

// Uncompressed rows of a pattern: pixel x, y (from the top) has index
// (7x + 3y) mod the number of colours; at 24 bits red 5x, green 9y, blue x+y.
std::vector<uint8_t> BuildDibFile(const DibSpec& spec);

// Writes `bytes` to `path`.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
