// A decoded picture in memory: the common form both graphics backends draw.
#pragma once

#include <cstdint>
#include <vector>

namespace dib {

// One pixel: 0xFFRRGGBB (the alpha byte is always 0xFF).
inline constexpr uint32_t PackRgb(uint8_t red, uint8_t green, uint8_t blue) {
    return 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
}
inline constexpr uint32_t kBlack = PackRgb(0, 0, 0);

// width x height pixels, the top row first, rows without padding.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace dib
