// Pictures of every format the program reads, shown in the picture control
// of the record dialogs: the right colours at known pixels, photos upright,
// alpha laid over black; damaged, cut and oversized files refused with a
// message that names the file and the reason, nothing loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "common/codepages.h"
#include "common/format_text.h"
#include "pictures/picture.h"
#include "pictures/picture_display.h"
#include "platform/core/window_system.h"
#include "platform/picture_reader.h"
#include "platform/scripted/session.h"
#include "platform/windows.h"
#include "tests/pictures/image_compare.h"
#include "tests/pictures/picture_fixtures.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace fs = std::filesystem;
using namespace picture_fixtures;

namespace {

constexpr int kPictureControl = 320;
constexpr ControlTemplate kControls[] = {
    {kPictureControl, ControlKind::kWindow, nullptr, 5, 5, 99, 128, 0, "Bild"},
};
const DialogTemplate kDialog{"BILDTEST", "Bild", 10, 10, 110, 140, 0, kControls};
// The control's client area, and where a picture of the pattern's size lands in it.
constexpr int kControlWidth = 198;
constexpr int kControlHeight = 256;

intptr_t DialogProcedure(WindowHandle, MessageId message, uintptr_t, intptr_t) {
    return message == kMsgInitDialog ? 1 : 0;
}

// A test name from a file name: "cut-stamp.png" gives "cut_stamp_png".
std::string TestName(std::string name) {
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class PictureFormatsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::path(testing::TempDir()) / ("velmaro_formats_" + std::to_string(::getpid())));
        fs::remove_all(*dir_);
        fs::create_directories(*dir_);
        WriteAll(dir_->string());
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    void SetUp() override {
        Program().graphics_on = true;
        Program().demo_picture_path = std::string(VELMARO_RESOURCES_DIR) + "/demo.rle";
        FreePicture();
    }
    void TearDown() override {
        FreePicture();
        session_.reset();
    }

    static std::string PathOf(const std::string& file) { return (*dir_ / file).string(); }

    // The picture control of a record dialog showing the entry's picture `bild`.
    dib::Image ShowInControl(const std::string& bild) {
        std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "%s", bild.c_str());
        // One action, so that what the painting posted is handled.
        session_ = std::make_unique<platform::ScriptedSession>("focused\n");
        session_->Run([] {
            RegisterWindowClass(WindowClass{"FormatsMain", DefaultWindowProcedure});
            RegisterWindowClass(WindowClass{"Bild", CTRLBILDPROC});
            const WindowHandle main = CreateAppWindow(WindowSpec{"FormatsMain", "VELMARO", kWindowMain});
            ShowMaximised(main);
            RunModalDialog(main, kDialog, DialogProcedure, 0);
            return 0;
        });
        platform::WindowObject* control =
            platform::Find(ControlHandle(platform::TopDialog()->handle, kPictureControl));
        return session_->Host().Snapshot(*control);
    }
    const std::vector<platform::BoxRecord>& Boxes() { return session_->Host().Boxes(); }

    // The pattern's four quarters, at their centres, within `tolerance`;
    // black around the picture, which is centred.
    static void ExpectPattern(const dib::Image& shown, int tolerance, uint32_t alpha = 255) {
        ASSERT_EQ(shown.width, kControlWidth);
        ASSERT_EQ(shown.height, kControlHeight);
        const int left = (kControlWidth - kWidth) / 2;
        const int top = (kControlHeight - kHeight) / 2;
        for (const auto& [x, y] : {std::pair{10, 7}, {30, 7}, {10, 22}, {30, 22}}) {
            const uint32_t c = QuarterColour(x, y);
            const auto over_black = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
            const uint32_t expected = dib::PackRgb(static_cast<uint8_t>(over_black(c >> 16 & 0xFF)),
                                                   static_cast<uint8_t>(over_black(c >> 8 & 0xFF)),
                                                   static_cast<uint8_t>(over_black(c & 0xFF)));
            EXPECT_LE(ChannelDistance(shown.At(left + x, top + y), expected), tolerance)
                << "at " << x << "," << y << std::hex << ": " << shown.At(left + x, top + y);
        }
        EXPECT_EQ(shown.At(left - 1, top), dib::kBlack);
        EXPECT_EQ(shown.At(left, top - 1), dib::kBlack);
        EXPECT_EQ(shown.At(left + kWidth, top + kHeight - 1), dib::kBlack);
        EXPECT_EQ(shown.At(left + kWidth - 1, top + kHeight), dib::kBlack);
    }

    static inline fs::path* dir_ = nullptr;
    const ProgramScope program_;
    std::unique_ptr<platform::ScriptedSession> session_;
};

class FormatShownTest : public PictureFormatsTest, public testing::WithParamInterface<Fixture> {};

TEST_P(FormatShownTest, ShowsThePatternInItsColoursAndKnowsTheFile) {
    const Fixture& f = GetParam();
    ExpectPattern(ShowInControl(PathOf(f.file)), f.tolerance);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(PictureState.facts.format, f.format);
    EXPECT_EQ(PictureState.facts.width, kWidth);
    EXPECT_EQ(PictureState.facts.height, kHeight);
    EXPECT_EQ(PictureState.facts.depth, f.depth);
    EXPECT_EQ(PictureState.facts.file_bytes, static_cast<int64_t>(fs::file_size(PathOf(f.file))));
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatShownTest, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<Fixture>& info) {
                             return TestName(info.param.file);
                         });

TEST_F(PictureFormatsTest, APhotoWithExifOrientationSixIsShownUpright) {
    ExpectPattern(ShowInControl(PathOf("upright-6.jpg")), 12);
    EXPECT_TRUE(Boxes().empty());
    // The file holds it turned, 30 wide and 40 high; upright it is the pattern's size.
    EXPECT_EQ(PictureState.facts.width, kWidth);
    EXPECT_EQ(PictureState.facts.height, kHeight);
}

TEST_F(PictureFormatsTest, AJpegWithStrayBytesBeforeItsEndIsShown) {
    ExpectPattern(ShowInControl(PathOf("stray-bytes.jpg")), 12);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PictureFormatsTest, AV5BmpWithAlphaIsLaidOverBlack) {
    ExpectPattern(ShowInControl(PathOf("half-transparent-v5.bmp")), 1, 128);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(PictureState.facts.depth, 32);
}

struct RefusalCase {
    std::string file;
    const char* reason;
};

std::vector<RefusalCase> RefusalCases() {
    const std::string too_large = FormatText(texts::kPictureReasonTooLarge, 60000, 60000, 100);
    std::vector<RefusalCase> cases;
    for (const Fixture& f : Fixtures())
        cases.push_back({std::string("cut-") + f.file, texts::kPictureReasonDamaged});
    for (const char* huge : {"huge.png", "huge.jpg", "huge.gif", "huge.bmp"}) {
        static std::vector<std::string> texts_kept;
        texts_kept.push_back(too_large);
        cases.push_back({huge, texts_kept.back().c_str()});
    }
    return cases;
}

class RefusedFileTest : public PictureFormatsTest, public testing::WithParamInterface<RefusalCase> {};

// The control then shows the demonstration picture in its place, as for a
// file that is not there.
TEST_P(RefusedFileTest, IsRefusedWithItsNameAndReasonAndTheDemonstrationPictureShown) {
    const RefusalCase& c = GetParam();
    const std::string path = PathOf(c.file);
    const dib::Image shown = ShowInControl(path);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              codepage::Cp1252ToUtf8(FormatText(texts::kPictureUnreadable, path.c_str(), c.reason)));
    EXPECT_EQ(Boxes()[0].kind, "warning");
    EXPECT_EQ(Program().shown_picture, Program().demo_picture_path);
    EXPECT_FALSE(
        std::all_of(shown.pixels.begin(), shown.pixels.end(), [](uint32_t p) { return p == dib::kBlack; }));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest, testing::ValuesIn(RefusalCases()),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return TestName(info.param.file);
                         });

// --- the reader on its own ----------------------------------------------------

struct RoomCase {
    const char* name;
    PictureRoom room;
    int width, height;
};

class PictureRoomTest : public PictureFormatsTest, public testing::WithParamInterface<RoomCase> {};

TEST_P(PictureRoomTest, APictureIsFittedIntoItsRoomAndNeverEnlarged) {
    const RoomCase& c = GetParam();
    for (const char* file : {"stamp.jpg", "stamp.png", "upright-6.jpg"}) {
        SCOPED_TRACE(file);
        dib::Image image;
        PictureFacts facts;
        ASSERT_EQ(ReadPictureFile(PathOf(file).c_str(), c.room, image, facts), PictureReadResult::kOk);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // The top left quarter stays red at any size.
        EXPECT_LE(ChannelDistance(image.At(1, 1), QuarterColour(0, 0)), 40);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, PictureRoomTest,
    testing::Values(RoomCase{"Larger", {400, 300}, 40, 30}, RoomCase{"Unlimited", {0, 0}, 40, 30},
                    RoomCase{"Narrower", {20, 300}, 20, 15}, RoomCase{"Lower", {400, 15}, 20, 15},
                    RoomCase{"OnlyTheWidthSet", {10, 0}, 10, 8}),
    [](const testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

// Every start of a file, however short, is read within its bytes (the
// sanitizers watch) and never taken for the whole picture. The last input is
// one the fuzzer found: a header size that is neither 12 nor long enough.
TEST_F(PictureFormatsTest, EveryStartOfAFileIsReadWithinItsBytesAndRefused) {
    for (const Fixture& f : Fixtures()) {
        const std::vector<uint8_t> whole = ReadBytes(PathOf(f.file));
        // Every length at the start, where the headers lie; further on every 7th.
        for (size_t length = 0; length < whole.size(); length += length < 300 ? 1 : 7) {
            const std::vector<uint8_t> start(whole.begin(),
                                             whole.begin() + static_cast<std::ptrdiff_t>(length));
            dib::Image image;
            PictureFacts facts;
            EXPECT_NE(ReadPictureBytes(start, {}, image, facts), PictureReadResult::kOk)
                << f.file << " " << length;
        }
    }
    const std::vector<uint8_t> found{0x42, 0x4d, 0x0e, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00,
                                     0x0e, 0x03, 0x00, 0x00, 0x0c, 0xfc, 0xff, 0xff, 0x80, 0x00,
                                     0x40, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0xc3};
    dib::Image image;
    PictureFacts facts;
    EXPECT_NE(ReadPictureBytes(found, {}, image, facts), PictureReadResult::kOk);
}

TEST_F(PictureFormatsTest, BytesNoReaderKnowsAreOfNoKnownFormat) {
    const std::vector<uint8_t> text{'K', 'e', 'i', 'n', ' ', 'B', 'i', 'l', 'd'};
    dib::Image image;
    PictureFacts facts;
    EXPECT_EQ(ReadPictureBytes(text, {}, image, facts), PictureReadResult::kUnknownFormat);
    EXPECT_EQ(ReadPictureBytes({}, {}, image, facts), PictureReadResult::kUnknownFormat);
    EXPECT_EQ(ReadPictureFile(PathOf("fehlt.png").c_str(), {}, image, facts), PictureReadResult::kCannotOpen);
    EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
