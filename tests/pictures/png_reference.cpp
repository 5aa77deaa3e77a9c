#include "tests/pictures/png_reference.h"

#include <png.h>

#include <cstring>

bool ReadPngReference(const std::string& path, dib::Image& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Alpha is laid over black here, in the stored colour values, as the
    // program does (libpng would compose in linear light).
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint8_t* p = &rgb[4 * i];
        const auto over_black = [a = p[3]](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
        image.pixels[i] = dib::PackRgb(over_black(p[0]), over_black(p[1]), over_black(p[2]));
    }
    return true;
}
