/*
 * Builds a complete BMP file in memory and writes it in one go. The pixels are encoded first
 * because the headers carry the size of the encoded data. EncodeRle8 hands the rows from the
 * bottom up to EncodeRow, which picks repeated or literal runs, and adds the closing marks itself.
 */
#include "tools/pictures/rle8_file.h"

#include <fstream>

#include "common/le_bytes.h"

namespace {

// A run's length is stored in one byte, so 640 equal pixels become runs of 255, 255 and 130.
constexpr size_t kMaxRun = 255;
constexpr size_t kMinEncodedRun = 3;

size_t RunLength(const std::vector<uint8_t>& row, size_t at) {
    size_t n = 1;
    while (at + n < row.size() && n < kMaxRun && row[at + n] == row[at]) ++n;
    return n;
}

void EncodeRow(const std::vector<uint8_t>& row, std::vector<uint8_t>& out) {
    size_t x = 0;
    while (x < row.size()) {
        const size_t run = RunLength(row, x);
        if (run >= kMinEncodedRun) {
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        // Gather pixels up to the next run worth encoding.
        size_t end = x;
        while (end < row.size() && end - x < kMaxRun && RunLength(row, end) < kMinEncodedRun) ++end;
        // At least 1, since the run at x was too short to encode; the outer loop therefore always
        // moves on.
        const size_t count = end - x;
        // After a zero byte, the values 0, 1 and 2 are escape codes and not lengths. Pixels 5 6
        // are therefore written as 1 5 1 6.
        if (count < 3) {  // an absolute run needs at least 3 pixels
            for (size_t i = x; i < end; ++i) {
                out.push_back(1);
                out.push_back(row[i]);
            }
        } else {
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(count));
            out.insert(out.end(), row.begin() + static_cast<std::ptrdiff_t>(x),
                       row.begin() + static_cast<std::ptrdiff_t>(end));
            // Absolute runs are padded to an even number of bytes, and the padding is not counted:
            // 7 8 9 becomes 0 3 7 8 9 0.
            if (count % 2 != 0) out.push_back(0);
        }
        x = end;
    }
}

}  // namespace

std::vector<uint8_t> EncodeRle8(const IndexedImage& image) {
    std::vector<uint8_t> out;
    for (int y = image.height() - 1; y >= 0; --y) {
        std::vector<uint8_t> row(static_cast<size_t>(image.width()));
        for (int x = 0; x < image.width(); ++x) row[static_cast<size_t>(x)] = image.At(x, y);
        EncodeRow(row, out);
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

bool WriteRle8File(const std::string& path, const IndexedImage& image,
                   const std::vector<PaletteColour>& palette) {
    const std::vector<uint8_t> bits = EncodeRle8(image);
    // With 72 palette entries the pixel data starts at 14 + 40 + 288 = 342.
    const uint32_t bits_offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    Append32(file, bits_offset + static_cast<uint32_t>(bits.size()));
    Append32(file, 0);
    Append32(file, bits_offset);
    Append32(file, 40);
    Append32(file, static_cast<uint32_t>(image.width()));
    // A positive height declares the bottom row first, matching the order of EncodeRle8.
    Append32(file, static_cast<uint32_t>(image.height()));
    Append16(file, 1);  // planes
    Append16(file, 8);  // bits per pixel
    Append32(file, 1);  // RLE8
    Append32(file, static_cast<uint32_t>(bits.size()));
    Append32(file, 2835);  // 72 dpi
    Append32(file, 2835);
    Append32(file, static_cast<uint32_t>(palette.size()));
    Append32(file, 0);
    for (const PaletteColour& c : palette) {
        file.insert(file.end(), {c.blue, c.green, c.red, 0});
    }
    file.insert(file.end(), bits.begin(), bits.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Flushing brings out write errors still hidden by the buffer; a failed open also ends up
    // false here.
    return static_cast<bool>(out.flush());
}
