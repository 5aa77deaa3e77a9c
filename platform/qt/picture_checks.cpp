/*
 * Judges picture bytes by their headers and block structure without decoding a pixel. The format
 * is told from the leading magic bytes; the other functions each assume one format and do not test
 * its magic again, so the caller picks them by that answer. The completeness checks either compute
 * where the data must end (BMP) or walk the blocks up to the closing one (PNG, GIF). Nothing is
 * kept between calls, and input too short for a header gives 0 or false.
 */
#include "platform/qt/picture_checks.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/le_bytes.h"
#include "platform/dib/dib_header.h"

using namespace std::literals;

namespace picture_checks {
namespace {

// The size is tested first, so short input compares as false and memcmp stays within the data.
bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic, size_t at = 0) {
    return bytes.size() >= at + magic.size() &&
           std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

constexpr size_t kBmpFileHeader = 14;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

// Skips GIF data sub-blocks from `at`: each a length byte and that many
// bytes, ended by a length of 0. False when the data ends first.
bool SkipSubBlocks(std::span<const uint8_t> bytes, size_t& at) {
    // The bytes 02 AA BB 00 move `at` on by four and give true. A length that points behind the
    // data carries `at` past the end, which stops the loop before another read.
    while (at < bytes.size()) {
        const uint8_t length = bytes[at++];
        if (length == 0) return true;
        at += length;
    }
    return false;
}

// The size of a GIF colour table that `flags` announce; 0 when none.
size_t ColourTableBytes(uint8_t flags) { return flags & 0x80 ? 3u << ((flags & 0x07) + 1) : 0; }

}  // namespace

Kind KindOf(std::span<const uint8_t> bytes) {
    if (StartsWith(bytes, "BM")) return Kind::kBmp;
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return Kind::kGif;
    if (StartsWith(bytes, "\xFF\xD8\xFF")) return Kind::kJpeg;
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return Kind::kPng;
    // The sv suffix keeps the zero byte in the length; as a plain literal "MM\0*" would shrink to
    // "MM" and match far more files.
    if (StartsWith(bytes, "II*\0"sv) || StartsWith(bytes, "MM\0*"sv)) return Kind::kTiff;
    // RIFF is a container for other kinds of data too, so the form type at byte 8 must also match.
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8)) return Kind::kWebp;
    return Kind::kUnknown;
}

int BmpBitCount(std::span<const uint8_t> bytes) {
    constexpr size_t kInfoBitCountEnd = 16;  // within any header longer than the core one
    if (bytes.size() < kBmpFileHeader + dib::kCoreHeaderSize) return 0;
    const uint8_t* header = bytes.data() + kBmpFileHeader;
    // The core header has 16-bit width and height, which puts its bit count at offset 10 instead
    // of 14.
    if (Load32(header) == dib::kCoreHeaderSize) return Load16(header + 10);
    if (bytes.size() < kBmpFileHeader + kInfoBitCountEnd) return 0;
    return Load16(header + 14);
}

bool BmpSize(std::span<const uint8_t> bytes, int64_t& width, int64_t& height) {
    if (bytes.size() < kBmpFileHeader + dib::kCoreHeaderSize) return false;
    const uint8_t* header = bytes.data() + kBmpFileHeader;
    if (Load32(header) == dib::kCoreHeaderSize) {
        width = Load16(header + 4);
        height = Load16(header + 6);
        return true;
    }
    if (bytes.size() < kBmpFileHeader + dib::kInfoHeaderSize) return false;
    const dib::InfoHeader h = dib::LoadInfoHeader(header);
    width = h.width;
    // A negative height marks rows stored from the top down. Widening to 64 bits before taking the
    // absolute value keeps the lowest 32-bit height from overflowing.
    height = std::llabs(int64_t{h.height});
    return true;
}

int GifBitsPerPixel(std::span<const uint8_t> bytes) {
    if (bytes.size() < 11 || !(bytes[10] & 0x80)) return 0;
    // The low three bits hold the depth less one: flags of 0xF7 give 7 + 1 = 8 bits.
    return (bytes[10] & 0x07) + 1;
}

bool BmpComplete(std::span<const uint8_t> bytes) {
    if (bytes.size() < kBmpFileHeader + dib::kInfoHeaderSize) return false;
    const uint32_t bits_offset = Load32(bytes.data() + 10);
    const uint8_t* raw = bytes.data() + kBmpFileHeader;
    const uint32_t header_size = Load32(raw);
    if (header_size < dib::kInfoHeaderSize) return true;  // core headers are the program's own to read
    const dib::InfoHeader h = dib::LoadInfoHeader(raw);
    // Compressed rows have no length that follows from width and height, so the header's own size
    // is used for them. For the plain layouts below it is computed instead, since uncompressed
    // files may leave that field 0.
    uint64_t bits = h.size_image;
    if (h.compression == dib::kCompressionNone || h.compression == kBitFields ||
        h.compression == kAlphaBitFields) {
        bits = dib::RowBytes(h.width, h.bit_count) * static_cast<uint64_t>(std::llabs(int64_t{h.height}));
    }
    // The sum is made in 64 bits, so a large offset cannot wrap round and pass.
    return uint64_t{bits_offset} + bits <= bytes.size();
}

bool PngComplete(std::span<const uint8_t> bytes) {
    constexpr size_t kSignature = 8;
    constexpr size_t kChunkFrame = 12;  // length, type, CRC
    size_t at = kSignature;
    while (at + kChunkFrame <= bytes.size()) {
        // PNG stores the length with its high byte first, and it counts the chunk's data alone. A
        // 13-byte IHDR at 8 thus takes 25 bytes, and the next chunk starts at 33.
        const uint32_t length = static_cast<uint32_t>(bytes[at]) << 24 |
                                static_cast<uint32_t>(bytes[at + 1]) << 16 |
                                static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        // Tested ahead of the end mark, so that an IEND chunk must itself fit. Checksums are not
        // compared.
        if (uint64_t{at} + kChunkFrame + length > bytes.size()) return false;
        if (end) return true;
        at += kChunkFrame + length;
    }
    return false;
}

bool GifFirstFrameComplete(std::span<const uint8_t> bytes) {
    constexpr size_t kScreenDescriptorEnd = 13;
    if (bytes.size() < kScreenDescriptorEnd) return false;
    // Byte 10 holds the flags of the global colour table, which lies between the screen descriptor
    // and the first block. Flags of 0x87 announce 256 entries of three bytes, 768 in all.
    size_t at = kScreenDescriptorEnd + ColourTableBytes(bytes[10]);
    while (at < bytes.size()) {
        const uint8_t introducer = bytes[at++];
        if (introducer == 0x21) {  // an extension: its label, then sub-blocks
            ++at;
            if (!SkipSubBlocks(bytes, at)) return false;
        } else if (introducer == 0x2C) {  // the picture: descriptor, table, code size, data
            constexpr size_t kImageDescriptor = 9;
            if (at + kImageDescriptor > bytes.size()) return false;
            // The descriptor's last byte holds the flags of a local colour table; the 1 is the
            // code size byte ahead of the data blocks.
            at += kImageDescriptor + ColourTableBytes(bytes[at + 8]) + 1;
            return SkipSubBlocks(bytes, at);
        } else {
            return false;  // the trailer or a stray byte before any picture
        }
    }
    return false;
}

}  // namespace picture_checks
