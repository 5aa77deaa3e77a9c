// velmaro-make-pictures DIR: draws the program's own pictures and writes
// them as RLE8 files into DIR: titel.rle, the 640 x 480 title picture of the
// main window, and demo.rle, the picture an entry without one shows, sized
// for the 99 x 128 dialog-unit picture control (198 x 256 pixels).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/pictures/indexed_image.h"
#include "tools/pictures/rle8_file.h"

namespace {

// Palette: a few named colours, then a gradient of kGradientSteps entries.
enum : uint8_t { kBlack, kWhite, kGold, kCrimson, kDarkBlue, kGreen, kSun, kGrey, kGradient };
// The gradient follows the eight named colours, so it takes indices 8 to 71. Together they must
// stay within the 256 values of a uint8_t index.
constexpr int kGradientSteps = 64;

std::vector<PaletteColour> MakePalette(PaletteColour from, PaletteColour to) {
    // The order must match the enum above, because the shapes store enum values as palette
    // indices.
    std::vector<PaletteColour> palette = {{0, 0, 0},    {255, 255, 255}, {230, 180, 40}, {150, 20, 40},
                                          {20, 30, 90}, {40, 140, 60},   {250, 210, 60}, {70, 70, 80}};
    for (int i = 0; i < kGradientSteps; ++i) {
        auto mix = [i](uint8_t a, uint8_t b) {
            // The subtraction is done in int, so falling channels work too. Step 0 gives a and
            // step 63 gives b exactly; from 10 to 40, step 31 gives 10 + 930 / 63 = 24.
            return static_cast<uint8_t>(a + (b - a) * i / (kGradientSteps - 1));
        };
        palette.push_back({mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)});
    }
    return palette;
}

void FillGradient(IndexedImage& image, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        // Stays below kGradientSteps: in 480 rows the last one gives 479 * 64 / 480 = 63. An empty
        // height never gets here, so there is no division by zero.
        const int step = (y - top) * kGradientSteps / (bottom - top);
        image.FillRect(left, y, right, y + 1, static_cast<uint8_t>(kGradient + step));
    }
}

// A white stamp with perforated edges: holes every `pitch` pixels along
// each side, through which `background` shows.
void DrawStamp(IndexedImage& image, const IndexedImage& background, int left, int top, int right, int bottom,
               int pitch, int radius) {
    image.FillRect(left, top, right, bottom, kWhite);
    auto hole = [&](int cx, int cy) {
        // The limits matter because At does not check its coordinates. They come from the image,
        // so the background must be at least as large.
        for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, image.height() - 1); ++y) {
            for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, image.width() - 1); ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) {
                    image.Set(x, y, background.At(x, y));
                }
            }
        }
    };
    // Including the far end puts a hole on that corner when the side is a multiple of the pitch:
    // 440 / 20 gives 22 steps and 23 holes.
    for (int x = left; x <= right; x += pitch) {
        hole(x, top);
        hole(x, bottom - 1);
    }
    for (int y = top; y <= bottom; y += pitch) {
        hole(left, y);
        hole(right - 1, y);
    }
}

void DrawFrame(IndexedImage& image, int left, int top, int right, int bottom, int thickness, uint8_t index) {
    image.FillRect(left, top, right, top + thickness, index);
    image.FillRect(left, bottom - thickness, right, bottom, index);
    image.FillRect(left, top, left + thickness, bottom, index);
    image.FillRect(right - thickness, top, right, bottom, index);
}

bool WriteTitle(const std::string& dir) {
    IndexedImage image(640, 480, kBlack);
    FillGradient(image, 0, 0, 640, 480);
    // The copy is taken while the image holds only the gradient; the holes need those pixels after
    // the stamp has painted over them.
    DrawStamp(image, IndexedImage(image), 100, 90, 540, 390, 20, 7);
    image.FillRect(124, 114, 516, 366, kCrimson);
    DrawFrame(image, 134, 124, 506, 356, 4, kGold);
    const int scale = 8;
    const int text_width = IndexedImage::TextWidth("VELMARO", scale);
    // The name is 7 * 6 * 8 - 8 = 328 pixels wide, so it starts at (640 - 328) / 2 = 156. The bar
    // below uses the same width to line up with it.
    image.DrawText((640 - text_width) / 2, 212, "VELMARO", scale, kGold);
    image.FillRect((640 - text_width) / 2, 292, (640 + text_width) / 2, 298, kGold);
    return WriteRle8File(dir + "/titel.rle", image, MakePalette({10, 20, 60}, {40, 100, 150}));
}

bool WriteDemo(const std::string& dir) {
    IndexedImage image(198, 256, kGrey);
    DrawStamp(image, IndexedImage(image), 10, 10, 188, 246, 12, 4);
    // Set only after the stamp is drawn, whose holes lie outside this rectangle. It trims the
    // green circle, which would reach down to row 360, into a hill ending at row 233.
    image.SetClip(22, 22, 176, 234);
    FillGradient(image, 22, 22, 176, 234);
    image.FillCircle(140, 70, 20, kSun);
    image.FillCircle(60, 250, 110, kGreen);
    // Drawn after the circles so that the border covers their cut edges.
    DrawFrame(image, 22, 22, 176, 234, 2, kDarkBlue);
    const int scale = 4;
    image.DrawText((198 - IndexedImage::TextWidth("DEMO", scale)) / 2, 190, "DEMO", scale, kWhite);
    return WriteRle8File(dir + "/demo.rle", image, MakePalette({120, 170, 230}, {230, 240, 255}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // A failed title skips the demo picture, while a failed demo leaves the title file in place.
    // The directory must already exist, as opening a file stream does not create it.
    if (!WriteTitle(dir) || !WriteDemo(dir)) {
        std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], dir.c_str());
        return 1;
    }
    return 0;
}
