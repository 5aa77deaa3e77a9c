// Comparing pictures pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dib/dib_image.h"

// The largest difference of red, green or blue between two pixels.
inline int ChannelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        most = std::max(most, d < 0 ? -d : d);
    }
    return most;
}

// Success when `expected` lies in `actual` with its top left corner at x, y,
// each channel within `tolerance`; otherwise names the first pixel that
// differs.
inline testing::AssertionResult ShowsPicture(const dib::Image& actual, int x, int y,
                                             const dib::Image& expected, int tolerance = 0) {
    if (x < 0 || y < 0 || x + expected.width > actual.width || y + expected.height > actual.height) {
        return testing::AssertionFailure()
               << expected.width << "x" << expected.height << " at " << x << "," << y << " does not fit into "
               << actual.width << "x" << actual.height;
    }
    for (int32_t row = 0; row < expected.height; ++row) {
        for (int32_t col = 0; col < expected.width; ++col) {
            if (ChannelDistance(actual.At(x + col, y + row), expected.At(col, row)) > tolerance) {
                return testing::AssertionFailure()
                       << "pixel " << col << "," << row << " is " << std::hex << actual.At(x + col, y + row)
                       << ", expected " << expected.At(col, row);
            }
        }
    }
    return testing::AssertionSuccess();
}
