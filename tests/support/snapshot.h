// A window's image as the scripted backend's "snapshot" writes it (binary PPM).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace snapshot_testing {

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

struct Snapshot {
    int width = 0, height = 0;
    std::string pixels;
    Pixel At(int x, int y) const {
        // Rows follow each other without padding, three bytes a pixel: at width 640, pixel (2, 1)
        // starts at 3 * (640 + 2) = 1926.
        const size_t i = 3 * (static_cast<size_t>(y) * width + x);
        // Where char is signed, a byte above 127 would otherwise come out negative.
        return {static_cast<uint8_t>(pixels[i]), static_cast<uint8_t>(pixels[i + 1]),
                static_cast<uint8_t>(pixels[i + 2])};
    }
};

inline Snapshot ReadSnapshot(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Snapshot s;
    in >> magic >> s.width >> s.height >> maximum;
    // Takes just the one whitespace byte that ends the header; skipping more could swallow pixel
    // bytes that look like whitespace.
    in.get();
    s.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(s.pixels.size(), 3u * s.width * s.height) << path;
    return s;
}

}  // namespace snapshot_testing
