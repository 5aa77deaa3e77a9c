// An 8-bit picture under construction: pixel indices into a palette of up
// to 256 colours, the top row first, with the few shapes the program's own
// pictures are drawn with.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct PaletteColour {
    uint8_t red, green, blue;
};

class IndexedImage {
public:
    IndexedImage(int width, int height, uint8_t fill);

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Shapes are clipped to the clip rectangle, at first the whole picture.
    void SetClip(int left, int top, int right, int bottom);  // right, bottom outside
    void Set(int x, int y, uint8_t index);
    void FillRect(int left, int top, int right, int bottom, uint8_t index);  // right, bottom outside
    void FillCircle(int cx, int cy, int radius, uint8_t index);
    // Capital letters from a 5 x 7 grid, each grid point `scale` pixels wide,
    // one grid point between letters; letters outside the font are left blank.
    void DrawText(int x, int y, std::string_view capitals, int scale, uint8_t index);
    static int TextWidth(std::string_view capitals, int scale);

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    int clip_left_ = 0, clip_top_ = 0, clip_right_, clip_bottom_;
};
