/*
 * Writes the pixels as red, green and blue bytes, dropping the top byte of each.
 */
#include "platform/scripted/ppm.h"

#include <fstream>

namespace platform {

bool WritePpm(const std::string& path, const dib::Image& image) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
    for (uint32_t pixel : image.pixels) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                             static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
    // The flush comes before the check so that a failed last write is reported.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace platform
