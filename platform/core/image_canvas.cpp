/*
 * Draws on an image in memory, cutting each fill and copy to the clip and the image before
 * writing. Text leaves no glyphs, just the background of its character cells when opaque.
 */
#include "platform/core/canvas.h"

#include <algorithm>

#include "platform/templates.h"

namespace platform {

namespace {
uint32_t Pixel(Colour colour) { return 0xFF000000u | colour; }
}  // namespace

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts as 1.
int CharacterCount(std::string_view utf8) {
    return static_cast<int>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

ImageCanvas::ImageCanvas(dib::Image& image) : image_(image), clip_{0, 0, image.width, image.height} {}

void ImageCanvas::Fill(const Rect& area, Colour colour) {
    const Rect bounds = Intersection(Intersection(area, clip_), Rect{0, 0, image_.width, image_.height});
    if (bounds.Empty()) return;
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        std::fill_n(image_.pixels.begin() + static_cast<ptrdiff_t>(y) * image_.width + bounds.left,
                    bounds.Width(), Pixel(colour));
    }
}

void ImageCanvas::Text(int x, int y, std::string_view utf8, const TextStyle& style) {
    if (!style.opaque) return;
    Fill(Rect{x, y, x + CharacterCount(utf8) * kCharCellWidth, y + kCharCellHeight}, style.background);
}

void ImageCanvas::Image(int x, int y, const dib::Image& image, const Rect& source) {
    const Rect from = Intersection(source, Rect{0, 0, image.width, image.height});
    const Rect to = Intersection(Intersection(Rect{x, y, x + from.Width(), y + from.Height()}, clip_),
                                 Rect{0, 0, image_.width, image_.height});
    for (int ty = to.top; ty < to.bottom; ++ty) {
        for (int tx = to.left; tx < to.right; ++tx) {
            // Cutting `to` leaves x and y unchanged, which keeps the source in step: with x = -3
            // and from.left = 0, the first column written is 0 and reads source column 3.
            image_.pixels[static_cast<size_t>(ty) * image_.width + tx] =
                image.At(from.left + tx - x, from.top + ty - y);
        }
    }
}

}  // namespace platform
