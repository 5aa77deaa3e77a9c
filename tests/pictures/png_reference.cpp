/*
 * Decodes a PNG through libpng's simplified interface and packs its RGB bytes into pixels, leaving
 * the image untouched on failure.
 */
#include "tests/pictures/png_reference.h"

#include <png.h>

#include <cstring>

bool ReadPngReference(const std::string& path, dib::Image& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // PNG_IMAGE_SIZE depends on this format, which gives the three bytes per pixel that the loop
    // steps over.
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = dib::PackRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
    return true;
}
