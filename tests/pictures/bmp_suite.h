// Where the public BMP test suite lies: beside the checkout, never copied in.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path BmpSuiteDir() { return VELMARO_BMPSUITE_DIR; }

// Skips the calling test when the suite is not there.
#define SKIP_WITHOUT_BMP_SUITE()                                        \
    if (!std::filesystem::is_directory(BmpSuiteDir()))                  \
    GTEST_SKIP() << "BMP suite not found at " << BmpSuiteDir().string() \
                 << " (expected ../shared/testdata/bmpsuite beside the checkout)"
