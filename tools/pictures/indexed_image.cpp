/*
 * Draws simple shapes into a row-by-row buffer of palette indices. Text is broken into filled
 * rectangles, and rectangles and circles set their pixels through Set, which drops whatever lies
 * outside the clip rectangle, so callers may pass coordinates beyond the picture. The clip
 * rectangle is shared state: it stays as SetClip last left it for the shapes that follow.
 */
#include "tools/pictures/indexed_image.h"

#include <algorithm>

namespace {

struct Glyph {
    char letter;
    const char* rows[7];
};

// Only the letters the pictures spell.
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
};

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

const Glyph* FindGlyph(char letter) {
    for (const Glyph& g : kGlyphs) {
        if (g.letter == letter) return &g;
    }
    return nullptr;
}

}  // namespace

IndexedImage::IndexedImage(int width, int height, uint8_t fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, fill),
      clip_right_(width),
      clip_bottom_(height) {}

// Replaces the old rectangle instead of intersecting with it. Clamping to the picture is what lets
// Set index pixels_ with no check beyond the clip test.
void IndexedImage::SetClip(int left, int top, int right, int bottom) {
    clip_left_ = std::max(left, 0);
    clip_top_ = std::max(top, 0);
    clip_right_ = std::min(right, width_);
    clip_bottom_ = std::min(bottom, height_);
}

void IndexedImage::Set(int x, int y, uint8_t index) {
    if (x >= clip_left_ && x < clip_right_ && y >= clip_top_ && y < clip_bottom_) {
        pixels_[static_cast<size_t>(y) * width_ + x] = index;
    }
}

void IndexedImage::FillRect(int left, int top, int right, int bottom, uint8_t index) {
    // Cutting the bounds to the clip first keeps an oversized rectangle from looping over
    // invisible pixels; an empty or reversed one draws nothing.
    for (int y = std::max(top, clip_top_); y < std::min(bottom, clip_bottom_); ++y) {
        for (int x = std::max(left, clip_left_); x < std::min(right, clip_right_); ++x) Set(x, y, index);
    }
}

void IndexedImage::FillCircle(int cx, int cy, int radius, uint8_t index) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Set(x, y, index);
        }
    }
}

void IndexedImage::DrawText(int x, int y, std::string_view capitals, int scale, uint8_t index) {
    for (char letter : capitals) {
        if (const Glyph* g = FindGlyph(letter)) {
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int col = 0; col < kGlyphWidth; ++col) {
                    if (g->rows[row][col] == '#') {
                        FillRect(x + col * scale, y + row * scale, x + (col + 1) * scale,
                                 y + (row + 1) * scale, index);
                    }
                }
            }
        }
        // Letters without a glyph advance too and leave a blank cell, which keeps the drawn text
        // in step with TextWidth.
        x += (kGlyphWidth + 1) * scale;
    }
}

int IndexedImage::TextWidth(std::string_view capitals, int scale) {
    if (capitals.empty()) return 0;
    // The gap after the last letter is taken off: "DEMO" at scale 4 is 4 * 6 * 4 - 4 = 92 pixels.
    return static_cast<int>(capitals.size()) * (kGlyphWidth + 1) * scale - scale;
}
