/*
 * Packs a decoded image into one block, an information header followed by 24-bit rows with the
 * bottom row first.
 */
#include "pictures/photo_dib.h"

#include <new>

#include "platform/dib/dib_header.h"

DibBlock PackedDib24(const dib::Image& image) {
    constexpr uint16_t kBits = 24;
    const size_t row_bytes = dib::RowBytes(image.width, kBits);
    dib::InfoHeader header;
    header.width = image.width;
    header.height = image.height;
    header.planes = 1;
    header.bit_count = kBits;
    header.size_image = static_cast<uint32_t>(row_bytes * static_cast<size_t>(image.height));
    DibBlock block;
    try {
        // The zero fill also sets the padding bytes, which the loops below never write.
        block.assign(dib::kInfoHeaderSize + header.size_image, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    dib::StoreInfoHeader(header, block.data());
    for (int32_t y = 0; y < image.height; ++y) {
        // With a height of 5, y = 0 lands in stored row 4 and y = 4 in row 0.
        uint8_t* row =
            block.data() + dib::kInfoHeaderSize + static_cast<size_t>(image.height - 1 - y) * row_bytes;
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t pixel = image.At(x, y);
            // Lowest byte first: a pixel of 0x112233 is stored as 33 22 11.
            row[3 * x] = static_cast<uint8_t>(pixel);
            row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
        }
    }
    return block;
}
