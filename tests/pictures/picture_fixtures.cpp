/*
 * Builds the test pictures in memory and writes them to a directory. The pattern has one source,
 * which the image for Qt's writers, the hand-made BMP and GIF builders and the checking tests all
 * ask for their colours. Damaged and oversized variants are made from finished files read back
 * from disk, so the plain ones must be written first. The table of fixtures also drives the
 * cutting, so each name in it must be a file already written by then.
 */
#include "tests/pictures/picture_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTransform>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/le_bytes.h"

namespace picture_fixtures {
namespace {

// The alpha byte of the pattern colour is masked off and replaced, so `alpha` must stay within 0
// to 255.
QImage Pattern(uint32_t alpha) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) image.setPixel(x, y, (QuarterColour(x, y) & 0xFFFFFF) | alpha << 24);
    }
    return image;
}

// A negative quality leaves the writer at its default. If Qt has no writer for the format, the
// call throws, so a missing image plugin stops the fixtures from being made.
std::vector<uint8_t> Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) throw std::runtime_error("cannot write " + std::string(format));
    return {bytes.begin(), bytes.end()};
}

// One byte at a time: GCC 12 sees bounds it should not in ranged inserts.
void PutBytes(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) {
    for (const uint8_t b : bytes) out.push_back(b);
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t b[4];
    Store32(b, value);
    out.insert(out.end(), b, b + 4);
}
void Put16(std::vector<uint8_t>& out, uint16_t value) {
    uint8_t b[2];
    Store16(b, value);
    out.insert(out.end(), b, b + 2);
}

// A BMP with a V4 (108-byte) or V5 (124-byte) header: 24 bits plain, or 32
// bits with bit fields and alpha.
std::vector<uint8_t> BmpWithLargeHeader(uint32_t header_size, int bits, uint32_t alpha) {
    // Rows are rounded up to a multiple of 4 bytes, as BMP demands: 40 pixels take 120 bytes at 24
    // bits and 160 at 32, both already even multiples.
    const uint32_t row = (kWidth * bits / 8 + 3) / 4 * 4;
    // The pixels follow the 14-byte file header and the info header directly, at 122 for V4 and
    // 138 for V5.
    const uint32_t offset = 14 + header_size;
    std::vector<uint8_t> out{'B', 'M'};
    Put32(out, offset + row * kHeight);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, header_size);
    Put32(out, kWidth);
    Put32(out, kHeight);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bits));
    Put32(out, bits == 32 ? 3 : 0);  // bit fields or none
    Put32(out, row * kHeight);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Red, green, blue, alpha. The four fields exist in both headers, so at 24 bits they are
    // written as zeros and not left out.
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        Put32(out, bits == 32 ? mask : 0);
    Put32(out, 0x73524742);            // 'sRGB'
    // The new bytes are zero. They bring the header to 108 bytes, the whole of V4; V5 needs the 16
    // bytes below as well.
    out.resize(out.size() + 36 + 12);  // end points, gamma
    if (header_size == 124) {
        Put32(out, 4);  // intent: pictures
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, 0);
    }
    // A positive height means the bottom row is stored first. Within a pixel the order is blue,
    // green, red, then alpha.
    for (int y = kHeight - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t c = QuarterColour(x, y);
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
            if (bits == 32) out.push_back(static_cast<uint8_t>(alpha));
        }
        out.resize(start + row);
    }
    return out;
}

// Qt writes no GIF: the pattern in a four-colour table, its codes never
// growing beyond 3 bits (a clear code before every two pixels).
std::vector<uint8_t> Gif() {
    // The order matters: a pixel's index is 1 for the right half plus 2 for the lower half, so the
    // bottom right is entry 3.
    const uint32_t colours[] = {QuarterColour(0, 0), QuarterColour(kWidth - 1, 0),
                                QuarterColour(0, kHeight - 1), QuarterColour(kWidth - 1, kHeight - 1)};
    std::vector<uint8_t> out;
    PutBytes(out, {'G', 'I', 'F', '8', '9', 'a'});
    Put16(out, kWidth);
    Put16(out, kHeight);
    PutBytes(out, {0x81, 0, 0});  // a global table of 4 colours
    for (uint32_t c : colours) PutBytes(out, {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, kWidth);
    Put16(out, kHeight);
    out.push_back(0);
    // With 2-bit pixels, 0 to 3 are colours, 4 clears the code table and 5 ends the data, so codes
    // start at 3 bits.
    constexpr uint32_t kClear = 4, kEnd = 5;
    std::vector<uint8_t> codes;
    uint32_t bits = 0, count = 0;
    // Codes are packed from the lowest bit up. At most 7 bits wait between calls, so one call
    // completes at most one byte.
    const auto put = [&](uint32_t code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            codes.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < kWidth * kHeight; ++i) {
        if (i % 2 == 0) put(kClear);
        const int x = i % kWidth, y = i / kWidth;
        put(static_cast<uint32_t>((x >= kWidth / 2 ? 1 : 0) + (y >= kHeight / 2 ? 2 : 0)));
    }
    put(kEnd);
    // The 1200 pixels need 600 clears and one end code: 1801 codes or 5403 bits, which is 675
    // bytes and 3 bits left over for this last byte.
    if (count > 0) codes.push_back(static_cast<uint8_t>(bits));
    out.push_back(2);  // the smallest code size
    // Picture data goes in blocks of at most 255 bytes, each led by its length: here 255, 255 and
    // 166. The zero after the loop ends the chain.
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        for (size_t k = 0; k < n; ++k) out.push_back(codes[at + k]);
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// An APP1 segment with EXIF orientation 6, put right behind the SOI marker.
std::vector<uint8_t> WithOrientation6(std::vector<uint8_t> jpeg) {
    // The length 0x22 (34) counts itself but not the two marker bytes, so it must change with the
    // array. The little-endian directory has one entry: tag 0x0112, a 16-bit value, 6.
    const uint8_t exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,    0,    'I',  'I',
                            0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x12, 0x01, 0x03, 0x00,
                            0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
    return jpeg;
}

// The CRC that PNG uses, computed bit by bit: reflected polynomial, started with all ones and
// inverted at the end.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// PNG stores numbers with the high byte first, unlike BMP and GIF: 60000 becomes 00 00 EA 60.
void PutBigEndian32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The fixture's header made to claim 60000 x 60000 pixels; the rest as it was.
std::vector<uint8_t> ClaimingHuge(std::vector<uint8_t> bytes, const std::string& format) {
    constexpr uint32_t kSide = 60000;
    if (format == "png") {  // IHDR right behind the signature, with its CRC
        PutBigEndian32(&bytes[16], kSide);
        PutBigEndian32(&bytes[20], kSide);
        // Must come after both sizes are set. The sum covers the chunk's type and its 13 data
        // bytes, not the length before them; with a stale one a reader could refuse the file as
        // damaged before looking at its size.
        PutBigEndian32(&bytes[29], Crc32(&bytes[12], 17));
    } else if (format == "jpg") {  // the baseline frame header: height, then width
        // The search starts behind the SOI marker, and its bound keeps the last write, at i + 8,
        // inside the file. Without a baseline header the bytes come back unchanged.
        for (size_t i = 2; i + 8 < bytes.size(); ++i) {
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
                bytes[i + 5] = bytes[i + 7] = kSide >> 8;
                bytes[i + 6] = bytes[i + 8] = kSide & 0xFF;
                break;
            }
        }
    } else if (format == "gif") {  // the screen and the first picture
        Store16(&bytes[6], kSide);
        Store16(&bytes[8], kSide);
        // Byte 13 is where the colour table starts. None of its colours contains 0x2C, so the
        // first hit is the picture's own separator; a pattern colour with that byte would break
        // this.
        for (size_t i = 13; i + 9 < bytes.size(); ++i) {
            if (bytes[i] == 0x2C) {
                Store16(&bytes[i + 5], kSide);
                Store16(&bytes[i + 7], kSide);
                break;
            }
        }
    } else if (format == "bmp") {
        Store32(&bytes[18], kSide);
        Store32(&bytes[22], kSide);
        // The picture size field is cleared because 60000 x 60000 x 4 bytes does not fit in 32
        // bits.
        Store32(&bytes[34], 0);
    }
    return bytes;
}

}  // namespace

// The halves split at x = 20 and y = 15, so 19 is still left and 14 still top.
uint32_t QuarterColour(int x, int y) {
    const bool right = x >= kWidth / 2;
    const bool bottom = y >= kHeight / 2;
    if (!bottom) return right ? 0xFF00C800u : 0xFFC80000u;
    return right ? 0xFFE6E600u : 0xFF0000C8u;
}

// Built on the first call and kept for the whole run, so references into it stay valid.
const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> fixtures{
        {"stamp.png", "PNG", 32, 0},    {"stamp.jpg", "JPEG", 24, 12}, {"stamp.webp", "WebP", 24, 0},
        {"stamp.tif", "TIFF", 32, 0},   {"stamp.gif", "GIF", 2, 0},    {"stamp-v4.bmp", "BMP", 24, 0},
        {"stamp-v5.bmp", "BMP", 32, 0},
    };
    return fixtures;
}

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, since it leaves the stream in a failed state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

// `dir` must already exist. Files of the same names in it are overwritten.
void WriteAll(const std::string& dir) {
    const QImage opaque = Pattern(255);
    WriteBytes(dir + "/stamp.png", Encoded(opaque, "png"));
    WriteBytes(dir + "/stamp.jpg", Encoded(opaque.convertToFormat(QImage::Format_RGB32), "jpeg", 95));
    // The fixture table allows this file no deviation at all, so a lower quality could fail its
    // colour check.
    WriteBytes(dir + "/stamp.webp", Encoded(opaque, "webp", 100));
    WriteBytes(dir + "/stamp.tif", Encoded(opaque, "tiff"));
    WriteBytes(dir + "/stamp.gif", Gif());
    WriteBytes(dir + "/stamp-v4.bmp", BmpWithLargeHeader(108, 24, 255));
    WriteBytes(dir + "/stamp-v5.bmp", BmpWithLargeHeader(124, 32, 255));
    WriteBytes(dir + "/half-transparent-v5.bmp", BmpWithLargeHeader(124, 32, 128));
    // Stored turned a quarter to the left; orientation 6 turns it back.
    const QImage turned = opaque.convertToFormat(QImage::Format_RGB32).transformed(QTransform().rotate(-90));
    WriteBytes(dir + "/upright-6.jpg", WithOrientation6(Encoded(turned, "jpeg", 95)));
    // Some cameras leave bytes between the picture data and the end marker.
    std::vector<uint8_t> stray = ReadBytes(dir + "/stamp.jpg");
    // The values run from 1 to 64, so no 0xFF occurs that a decoder could take for the start of a
    // marker.
    std::vector<uint8_t> junk(64);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i + 1);
    // The last two bytes are the end marker, which has to stay last.
    stray.insert(stray.end() - 2, junk.begin(), junk.end());
    WriteBytes(dir + "/stray-bytes.jpg", stray);
    for (const Fixture& f : Fixtures()) {
        std::vector<uint8_t> bytes = ReadBytes(dir + "/" + f.file);
        // Multiplied before dividing, to keep whole numbers exact: stamp-v4.bmp shrinks from 3722
        // to 2233 bytes, its header complete but its pixels cut short.
        bytes.resize(bytes.size() * 6 / 10);
        WriteBytes(dir + "/cut-" + f.file, bytes);
    }
    WriteBytes(dir + "/huge.png", ClaimingHuge(ReadBytes(dir + "/stamp.png"), "png"));
    WriteBytes(dir + "/huge.jpg", ClaimingHuge(ReadBytes(dir + "/stamp.jpg"), "jpg"));
    WriteBytes(dir + "/huge.gif", ClaimingHuge(ReadBytes(dir + "/stamp.gif"), "gif"));
    WriteBytes(dir + "/huge.bmp", ClaimingHuge(ReadBytes(dir + "/stamp-v5.bmp"), "bmp"));
}

}  // namespace picture_fixtures
