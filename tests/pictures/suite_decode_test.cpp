// The program's own decoder: every suite file it reads that has a reference
// picture reads whole and converts pixel-exact against it.
#include <gtest/gtest.h>

#include "pictures/dib_file.h"
#include "platform/dib/dib_decode.h"
#include "tests/pictures/bmp_suite.h"
#include "tests/pictures/bmp_suite_cases.h"
#include "tests/pictures/image_compare.h"
#include "tests/pictures/png_reference.h"

namespace {

// Only the files the own decoder loads that have a reference picture.
std::vector<SuiteCase> ReferencedCases() {
    std::vector<SuiteCase> cases;
    for (const SuiteCase& c : kSuiteCases) {
        if (c.reference && !c.by_reader) cases.push_back(c);
    }
    return cases;
}

class SuiteDecodeTest : public testing::TestWithParam<SuiteCase> {};

TEST_P(SuiteDecodeTest, ConvertsPixelExactAgainstReference) {
    SKIP_WITHOUT_BMP_SUITE();
    const SuiteCase& c = GetParam();
    const DibBlock whole = ReadWholeDib((BmpSuiteDir() / c.file).c_str());
    ASSERT_FALSE(whole.empty());

    dib::Image image;
    ASSERT_EQ(dib::DecodePackedDib(whole, image), dib::DecodeResult::kOk);
    dib::Image reference;
    ASSERT_TRUE(ReadPngReference((BmpSuiteDir() / "ref" / c.reference).string(), reference));
    ASSERT_EQ(image.width, reference.width);
    ASSERT_EQ(image.height, reference.height);
    EXPECT_TRUE(ShowsPicture(image, 0, 0, reference));
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, SuiteDecodeTest, testing::ValuesIn(ReferencedCases()), SuiteCaseName);

}  // namespace
