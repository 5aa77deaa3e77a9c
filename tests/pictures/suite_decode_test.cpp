// Every suite file in our formats reads whole and converts pixel-exact
// against the suite's reference picture.
#include <gtest/gtest.h>

#include "pictures/dib_file.h"
#include "platform/dib/dib_decode.h"
#include "tests/pictures/bmp_suite.h"
#include "tests/pictures/png_reference.h"

namespace {

struct SuiteCase {
  const char* file;
  const char* reference;
};

// The questionable files listed here are accepted: their oddities (a short
// or oversized palette, unused bytes before the bits, wrong file size
// fields, pixels left undefined by RLE deltas and early line ends) have one
// sound reading. Undefined RLE pixels are black, which the suite's "-b"
// references show.
const SuiteCase kCases[] = {
    {"g/pal1.bmp", "pal1.png"},
    {"g/pal1wb.bmp", "pal1.png"},
    {"g/pal1bg.bmp", "pal1bg.png"},
    {"g/pal4.bmp", "pal4.png"},
    {"g/pal4gs.bmp", "pal4gs.png"},
    {"g/pal4rle.bmp", "pal4.png"},
    {"g/pal8.bmp", "pal8.png"},
    {"g/pal8-0.bmp", "pal8.png"},
    {"g/pal8gs.bmp", "pal8gs.png"},
    {"g/pal8rle.bmp", "pal8.png"},
    {"g/pal8w124.bmp", "pal8w124.png"},
    {"g/pal8w125.bmp", "pal8w125.png"},
    {"g/pal8w126.bmp", "pal8w126.png"},
    {"g/pal8topdown.bmp", "pal8.png"},
    {"g/pal8nonsquare.bmp", "pal8nonsquare-e.png"},
    {"g/pal8os2.bmp", "pal8.png"},
    {"g/rgb24.bmp", "rgb24.png"},
    {"g/rgb24pal.bmp", "rgb24.png"},
    {"q/pal1p1.bmp", "pal1p1.png"},
    {"q/pal4rletrns.bmp", "pal4rletrns-b.png"},
    {"q/pal4rlecut.bmp", "pal4rlecut-b.png"},
    {"q/pal8rletrns.bmp", "pal8rletrns-b.png"},
    {"q/pal8rlecut.bmp", "pal8rlecut-b.png"},
    {"q/pal8offs.bmp", "pal8.png"},
    {"q/pal8oversizepal.bmp", "pal8.png"},
    {"q/pal8os2sp.bmp", "pal8.png"},
    {"q/pal8os2-sz.bmp", "pal8.png"},
    {"q/pal8os2-hs.bmp", "pal8.png"},
    {"q/pal8os2v2-40sz.bmp", "pal8.png"},
    {"q/rgb24largepal.bmp", "rgb24.png"},
};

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
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      ASSERT_EQ(image.At(x, y), reference.At(x, y)) << "at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, SuiteDecodeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SuiteCase>& info) {
                           std::string name = info.param.file;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
