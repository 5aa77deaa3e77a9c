// The decoder on small hand-made bit streams: the RLE escapes, cutting at
// row ends, truncated data and the headers it refuses.
#include "platform/dib/dib_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dib::DecodeResult;

// Index i draws PackRgb(i, 100, 200), never black.
std::vector<uint32_t> TestColours(size_t n = 16) {
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < n; ++i) colours.push_back(dib::PackRgb(static_cast<uint8_t>(i), 100, 200));
    return colours;
}

// The picture as text, top row first: a hex digit per index, '.' for black.
std::vector<std::string> Render(const dib::Image& image) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t p = image.At(x, y);
            // TestColours passes the index as red, which lies from bit 16 up. Only its low four
            // bits are read back, enough for the 16 colours of the default table.
            row += p == dib::kBlack ? '.' : "0123456789abcdef"[(p >> 16) & 0xF];
        }
        rows.push_back(row);
    }
    return rows;
}

// Sets planes to 1, the value the decoder insists on; a case that needs another one passes the
// result through WithPlanes.
dib::InfoHeader Header(int32_t width, int32_t height, uint16_t bit_count, uint32_t compression) {
    dib::InfoHeader h;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bit_count = bit_count;
    h.compression = compression;
    return h;
}

struct RleCase {
    const char* name;
    uint32_t compression;
    // The stream draws from the bottom row up, so its first row is the last string in expected.
    std::vector<uint8_t> bits;
    std::vector<std::string> expected;  // 4 x 3 picture, top row first
};

class RleDecodeTest : public testing::TestWithParam<RleCase> {};

// Truncated and empty streams must give kOk too: what was drawn before the data ran out stays, and
// the rest is black.
TEST_P(RleDecodeTest, DrawsWhatTheStreamSays) {
    const RleCase& c = GetParam();
    // Each RLE form goes with one depth; the refused headers below include both wrong pairings.
    const uint16_t bit_count = c.compression == dib::kCompressionRle8 ? 8 : 4;
    dib::Image image;
    // ASSERT ends the test on a refusal, when there would be no picture to render.
    ASSERT_EQ(dib::DecodeBits(Header(4, 3, bit_count, c.compression), TestColours(), c.bits, image),
              DecodeResult::kOk);
    EXPECT_EQ(Render(image), c.expected);
}

constexpr uint32_t kRle8 = dib::kCompressionRle8;
// An RLE4 value byte holds two indices that are drawn in turn: 5, 0x12 stands for 1 2 1 2 1 and is
// cut to 1212 at width 4.
constexpr uint32_t kRle4 = dib::kCompressionRle4;

// A nonzero first byte is a run length with its value behind it. After a 0, the byte 0 ends the
// row, 1 ends the picture, 2 moves right and up by the next two bytes, and 3 or more copies that
// many pixels, padded to an even number of bytes. So 0, 3, 1, 2, 3, 0 copies three pixels and
// skips the pad byte, and 1, 4 completes the row 1234. In DeltaMovesRightAndUp one pixel leaves x
// at 1, and the move by 1, 1 puts the 2 at x = 2 one row higher.
INSTANTIATE_TEST_SUITE_P(
    Streams, RleDecodeTest,
    testing::Values(
        RleCase{"EncodedRunsAndEndOfLine",
                kRle8,
                {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 5, 0, 1},
                {"5555", "2233", "1111"}},
        RleCase{"RunCutAtRowEndNeverSpills", kRle8, {9, 7, 0, 0, 1, 2, 0, 1}, {"....", "2...", "7777"}},
        RleCase{"AbsoluteRunCutAtRowEnd",
                kRle8,
                {0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 1, 9, 0, 1},
                {"....", "9...", "1234"}},
        RleCase{"AbsoluteRunPaddingSkipped", kRle8, {0, 3, 1, 2, 3, 0, 1, 4, 0, 1}, {"....", "....", "1234"}},
        RleCase{"DeltaMovesRightAndUp", kRle8, {1, 1, 0, 2, 1, 1, 1, 2, 0, 1}, {"....", "..2.", "1..."}},
        RleCase{"DeltaPastRowEndDropsRestOfRow",
                kRle8,
                {0, 2, 9, 0, 2, 3, 0, 0, 1, 4, 0, 1},
                {"....", "4...", "...."}},
        RleCase{"DeltaAboveTopEndsPicture", kRle8, {1, 1, 0, 2, 0, 9, 2, 5}, {"....", "....", "1..."}},
        RleCase{"TruncatedStreamLeavesRestBlack", kRle8, {4, 1, 0, 0, 2}, {"....", "....", "1111"}},
        RleCase{"TruncatedAbsoluteRunKeepsWhatIsThere", kRle8, {0, 4, 1, 2}, {"....", "....", "12.."}},
        RleCase{"TruncatedDelta", kRle8, {1, 1, 0, 2, 3}, {"....", "....", "1..."}},
        RleCase{"OnlyEndOfBitmap", kRle8, {0, 1, 4, 1}, {"....", "....", "...."}},
        RleCase{"EmptyStream", kRle8, {}, {"....", "....", "...."}},
        RleCase{"IndexBeyondColourTableIsBlack", kRle8, {2, 200, 2, 3, 0, 1}, {"....", "....", "..33"}},
        RleCase{"Rle4RunAlternatesNibbles", kRle4, {5, 0x12, 0, 0, 3, 0x30, 0, 1}, {"....", "303.", "1212"}},
        RleCase{
            "Rle4AbsoluteRunOfOddLength", kRle4, {0, 3, 0x45, 0x60, 1, 0x70, 0, 1}, {"....", "....", "4567"}},
        RleCase{"Rle4AbsoluteRunCutAtRowEnd",
                kRle4,
                {0, 6, 0x12, 0x34, 0x56, 0, 0, 0, 1, 0x90, 0, 1},
                {"....", "9...", "1234"}}),
    [](const testing::TestParamInfo<RleCase>& info) { return std::string(info.param.name); });

// The padding is 0xFF, so a decoder that took it for pixels would show an f.
TEST(UncompressedDecodeTest, ReadsBottomUpPaddedRows) {
    // 3 x 2 at 4 bits: rows of 2 bytes padded to 4, the bottom row first.
    const std::vector<uint8_t> bits = {0x12, 0x30, 0xFF, 0xFF, 0x45, 0x60, 0xFF, 0xFF};
    dib::Image image;
    ASSERT_EQ(dib::DecodeBits(Header(3, 2, 4, 0), TestColours(), bits, image), DecodeResult::kOk);
    EXPECT_EQ(Render(image), (std::vector<std::string>{"456", "123"}));
}

TEST(UncompressedDecodeTest, NegativeHeightReadsTopDown) {
    // Two pixels are padded to four bytes, so the second row starts at byte 4. Render gives two
    // rows only if the image's height is 2, although the header says -2.
    const std::vector<uint8_t> bits = {1, 2, 0, 0, 3, 4, 0, 0};
    dib::Image image;
    ASSERT_EQ(dib::DecodeBits(Header(2, -2, 8, 0), TestColours(), bits, image), DecodeResult::kOk);
    EXPECT_EQ(Render(image), (std::vector<std::string>{"12", "34"}));
}

struct RefusedCase {
    const char* name;
    dib::InfoHeader header;
    // A 4 x 4 picture needs 16 bytes at 8 bits and 32 at 16 bits, so with 64 bytes a refusal
    // cannot come from short data.
    size_t bit_bytes;
    DecodeResult expected;
};

dib::InfoHeader WithPlanes(dib::InfoHeader h, uint16_t planes) {
    h.planes = planes;
    return h;
}

class RefusedHeaderTest : public testing::TestWithParam<RefusedCase> {};

// Checks the kind of refusal as well as the image: a caller that reuses an image must not find the
// old size in it afterwards.
TEST_P(RefusedHeaderTest, LeavesImageEmpty) {
    const RefusedCase& c = GetParam();
    dib::Image image;
    image.width = 1;  // must be reset
    const std::vector<uint8_t> bits(c.bit_bytes, 0x11);
    EXPECT_EQ(dib::DecodeBits(c.header, TestColours(), bits, image), c.expected);
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
}

// The two limit cases use RLE with no bits, which EmptyStream shows to be acceptable, so only the
// size can refuse them. 8192 x 8192 is refused for its area, with a result of its own, while one
// side beyond kMaxSide counts as a bad header. ShortUncompressedBits is one byte short: four rows
// of 4 * 3 = 12 bytes need 48.
INSTANTIATE_TEST_SUITE_P(
    Headers, RefusedHeaderTest,
    testing::Values(
        RefusedCase{"PlanesNotOne", WithPlanes(Header(4, 4, 8, 0), 2), 64, DecodeResult::kBadHeader},
        RefusedCase{"ZeroWidth", Header(0, 4, 8, 0), 64, DecodeResult::kBadHeader},
        RefusedCase{"NegativeWidth", Header(-4, 4, 8, 0), 64, DecodeResult::kBadHeader},
        RefusedCase{"ZeroHeight", Header(4, 0, 8, 0), 64, DecodeResult::kBadHeader},
        RefusedCase{"SideBeyondLimit", Header(dib::kMaxSide + 1, 1, 8, 1), 0, DecodeResult::kBadHeader},
        RefusedCase{"AreaBeyondLimit", Header(8192, 8192, 8, 1), 0, DecodeResult::kTooLarge},
        RefusedCase{"TwoBits", Header(4, 4, 2, 0), 64, DecodeResult::kUnsupported},
        RefusedCase{"SixteenBits", Header(4, 4, 16, 0), 64, DecodeResult::kUnsupported},
        RefusedCase{"Rle8AtFourBits", Header(4, 4, 4, 1), 64, DecodeResult::kUnsupported},
        RefusedCase{"Rle4AtEightBits", Header(4, 4, 8, 2), 64, DecodeResult::kUnsupported},
        RefusedCase{"BitfieldsCompression", Header(4, 4, 8, 3), 64, DecodeResult::kUnsupported},
        RefusedCase{"TopDownRle", Header(4, -4, 8, 1), 64, DecodeResult::kUnsupported},
        RefusedCase{"ShortUncompressedBits", Header(4, 4, 24, 0), 47, DecodeResult::kShortData}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(PackedDibDecodeTest, CoreHeaderWithThreeByteColours) {
    // 12-byte core header, 2 x 1 at 4 bits, 16 colours of 3 bytes, one row.
    std::vector<uint8_t> packed = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 4, 0};
    // Stored as blue, green, red, these are the same colours as in TestColours, so Render can turn
    // them back into indices.
    for (uint8_t i = 0; i < 16; ++i) packed.insert(packed.end(), {200, 100, i});
    // 0x3F holds both pixels, 3 and f; three bytes pad the row to four.
    packed.insert(packed.end(), {0x3F, 0, 0, 0});
    dib::Image image;
    ASSERT_EQ(dib::DecodePackedDib(packed, image), DecodeResult::kOk);
    EXPECT_EQ(Render(image), (std::vector<std::string>{"3f"}));
}

TEST(PackedDibDecodeTest, RefusesOtherHeaderSizesAndShortTables) {
    dib::Image image;
    // Only the size field is there, and 108 is neither the 12 nor the 40 of the headers used
    // elsewhere in these tests.
    const std::vector<uint8_t> v4_header = {108, 0, 0, 0};
    EXPECT_EQ(dib::DecodePackedDib(v4_header, image), DecodeResult::kBadHeader);
    // At 4 bits the table needs 16 * 3 = 48 bytes, but only two follow the header.
    const std::vector<uint8_t> core_without_table = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 4, 0, 1, 2};
    EXPECT_EQ(dib::DecodePackedDib(core_without_table, image), DecodeResult::kShortData);
}

// A 40-byte header of a 3 x 1 8-bit DIB with three colours, followed by
// `table`.
std::vector<uint8_t> HeaderWithTable(std::vector<uint8_t> table) {
    dib::InfoHeader h = Header(3, 1, 8, 0);
    // A count of 0 would stand for all 256 colours of an 8-bit DIB; with 3 the table is 3 * 4 = 12
    // bytes long.
    h.colours_used = 3;
    std::vector<uint8_t> bytes(dib::kInfoHeaderSize);
    dib::StoreInfoHeader(h, bytes.data());
    bytes.insert(bytes.end(), table.begin(), table.end());
    return bytes;
}

TEST(TwoPartDibDecodeTest, RgbTable) {
    // Entries are blue, green, red and an unused byte, so 3, 2, 1, 0 is PackRgb(1, 2, 3).
    const std::vector<uint8_t> header = HeaderWithTable({3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0});
    // Three pixels and one pad byte. The indices are out of order, so a decoder that ignored them
    // and copied the table would fail.
    const std::vector<uint8_t> bits = {2, 0, 1, 0};
    dib::Image image;
    ASSERT_EQ(dib::DecodeDib(header, bits, image), DecodeResult::kOk);
    EXPECT_EQ(image.pixels,
              (std::vector<uint32_t>{dib::PackRgb(7, 8, 9), dib::PackRgb(1, 2, 3), dib::PackRgb(4, 5, 6)}));
}

TEST(TwoPartDibDecodeTest, PaletteIndicesResolveThroughPalette) {
    // Table entries: palette indices 1, 0 and 7 (beyond the palette), then the
    // unused room of an RGB table.
    const std::vector<uint8_t> header = HeaderWithTable({1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0});
    // Each index takes two steps: pixel 0 picks table entry 0, which holds 1, which is 0x445566 in
    // the palette. Pixel 2 reaches index 7 in a palette of two and becomes black.
    const std::vector<uint8_t> bits = {0, 1, 2, 0};
    const std::vector<uint32_t> palette = {0x112233, 0x445566};
    dib::Image image;
    ASSERT_EQ(dib::DecodeDibWithPalette(header, bits, palette, image), DecodeResult::kOk);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{dib::PackRgb(0x44, 0x55, 0x66),
                                                   dib::PackRgb(0x11, 0x22, 0x33), dib::kBlack}));
}

TEST(TwoPartDibDecodeTest, RefusesCoreHeaderAndShortTable) {
    dib::Image image;
    // DecodePackedDib accepts a core header, but the form with separate header and bits does not.
    const std::vector<uint8_t> core = {12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 8, 0};
    EXPECT_EQ(dib::DecodeDib(core, {}, image), DecodeResult::kBadHeader);
    // Three bytes stand where the three colours need 12.
    EXPECT_EQ(dib::DecodeDib(HeaderWithTable({1, 2, 3}), {}, image), DecodeResult::kShortData);
}

}  // namespace
