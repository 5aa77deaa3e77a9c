// Comparing pictures pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include "platform/dib/dib_image.h"

// Success when `expected` lies in `actual` with its top left corner at x, y;
// otherwise names the first pixel that differs.
inline testing::AssertionResult ShowsPicture(const dib::Image& actual, int x, int y,
                                             const dib::Image& expected) {
    if (x < 0 || y < 0 || x + expected.width > actual.width || y + expected.height > actual.height) {
        return testing::AssertionFailure()
               << expected.width << "x" << expected.height << " at " << x << "," << y << " does not fit into "
               << actual.width << "x" << actual.height;
    }
    for (int32_t row = 0; row < expected.height; ++row) {
        for (int32_t col = 0; col < expected.width; ++col) {
            if (actual.At(x + col, y + row) != expected.At(col, row)) {
                return testing::AssertionFailure()
                       << "pixel " << col << "," << row << " is " << std::hex << actual.At(x + col, y + row)
                       << ", expected " << expected.At(col, row);
            }
        }
    }
    return testing::AssertionSuccess();
}
