/*
 * Builds an uncompressed DIB in memory from a spec, with pixels that follow a formula, so a test
 * can work out what to expect. BuildDibFile lays down the header, the colour table and the rows
 * from PatternRows in that order, and sets the file header in front at the end, when the sizes are
 * known. WriteFile puts such bytes on disk for code that reads by path.
 */
#include "tests/pictures/dib_builder.h"

#include <cstdlib>
#include <fstream>

#include "common/le_bytes.h"
#include "platform/dib/dib_header.h"

namespace {

std::vector<uint8_t> PatternRows(const DibSpec& spec) {
    const int32_t height = std::abs(spec.height);
    const size_t row_bytes = dib::RowBytes(spec.width, spec.bit_count);
    // An empty table counts as one colour, so the modulo below never divides by zero.
    const uint32_t colours = spec.colours.empty() ? 1 : static_cast<uint32_t>(spec.colours.size());
    // Zeroed because the 1-bit and 4-bit cases OR their pixels in; bytes behind the last pixel
    // stay 0.
    std::vector<uint8_t> bits(row_bytes * height, 0);
    for (int32_t stored = 0; stored < height; ++stored) {
        // A positive height stores the bottom row first: at height 30, stored row 0 holds y = 29.
        const int32_t y = spec.height < 0 ? stored : height - 1 - stored;
        uint8_t* row = bits.data() + stored * row_bytes;
        for (int32_t x = 0; x < spec.width; ++x) {
            const uint8_t index = static_cast<uint8_t>((7 * x + 3 * y) % colours);
            switch (spec.bit_count) {
                case 1:
                    // The leftmost pixel takes the highest bit: x = 0 shifts by 7, x = 7 by 0.
                    row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
                    break;
                case 4:
                    row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
                    break;
                case 8:
                    row[x] = index;
                    break;
                default:
                    // The byte order is blue, green, red. Each value wraps at 256: x = 60 gives
                    // red 300 - 256 = 44.
                    row[3 * x] = static_cast<uint8_t>(x + y);
                    row[3 * x + 1] = static_cast<uint8_t>(9 * y);
                    row[3 * x + 2] = static_cast<uint8_t>(5 * x);
            }
        }
    }
    return bits;
}

}  // namespace

std::vector<uint8_t> BuildDibFile(const DibSpec& spec) {
    std::vector<uint8_t> dib;
    if (spec.core_header) {
        Append32(dib, dib::kCoreHeaderSize);
        Append16(dib, static_cast<uint16_t>(spec.width));
        Append16(dib, static_cast<uint16_t>(spec.height));
        Append16(dib, 1);
        Append16(dib, spec.bit_count);
    } else {
        std::vector<uint8_t> header(dib::kInfoHeaderSize);
        dib::InfoHeader h;
        h.width = spec.width;
        h.height = spec.height;
        h.planes = 1;
        h.bit_count = spec.bit_count;
        h.colours_used = static_cast<uint32_t>(spec.colours.size());
        dib::StoreInfoHeader(h, header.data());
        dib.insert(dib.end(), header.begin(), header.end());
    }
    for (uint32_t c : spec.colours) {
        dib.insert(dib.end(),
                   {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)});
        // Colours after the 40-byte header take four bytes, the last one unused.
        if (!spec.core_header) dib.push_back(0);
    }
    // Taken before the rows are appended, so it points at the first row: 14 + 40 + 3 * 4 = 66 for
    // three colours.
    const size_t bits_offset = 14 + dib.size();
    const std::vector<uint8_t> bits = PatternRows(spec);
    dib.insert(dib.end(), bits.begin(), bits.end());
    if (!spec.file_header) return dib;
    std::vector<uint8_t> file = {'B', 'M'};
    Append32(file, static_cast<uint32_t>(14 + dib.size()));
    Append32(file, 0);
    Append32(file, static_cast<uint32_t>(bits_offset));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
