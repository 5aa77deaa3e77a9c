// Small picture files of every format the program reads, made at test time
// (with Qt's writers, and by hand where no writer makes the kind: BMP V4 and
// V5 headers, EXIF orientation), and damaged copies of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picture_fixtures {

// The pattern every fixture shows: 40 x 30 pixels in four quarters, red at
// the top left, green at the top right, blue at the bottom left, yellow at
// the bottom right.
inline constexpr int kWidth = 40;
inline constexpr int kHeight = 30;
uint32_t QuarterColour(int x, int y);  // 0xFFRRGGBB

struct Fixture {
    const char* file;
    const char* format;  // as the picture information names it
    int depth;
    int tolerance;  // how far a lossy format may stray in a channel
};
// stamp.png, stamp.jpg, stamp.webp, stamp.tif, stamp.gif, stamp-v4.bmp,
// stamp-v5.bmp (32 bits, bit fields, its alpha 255 everywhere).
const std::vector<Fixture>& Fixtures();

// Writes the fixtures into `dir`, and besides them:
// - half-transparent-v5.bmp: the pattern with alpha 128 (a V5 BMP);
// - upright-6.jpg: the pattern turned a quarter to the left, with EXIF
//   orientation 6, so that it shows as the pattern, 30 x 40 once turned;
// - stray-bytes.jpg: stamp.jpg with 64 bytes before its end marker, which
//   the JPEG decoder warns of but which take nothing from the picture;
// - cut-NAME: the first 60% of each fixture;
// - huge.png, huge.jpg, huge.gif, huge.bmp: headers claiming 60000 x 60000.
void WriteAll(const std::string& dir);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace picture_fixtures
