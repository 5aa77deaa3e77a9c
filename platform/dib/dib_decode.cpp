#include "platform/dib/dib_decode.h"

#include <algorithm>
#include <cstdlib>

#include "common/le_bytes.h"
#include "platform/dib/dib_colours.h"

namespace dib {
namespace {

// Writes pixels into the picture at a cursor that RLE data moves. Rows are
// counted from the bottom, as the data stores them. The column never goes
// beyond the width: that is where a row's runs are cut.
class RleCanvas {
public:
    RleCanvas(Image& image, std::span<const uint32_t> colours) : image_(image), colours_(colours) {}

    bool Done() const { return row_ >= image_.height; }
    bool RowFull() const { return x_ >= image_.width; }

    void Put(uint8_t index) {
        if (RowFull() || Done()) return;
        const size_t top_row = static_cast<size_t>(image_.height - 1 - row_);
        image_.pixels[top_row * image_.width + x_] = index < colours_.size() ? colours_[index] : kBlack;
        ++x_;
    }
    void EndOfLine() {
        x_ = 0;
        ++row_;
    }
    void Move(uint8_t dx, uint8_t dy) {
        x_ = std::min<int64_t>(x_ + dx, image_.width);
        row_ += dy;
    }

private:
    Image& image_;
    std::span<const uint32_t> colours_;
    int64_t x_ = 0;
    int64_t row_ = 0;
};

// The n-th pixel index of packed indices of 4 or 8 bits.
uint8_t PackedIndex(const uint8_t* data, size_t n, bool four_bit) {
    if (!four_bit) return data[n];
    const uint8_t byte = data[n / 2];
    return n % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// RLE8 and RLE4: pairs of (count, value); a count of 0 starts an escape:
// 0 end of line, 1 end of bitmap, 2 delta (dx, dy follow), 3..255 an absolute
// run of that many indices, padded to a 16-bit boundary. In RLE4 an encoded
// run alternates the value's high and low nibble.
void DecodeRle(std::span<const uint8_t> bits, bool four_bit, RleCanvas& canvas) {
    size_t i = 0;
    while (!canvas.Done() && bits.size() - i >= 2) {
        const uint8_t count = bits[i];
        const uint8_t value = bits[i + 1];
        i += 2;
        if (count > 0) {
            for (size_t k = 0; k < count && !canvas.RowFull(); ++k) {
                canvas.Put(four_bit ? (k % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            }
            continue;
        }
        switch (value) {
            case 0:
                canvas.EndOfLine();
                break;
            case 1:
                return;
            case 2:
                if (bits.size() - i < 2) return;
                canvas.Move(bits[i], bits[i + 1]);
                i += 2;
                break;
            default: {
                const size_t bytes = four_bit ? (value + 1u) / 2 : value;
                const size_t available = bits.size() - i;
                const size_t pixels = std::min<size_t>(value, four_bit ? available * 2 : available);
                for (size_t k = 0; k < pixels; ++k) canvas.Put(PackedIndex(bits.data() + i, k, four_bit));
                if (available < bytes) return;
                i += std::min(available, bytes + bytes % 2);
            }
        }
    }
}

void DecodeUncompressed(std::span<const uint8_t> bits, uint16_t bit_count, bool top_down,
                        std::span<const uint32_t> colours, Image& image) {
    const size_t row_bytes = RowBytes(image.width, bit_count);
    for (int32_t stored = 0; stored < image.height; ++stored) {
        const uint8_t* row = bits.data() + static_cast<size_t>(stored) * row_bytes;
        const int32_t y = top_down ? stored : image.height - 1 - stored;
        uint32_t* out = image.pixels.data() + static_cast<size_t>(y) * image.width;
        for (int32_t x = 0; x < image.width; ++x) {
            if (bit_count == 24) {
                const uint8_t* p = row + 3 * static_cast<size_t>(x);
                out[x] = PackRgb(p[2], p[1], p[0]);
                continue;
            }
            uint8_t index = 0;
            if (bit_count == 1)
                index = (row[x / 8] >> (7 - x % 8)) & 1;
            else
                index = PackedIndex(row, static_cast<size_t>(x), bit_count == 4);
            out[x] = index < colours.size() ? colours[index] : kBlack;
        }
    }
}

DecodeResult CheckHeader(const InfoHeader& h) {
    if (h.planes != 1) return DecodeResult::kBadHeader;
    if (h.bit_count != 1 && h.bit_count != 4 && h.bit_count != 8 && h.bit_count != 24) {
        return DecodeResult::kUnsupported;
    }
    const bool rle = h.compression != kCompressionNone;
    if ((h.compression == kCompressionRle8 && h.bit_count != 8) ||
        (h.compression == kCompressionRle4 && h.bit_count != 4) ||
        (rle && h.compression != kCompressionRle8 && h.compression != kCompressionRle4) ||
        (rle && h.height < 0)) {
        return DecodeResult::kUnsupported;
    }
    const int64_t height = std::abs(static_cast<int64_t>(h.height));
    if (h.width < 1 || h.width > kMaxSide || height < 1 || height > kMaxSide) {
        return DecodeResult::kBadHeader;
    }
    if (h.width * height > kMaxPixels) return DecodeResult::kTooLarge;
    return DecodeResult::kOk;
}

}  // namespace

DecodeResult DecodeBits(const InfoHeader& header, std::span<const uint32_t> colours,
                        std::span<const uint8_t> bits, Image& image) {
    image = Image{};
    if (const DecodeResult r = CheckHeader(header); r != DecodeResult::kOk) return r;
    const int32_t height = header.height < 0 ? -header.height : header.height;
    if (header.compression == kCompressionNone &&
        bits.size() < RowBytes(header.width, header.bit_count) * static_cast<uint64_t>(height)) {
        return DecodeResult::kShortData;
    }
    image.width = header.width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(image.width) * height, kBlack);
    if (header.compression == kCompressionNone) {
        DecodeUncompressed(bits, header.bit_count, header.height < 0, colours, image);
    } else {
        RleCanvas canvas(image, colours);
        DecodeRle(bits, header.compression == kCompressionRle4, canvas);
    }
    return DecodeResult::kOk;
}

namespace {

// A header and the colour table behind it, taken apart.
struct HeaderParts {
    InfoHeader header;
    uint32_t entry_bytes = 4;
    std::span<const uint8_t> table;  // ColourCount entries
    std::span<const uint8_t> rest;   // whatever follows the table
};

// A 40-byte header's table has entries of `info_entry_bytes`, a core
// header's (only when `core_allowed`) of 3. kOk when the header has one of
// the sizes and its table is all there.
DecodeResult SplitHeader(std::span<const uint8_t> data, uint32_t info_entry_bytes, bool core_allowed,
                         HeaderParts& parts) {
    if (data.size() < 4) return DecodeResult::kBadHeader;
    const uint32_t size = Load32(data.data());
    if (size == kInfoHeaderSize && data.size() >= kInfoHeaderSize) {
        parts.header = LoadInfoHeader(data.data());
        parts.entry_bytes = info_entry_bytes;
    } else if (core_allowed && size == kCoreHeaderSize && data.size() >= kCoreHeaderSize) {
        parts.header = LoadCoreHeader(data.data());
        parts.entry_bytes = 3;
    } else {
        return DecodeResult::kBadHeader;
    }
    const std::span<const uint8_t> behind = data.subspan(size);
    const uint64_t table_bytes = uint64_t{ColourCount(parts.header)} * parts.entry_bytes;
    if (behind.size() < table_bytes) return DecodeResult::kShortData;
    parts.table = behind.first(table_bytes);
    parts.rest = behind.subspan(table_bytes);
    return DecodeResult::kOk;
}

}  // namespace

DecodeResult DecodePackedDib(std::span<const uint8_t> packed, Image& image) {
    image = Image{};
    HeaderParts parts;
    if (const DecodeResult r = SplitHeader(packed, 4, true, parts); r != DecodeResult::kOk) return r;
    const std::vector<uint32_t> colours =
        ColoursFromRgbTable(parts.table, ColourCount(parts.header), parts.entry_bytes);
    return DecodeBits(parts.header, colours, parts.rest, image);
}

DecodeResult DecodeDib(std::span<const uint8_t> header, std::span<const uint8_t> bits, Image& image) {
    image = Image{};
    HeaderParts parts;
    if (const DecodeResult r = SplitHeader(header, 4, false, parts); r != DecodeResult::kOk) return r;
    const std::vector<uint32_t> colours = ColoursFromRgbTable(parts.table, ColourCount(parts.header), 4);
    return DecodeBits(parts.header, colours, bits, image);
}

DecodeResult DecodeDibWithPalette(std::span<const uint8_t> header, std::span<const uint8_t> bits,
                                  std::span<const uint32_t> palette, Image& image) {
    image = Image{};
    HeaderParts parts;
    // Indices take 2 bytes each, at the start of the room of the RGB table.
    if (const DecodeResult r = SplitHeader(header, 2, false, parts); r != DecodeResult::kOk) return r;
    const std::vector<uint32_t> colours =
        ColoursFromPaletteIndices(parts.table, ColourCount(parts.header), palette);
    return DecodeBits(parts.header, colours, bits, image);
}

}  // namespace dib
