// The program's own pictures are RLE8 files of the sizes their places need:
// the title picture fills 640 x 480, the demonstration picture the 99 x 128
// dialog-unit picture control (2 pixels per unit).
#include <gtest/gtest.h>

#include <set>

#include "pictures/dib_file.h"
#include "platform/dib/dib_decode.h"

namespace {

struct ProgramPicture {
    const char* file;
    int32_t width;
    int32_t height;
};

class ProgramPictureTest : public testing::TestWithParam<ProgramPicture> {};

TEST_P(ProgramPictureTest, IsRle8OfItsSizeAndDecodesFully) {
    const ProgramPicture& p = GetParam();
    const DibBlock whole = ReadWholeDib((std::string(VELMARO_RESOURCES_DIR) + "/" + p.file).c_str());
    ASSERT_FALSE(whole.empty());
    const dib::InfoHeader header = dib::LoadInfoHeader(whole.data());
    EXPECT_EQ(header.compression, dib::kCompressionRle8);
    EXPECT_EQ(header.bit_count, 8);

    dib::Image image;
    ASSERT_EQ(dib::DecodePackedDib(whole, image), dib::DecodeResult::kOk);
    EXPECT_EQ(image.width, p.width);
    EXPECT_EQ(image.height, p.height);
    // The stream reaches every row: the top and bottom rows are drawn, not left black.
    const std::set<uint32_t> top(image.pixels.begin(), image.pixels.begin() + p.width);
    const std::set<uint32_t> bottom(image.pixels.end() - p.width, image.pixels.end());
    EXPECT_FALSE(top.size() == 1 && *top.begin() == dib::kBlack);
    EXPECT_FALSE(bottom.size() == 1 && *bottom.begin() == dib::kBlack);
}

INSTANTIATE_TEST_SUITE_P(Resources, ProgramPictureTest,
                         testing::Values(ProgramPicture{"titel.rle", 640, 480},
                                         ProgramPicture{"demo.rle", 198, 256}),
                         [](const testing::TestParamInfo<ProgramPicture>& info) {
                             return std::string(info.param.file).substr(0, 4);
                         });

}  // namespace
