// Loading and drawing the one picture: the cases the BMP suite does not
// cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "pictures/dib_palette.h"
#include "pictures/picture_file.h"
#include "pictures/picture_messages.h"
#include "platform/dib/dib_decode.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "tests/pictures/dib_builder.h"
#include "tests/pictures/image_compare.h"
#include "tests/pictures/picture_window.h"
#include "ui/program_state.h"

namespace {

// Entry i gets red i * 16 while green and blue stay fixed, so the colours all differ as long as n
// is at most 16. Entry 15 has red 240; entry 16 would be cast back to red 0 and equal entry 0, and
// a picture drawn with the wrong index could then pass.
std::vector<uint32_t> GreyColours(int n) {
    std::vector<uint32_t> colours;
    for (int i = 0; i < n; ++i) colours.push_back(RgbColour(static_cast<uint8_t>(i * 16), 0x40, 0x80));
    return colours;
}

class PictureModuleTest : public PictureWindowTest {
protected:
    void SetUp() override {
        PictureWindowTest::SetUp();
        // The process number keeps test processes running side by side apart: TearDown removes the
        // whole directory, and with a shared name it would take the files of another run with it.
        dir_ = std::filesystem::path(testing::TempDir()) / ("velmaro_pictures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The picture is freed before its files go, because a loaded picture may still be drawn
        // from the file it came from.
        PictureWindowTest::TearDown();
        std::filesystem::remove_all(dir_);
    }

    // Writes the file and answers its path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir_ / name).string();
        WriteFile(path, bytes);
        return path;
    }
    std::string WriteDib(const std::string& name, const DibSpec& spec) {
        return Write(name, BuildDibFile(spec));
    }
    // The picture as the decoder makes it from the file alone.
    static dib::Image Decoded(const std::string& path) {
        // A check that returns at once needs a void function, so EXPECT_EQ stands here: after a
        // failed decode the test is marked as failed but goes on with whatever the image holds.
        dib::Image image;
        EXPECT_EQ(dib::DecodePackedDib(ReadWholeDib(path.c_str()), image), dib::DecodeResult::kOk);
        return image;
    }

    std::filesystem::path dir_;
};

TEST_F(PictureModuleTest, EightBitFileIsReadyToDrawWithPaletteIndices) {
    const std::string path = WriteDib("marke.bmp", {.width = 5, .height = 3, .colours = GreyColours(12)});
    const WindowHandle window = MakeWindow(50, 50, false);
    ASSERT_EQ(Load(window, path), 1);

    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(PalettePresent, 1);
    EXPECT_NE(PictureState.palette, 0u);
    EXPECT_NE(PictureState.device_bitmap, 0u);
    EXPECT_FALSE(PictureState.whole_dib.empty());
    // The offset counts from the start of the file: 14 bytes of file header, 40 of info header and
    // 4 for each of the 12 colours, 102 in all.
    EXPECT_EQ(PictureState.bits_offset, 14u + 40 + 4 * 12);
    EXPECT_EQ(CurrentCursorShape(), CursorShape::kArrow);
    // The header block's colour table now names palette entries 0, 1, 2 ...
    ASSERT_EQ(PictureState.palette_indices, 1);
    const uint8_t* table = PictureState.header_block.data() + 40;
    // Each entry is a 16-bit number, low byte first. Entry 3 lies in bytes 6 and 7 of the table,
    // and 3 | 0 << 8 gives 3; the shift binds tighter than the or.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(table[2 * i] | table[2 * i + 1] << 8, i);
}

TEST_F(PictureModuleTest, CoreHeaderFourBitFileLoadsWithItsSixteenColours) {
    const std::vector<uint32_t> colours = GreyColours(16);
    const std::string path = WriteDib(
        "kern.bmp", {.width = 7, .height = 3, .bit_count = 4, .colours = colours, .core_header = true});
    // The header is read here on its own, apart from Load, so that a wrongly read colour table
    // shows as a wrong list before any drawing comes into it.
    const std::unique_ptr<PictureFile> file = PictureFile::Open(path.c_str());
    const DibBlock header = ReadDibHeader(*file);
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(DibPaletteColours(header), colours);

    const WindowHandle window = MakeWindow(20, 10, false);
    ASSERT_EQ(Load(window, path), 1);
    const dib::Image shown = Paint(window);
    // Pixel x, y has colour (7x + 3y) mod 16.
    for (int y = 0; y < 3; ++y) {
        // For x = 2, y = 1 the index is 14 + 3 = 17, mod 16 = 1, so colour 1 is expected. A Colour
        // has no alpha, while a painted pixel is opaque; the or with kBlack adds those bits to
        // make the two comparable.
        for (int x = 0; x < 7; ++x) EXPECT_EQ(shown.At(x, y), colours[(7 * x + 3 * y) % 16] | dib::kBlack);
    }
}

TEST_F(PictureModuleTest, TwentyFourBitDibGetsTheFixedPalette) {
    const std::string path = WriteDib("rgb.dib", {.width = 4, .height = 2, .bit_count = 24, .colours = {}});
    const std::unique_ptr<PictureFile> file = PictureFile::Open(path.c_str());
    const std::vector<Colour> palette = DibPaletteColours(ReadDibHeader(*file));
    ASSERT_EQ(palette.size(), 256u);
    // The file brings no colours, so these come from the fixed table. The entries checked follow
    // one scheme: the low three bits of the index give red in steps of 32, the next three green in
    // steps of 32, the top two blue in steps of 64. Index 255 therefore gives 7 * 32, 7 * 32 and 3
    // * 64.
    EXPECT_EQ(palette[0], RgbColour(0, 0, 0));
    EXPECT_EQ(palette[1], RgbColour(32, 0, 0));
    EXPECT_EQ(palette[8], RgbColour(0, 32, 0));
    EXPECT_EQ(palette[64], RgbColour(0, 0, 64));
    EXPECT_EQ(palette[255], RgbColour(224, 224, 192));

    const WindowHandle window = MakeWindow(10, 10, false);
    ASSERT_EQ(Load(window, path), 1);
    EXPECT_EQ(PictureState.palette_indices, 0);  // the colour table stays RGB
    EXPECT_TRUE(ShowsPicture(Paint(window), 0, 0, Decoded(path)));
}

TEST_F(PictureModuleTest, DibWithoutFileHeaderLoadsLikeABmp) {
    const DibSpec spec{.width = 6, .height = 4, .colours = GreyColours(8)};
    // The two files differ only in the file header. The expected picture is decoded from the one
    // that has it, so an error in finding the start of a bare file cannot appear on both sides of
    // the comparison and cancel out.
    DibSpec bare = spec;
    bare.file_header = false;
    const std::string bmp = WriteDib("mit.bmp", spec);
    const std::string dib = WriteDib("ohne.dib", bare);
    const WindowHandle window = MakeWindow(10, 10, false);
    ASSERT_EQ(Load(window, dib), 1);
    EXPECT_TRUE(ShowsPicture(Paint(window), 0, 0, Decoded(bmp)));
}

// The content decides, not the extension. The expected text is spelled out in UTF-8 instead of
// being built from the message constants, which pins the wording, the inserted path and the reason
// together.
TEST_F(PictureModuleTest, TextFileNamedBmpIsNoPicture) {
    const std::string path = Write("NOTIZ.BMP", {'K', 'e', 'i', 'n', ' ', 'B', 'i', 'l', 'd', '.', '\n'});
    const WindowHandle window = MakeWindow(10, 10, false);
    EXPECT_EQ(Load(window, path), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes().front().text,
              "Die Grafik „" + path +
                  "“ kann nicht gezeigt werden:\nSie ist keine Grafikdatei der Formate BMP, "
                  "DIB, RLE, PNG, JPEG, WebP, TIFF oder GIF.");
    ExpectEmptyState();
}

TEST_F(PictureModuleTest, MissingFileCannotBeOpened) {
    const std::string path = (dir_ / "fehlt.bmp").string();
    EXPECT_EQ(Load(MakeWindow(10, 10, false), path), 0);
    ExpectWarning(texts::kPictureCannotOpen, path);
    ExpectEmptyState();
}

TEST_F(PictureModuleTest, MessageNamesTheWholePathWhateverItsLength) {
    // The folder of 200 letters is never created, so opening fails. The path is longer than 200
    // characters, and a message cut to a short fixed length would lose the end of the path and the
    // words after it.
    const std::string path = (dir_ / std::string(200, 'x') / "bild.bmp").string();
    EXPECT_EQ(Load(MakeWindow(10, 10, false), path), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes().front().text, "Die Datei „" + path + "“ kann nicht geöffnet werden.");
}

TEST_F(PictureModuleTest, FailedLoadReleasesThePictureLoadedBefore) {
    const WindowHandle window = MakeWindow(10, 10, false);
    ASSERT_EQ(Load(window, WriteDib("gut.bmp", {.width = 2, .height = 2, .colours = GreyColours(2)})), 1);
    // The second file has 60 bytes, more than the 54 that a file header and an info header take,
    // but they form no picture. Load has to drop the first picture even though it has nothing to
    // put in its place; otherwise the window would go on showing a file that is no longer the
    // chosen one.
    EXPECT_EQ(Load(window, Write("schlecht.bmp", std::vector<uint8_t>(60, 0xAB))), 0);
    ExpectEmptyState();
    // Nothing is drawn: the window keeps its background.
    const dib::Image shown = Paint(window);
    EXPECT_EQ(shown.At(0, 0), kBackground | dib::kBlack);
}

struct PlacementCase {
    const char* name;
    int client_width, client_height;
    int picture_width, picture_height;
    bool centred;
    int x, y;  // where the picture's top left corner lands
};

// PictureModuleTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PicturePlacementTest : public PictureModuleTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(PicturePlacementTest, DrawsAtItsPlaceAndNotesTheDrawnSize) {
    const PlacementCase& c = GetParam();
    const std::string path = WriteDib(
        "bild.bmp", {.width = c.picture_width, .height = c.picture_height, .colours = GreyColours(16)});
    const WindowHandle window = MakeWindow(c.client_width, c.client_height, c.centred);
    ASSERT_EQ(Load(window, path), 1);
    const dib::Image shown = Paint(window);

    const dib::Image picture = Decoded(path);
    // The copy is cut to what the client area can show and refilled row by row, the order in which
    // an image keeps its pixels. In the cases listed the picture fits, so nothing is lost: for the
    // first, min(127, 300 - 86) stays 127.
    dib::Image visible = picture;  // the part inside the client area
    visible.width = std::min(picture.width, c.client_width - c.x);
    visible.height = std::min(picture.height, c.client_height - c.y);
    visible.pixels.clear();
    for (int y = 0; y < visible.height; ++y) {
        for (int x = 0; x < visible.width; ++x) visible.pixels.push_back(picture.At(x, y));
    }
    EXPECT_TRUE(ShowsPicture(shown, c.x, c.y, visible));
    // The pixel just outside must still be background, which catches a picture drawn too far left.
    // At x = 0 there is no such column to look at.
    if (c.x > 0) {
        EXPECT_EQ(shown.At(c.x - 1, c.y), kBackground | dib::kBlack);
    }
    if (c.y > 0) {
        EXPECT_EQ(shown.At(c.x, c.y - 1), kBackground | dib::kBlack);
    }
    // These are the size and name noted while painting, not while loading, so they are checked
    // only after Paint. Load put the path into shown_picture, and drawn_name has to match it.
    EXPECT_EQ(PictureState.drawn_width, c.picture_width);
    EXPECT_EQ(PictureState.drawn_height, c.picture_height);
    EXPECT_EQ(PictureState.drawn_name, Program().shown_picture);
}

// Centring halves the free space and rounds down: (300 - 127) / 2 = 86 and (200 - 64) / 2 = 68. A
// picture exactly as large as the area leaves no free space and lands at 0, 0 although it is
// centred.
INSTANTIATE_TEST_SUITE_P(
    Placements, PicturePlacementTest,
    testing::Values(PlacementCase{"SmallerCentred", 300, 200, 127, 64, true, 86, 68},
                    PlacementCase{"SmallerNotCentred", 300, 200, 127, 64, false, 0, 0},
                    PlacementCase{"AsLargeAsTheAreaFillsIt", 127, 64, 127, 64, true, 0, 0}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// The tighter side sets the scale, and the other side follows from 127 : 64. An area of 300 x 50
// is limited by its height: 127 * 50 / 64 = 99.2 gives width 99, and (300 - 99) / 2 gives x = 100.
// An area of 100 x 200 is limited by its width: 64 * 100 / 127 = 50.4 gives height 50 and y = 75.
struct FitCase {
    const char* name;
    int client_width, client_height;
    int width, height;  // the picture as fitted in
    int x, y;           // its top left corner, centred
};

class PictureFitTest : public PictureModuleTest, public testing::WithParamInterface<FitCase> {};

// A BMP larger than the area is made smaller to fit, its proportions kept,
// and centred: the area letterboxes it.
TEST_P(PictureFitTest, ALargerBmpIsFittedInAndCentred) {
    const FitCase& c = GetParam();
    const std::string path =
        WriteDib("gross.bmp", {.width = 127, .height = 64, .bit_count = 24, .colours = {}});
    const WindowHandle window = MakeWindow(c.client_width, c.client_height, true);
    ASSERT_EQ(Load(window, path), 1);
    EXPECT_TRUE(Boxes().empty());
    const dib::Image shown = Paint(window);
    EXPECT_EQ(PictureState.drawn_width, c.width);
    EXPECT_EQ(PictureState.drawn_height, c.height);
    EXPECT_EQ(PictureState.facts.width, 127);  // the file's own size stays known
    EXPECT_EQ(PictureState.facts.height, 64);
    // The bottom right corner is blue 126 + 63 in the file's pattern, whatever the scale.
    const uint32_t corner = shown.At(c.x + c.width - 1, c.y + c.height - 1);
    // The casts wrap at 256: 5 * 126 = 630 becomes 118 and 9 * 63 = 567 becomes 55, while blue is
    // 189. A scaled pixel may mix neighbouring source pixels, so the corner has to come close to
    // this colour and need not equal it.
    EXPECT_LE(
        ChannelDistance(corner, dib::PackRgb(static_cast<uint8_t>(5 * 126), static_cast<uint8_t>(9 * 63),
                                             static_cast<uint8_t>(126 + 63))),
        24);
    const uint32_t background = kBackground | dib::kBlack;
    if (c.x > 0) {
        EXPECT_EQ(shown.At(c.x - 1, c.y), background);
    }
    if (c.y > 0) {
        EXPECT_EQ(shown.At(c.x, c.y - 1), background);
    }
    // This is the first column to the right of the picture. In the 300 wide area it is column 199,
    // and the odd free pixel falls on this side: 100 columns on the left, 101 on the right.
    // Without a free column the pixel would lie outside the snapshot, hence the condition.
    if (c.x + c.width < c.client_width) {
        EXPECT_EQ(shown.At(c.x + c.width, c.y), background);
    }
    if (c.y + c.height < c.client_height) {
        EXPECT_EQ(shown.At(c.x, c.y + c.height), background);
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, PictureFitTest,
                         testing::Values(FitCase{"Wider", 300, 50, 99, 50, 100, 0},
                                         FitCase{"Higher", 100, 200, 100, 50, 0, 75},
                                         FitCase{"SmallerEverywhere", 64, 64, 64, 32, 0, 16}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.name);
                         });

struct BandCase {
    const char* name;
    DibSpec spec;
};

class BandedDrawingTest : public PictureModuleTest, public testing::WithParamInterface<BandCase> {};

// A picture that could not be read whole is drawn from its file in bands,
// with the same result.
TEST_P(BandedDrawingTest, DrawsFromTheFileLikeFromTheBitmap) {
    const std::string path = WriteDib("band.bmp", GetParam().spec);
    const WindowHandle window = MakeWindow(80, 80, false);
    ASSERT_EQ(Load(window, path), 1);
    // Dropping both the bitmap and the copy in memory leaves only the header block and the file to
    // draw from. The handle is set to 0 after the delete so that neither DrawPicture nor the
    // FreePicture in TearDown meets a stale one.
    DeleteBitmap(PictureState.device_bitmap);
    PictureState.device_bitmap = 0;
    PictureState.whole_dib.clear();

    const dib::Image shown = Paint(window);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(ShowsPicture(shown, 0, 0, Decoded(path)));
}

// The widths leave padding at the end of each row, which has to be skipped: 61 bytes are stored as
// 64, 9 pixels of 4 bits as 8 bytes, 13 pixels of 24 bits as 40 instead of 39. The height of 70
// goes beyond a band of 50 rows. A negative height stores the top row first, so the bands run
// through the file the other way round.
INSTANTIATE_TEST_SUITE_P(
    Files, BandedDrawingTest,
    testing::Values(
        BandCase{"EightBitsThroughPaletteIndices", {.width = 61, .height = 70, .colours = GreyColours(16)}},
        BandCase{"FourBits", {.width = 9, .height = 5, .bit_count = 4, .colours = GreyColours(16)}},
        BandCase{"TwentyFourBits", {.width = 13, .height = 7, .bit_count = 24, .colours = {}}},
        BandCase{"TopDown", {.width = 5, .height = -6, .colours = GreyColours(16)}}),
    [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

struct BandFailureCase {
    const char* name;
    int width;  // written into the loaded picture's header
    uint16_t planes;
    bool focused;
    const char* message;  // null: the system beep sounds instead
};

class BandedDrawingFailureTest : public PictureModuleTest,
                                 public testing::WithParamInterface<BandFailureCase> {};

TEST_P(BandedDrawingFailureTest, EndsInItsMessageOrABeep) {
    const BandFailureCase& c = GetParam();
    const WindowHandle window = MakeWindow(40, 60, false);
    ASSERT_EQ(Load(window, WriteDib("band.bmp", {.width = 8, .height = 60, .colours = GreyColours(4)})), 1);
    DeleteBitmap(PictureState.device_bitmap);
    PictureState.device_bitmap = 0;
    PictureState.whole_dib.clear();
    // The header is changed only in memory and only after a successful load; the file stays valid.
    // The block is raw bytes, so the fields are loaded into a struct, altered and stored back,
    // which keeps the other fields as Load left them.
    dib::InfoHeader header = dib::LoadInfoHeader(PictureState.header_block.data());
    header.width = c.width;
    header.planes = c.planes;
    dib::StoreInfoHeader(header, PictureState.header_block.data());
    if (c.focused) SetFocusTo(window);

    Paint(window);
    if (c.message) {
        ExpectWarning(c.message, "");
    } else {
        EXPECT_TRUE(Boxes().empty());
        // Exactly one beep is expected for the whole paint, not one for each band or attempt.
        EXPECT_EQ(std::count(Transcript().begin(), Transcript().end(), "beep"), 1);
    }
}

// No band of at least 50 rows fits when a row is wider than the largest
// bitmap allows over 50 rows.
constexpr int kTooWideForBands = static_cast<int>(dib::kMaxPixels / 50) + 1;

// The limit for 50 rows is divided rounding down, so the added 1 is what makes the width too
// large: with a limit of 1005 pixels, 20 * 50 would still fit and 21 * 50 = 1050 would not. Focus
// decides between box and beep only when memory is short; rows that cannot be converted, here
// because a DIB must have 1 plane and not 2, give their box without focus too.
INSTANTIATE_TEST_SUITE_P(
    Failures, BandedDrawingFailureTest,
    testing::Values(BandFailureCase{"NoMemoryWithFocus", kTooWideForBands, 1, true, texts::kPictureNoMemory},
                    BandFailureCase{"NoMemoryWithoutFocusBeeps", kTooWideForBands, 1, false, nullptr},
                    BandFailureCase{"RowsThatCannotBeConverted", 8, 2, false, texts::kPictureScansFailed}),
    [](const testing::TestParamInfo<BandFailureCase>& info) { return std::string(info.param.name); });

}  // namespace
