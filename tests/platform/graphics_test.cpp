// Painting into the scripted backend's images: brushes, text cells, erasing,
// visibility, DIBs through bitmaps and memory contexts, palettes and the
// message that tells the main window another window realised its palette.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/window_system.h"
#include "platform/dib/dib_header.h"
#include "platform/graphics.h"
#include "platform/scripted/session.h"

namespace {

// Image pixels are alpha, red, green, blue from the highest byte down, so cyan is 0xFF00FFFF.
constexpr uint32_t kCyan = 0xFF00FFFF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;

// The window procedure is a plain function and cannot capture anything, so the test's painter is
// handed to it through this static. It keeps its value until the next test replaces it.
std::function<void(WindowHandle, DrawContext)>& Painter() {
    static std::function<void(WindowHandle, DrawContext)> painter;
    return painter;
}

// Begins and ends the painting even when no painter is set, so that a paint message is always
// completed; other messages go to the default procedure.
intptr_t PaintingWindow(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message != kMsgPaint) return DefaultWindowProcedure(window, message, first, second);
    const DrawContext context = BeginPainting(window);
    if (Painter()) Painter()(window, context);
    EndPainting(window, context);
    return 0;
}

// An 8-bit DIB header of width x height with the given colour table entries
// (4 bytes each, already in blue, green, red, 0 or as 16-bit indices).
std::vector<uint8_t> DibHeader(int width, int height, std::vector<uint8_t> table, uint32_t colours) {
    // The colour count is written as given and not derived from the table. With palette indices
    // two colours take 4 bytes, with RGB entries 8, and a test may also leave the table out.
    dib::InfoHeader info;
    info.width = width;
    info.height = height;
    info.planes = 1;
    info.bit_count = 8;
    info.colours_used = colours;
    std::vector<uint8_t> header(dib::kInfoHeaderSize);
    // The table follows the header directly, as in a packed DIB; the pixels are passed separately.
    dib::StoreInfoHeader(info, header.data());
    header.insert(header.end(), table.begin(), table.end());
    return header;
}

class GraphicsTest : public ::testing::Test {
protected:
    // Creates a 64 x 48 window of a white class and paints it once with `paint`.
    dib::Image Paint(std::function<void(WindowHandle, DrawContext)> paint) {
        // The painter has to be in place before the session runs, because the first paint happens
        // inside Run.
        Painter() = std::move(paint);
        session_ = std::make_unique<platform::ScriptedSession>("");
        session_->Run([this] {
            RegisterWindowClass(
                WindowClass{"Bild", PaintingWindow, CursorShape::kArrow, RgbColour(255, 255, 255)});
            window_ = CreateAppWindow(WindowSpec{"Bild", "", kWindowMain, 0, 0, 64, 48});
            ShowMaximised(window_);
            // Sets the size again after maximising, so the image measures 64 x 48 whatever the
            // screen size. UpdateNow then paints before the run ends.
            MoveWindowTo(window_, Rect{0, 0, 64, 48});
            UpdateNow(window_);
            return 0;
        });
        // The session stays in the fixture after Run, so the window can still be found here and
        // painted again by a test.
        return session_->Host().Snapshot(*platform::Find(window_));
    }

    std::unique_ptr<platform::ScriptedSession> session_;
    WindowHandle window_ = 0;
};

TEST_F(GraphicsTest, SolidBrushFillsItsRectangleOverTheErasedBackground) {
    const dib::Image image = Paint([](WindowHandle, DrawContext context) {
        const Brush cyan = MakeSolidBrush(RgbColour(0, 255, 255));
        // Right and bottom edges are exclusive: (19, 19) is the last filled pixel and (20, 20) is
        // already background.
        FillArea(context, Rect{10, 10, 20, 20}, cyan);
        DeleteBrush(cyan);
    });
    ASSERT_EQ(image.width, 64);
    EXPECT_EQ(image.At(10, 10), kCyan);
    EXPECT_EQ(image.At(19, 19), kCyan);
    EXPECT_EQ(image.At(20, 20), kWhite);
    EXPECT_EQ(image.At(0, 0), kWhite);
}

TEST_F(GraphicsTest, OpaqueTextFillsItsCellsTransparentTextDoesNot) {
    const dib::Image image = Paint([](WindowHandle, DrawContext context) {
        SelectFont(context, OemFixedFont());
        SetTextBackground(context, RgbColour(255, 255, 0));
        DrawTextAt(context, 0, 0, "ab\x84xyz", 3);  // three of the bytes: three cells
        SetBackgroundMode(context, BackgroundMode::kTransparent);
        DrawTextAt(context, 0, 20, "ab", 2);
    });
    EXPECT_EQ(image.At(0, 0), kYellow);
    // A cell is 8 x 16 pixels, so three cells cover columns 0 to 23 and rows 0 to 15. This is
    // their last pixel, and (24, 0) lies just outside.
    EXPECT_EQ(image.At(23, 15), kYellow);
    EXPECT_EQ(image.At(24, 0), kWhite);
    // The corner of the transparent "a" has no ink, so the erased background shows; an opaque cell
    // would be yellow here.
    EXPECT_EQ(image.At(0, 20), kWhite);
}

TEST_F(GraphicsTest, PaintingIsClippedToTheInvalidArea) {
    // This first paint uses up the invalid area of the new window. Without it the whole window
    // would still be invalid and nothing would be clipped below.
    Paint([](WindowHandle, DrawContext) {});
    Painter() = [](WindowHandle, DrawContext context) {
        EXPECT_TRUE(AreaVisible(context, Rect{0, 0, 8, 8}));
        EXPECT_FALSE(AreaVisible(context, Rect{20, 20, 30, 30}));
        // Fills the whole window on purpose: only the clip to the 10 x 10 part keeps (10, 10)
        // white.
        FillArea(context, Rect{0, 0, 64, 48}, MakeSolidBrush(RgbColour(0, 255, 255)));
    };
    const Rect part{0, 0, 10, 10};
    InvalidateArea(window_, &part, false);
    const dib::Image image = session_->Host().Snapshot(*platform::Find(window_));
    EXPECT_EQ(image.At(9, 9), kCyan);
    EXPECT_EQ(image.At(10, 10), kWhite);
}

TEST_F(GraphicsTest, DibBecomesABitmapThatCopiesThroughAMemoryContext) {
    // Two colours, red and blue; rows bottom-up: bottom row red blue, top row blue red.
    const std::vector<uint8_t> header = DibHeader(2, 2, {0, 0, 255, 0, 255, 0, 0, 0}, 2);
    // Rows are padded to four bytes, so each holds two indices and two zeros. The first row stored
    // is the bottom one: 0, 1 is red, blue below, and 1, 0 is blue, red on top.
    const std::vector<uint8_t> bits = {0, 1, 0, 0, 1, 0, 0, 0};
    Size size;
    const dib::Image image = Paint([&](WindowHandle, DrawContext context) {
        const Bitmap bitmap = MakeBitmapFromDib(context, header, bits, DibColours::kRgb);
        size = BitmapSize(bitmap);
        const DrawContext memory = MakeMemoryContext(context);
        const Bitmap before = SelectBitmap(memory, bitmap);
        EXPECT_TRUE(CopyArea(context, 5, 5, 2, 2, memory, 0, 0));
        // Puts the earlier bitmap back before anything is deleted; under the GDI rules a bitmap
        // must not be deleted while it is selected into a context.
        SelectBitmap(memory, before);
        DeleteContext(memory);
        DeleteBitmap(bitmap);
    });
    EXPECT_EQ(size.width, 2);
    EXPECT_EQ(size.height, 2);
    // The copy starts at (5, 5), so this is the top left pixel: index 1, blue, from the second row
    // stored.
    EXPECT_EQ(image.At(5, 5), 0xFF0000FFu);
    EXPECT_EQ(image.At(6, 5), 0xFFFF0000u);
    EXPECT_EQ(image.At(5, 6), 0xFFFF0000u);
    EXPECT_EQ(image.At(6, 6), 0xFF0000FFu);
}

TEST_F(GraphicsTest, PaletteIndicesResolveThroughTheSelectedPalette) {
    // The colour table holds the palette indices 1 and 0.
    const std::vector<uint8_t> header = DibHeader(2, 1, {1, 0, 0, 0}, 2);
    // Each pixel is looked up twice. Pixel 0 reads table entry 0, which holds palette index 1,
    // yellow; pixel 1 reads entry 1, which holds index 0, green. Without the palette step the
    // colours would be swapped.
    const std::vector<uint8_t> bits = {0, 1, 0, 0};
    // Starts at -1, so the 0 expected later also proves that the painter ran. RealizePalette
    // returns how many entries changed, which is none in true colour.
    int realised = -1;
    const dib::Image image = Paint([&](WindowHandle, DrawContext context) {
        const Colour entries[] = {RgbColour(0, 255, 0), RgbColour(255, 255, 0)};
        const Palette palette = MakePalette(entries);
        const Palette before = SelectPalette(context, palette, false);
        realised = RealizePalette(context);
        EXPECT_TRUE(DrawDibRows(context, 0, 0, header, bits, DibColours::kPaletteIndices));
        // Selects the earlier palette again, so the one about to be deleted is no longer in use by
        // the context.
        SelectPalette(context, before, false);
        DeletePalette(palette);
    });
    EXPECT_EQ(realised, 0);
    EXPECT_EQ(image.At(0, 0), kYellow);
    EXPECT_EQ(image.At(1, 0), 0xFF00FF00u);
}

TEST_F(GraphicsTest, DibRowsGoToTheBottomOfACompatibleBitmap) {
    const std::vector<uint8_t> header = DibHeader(1, 1, {0, 255, 255, 0}, 1);
    const std::vector<uint8_t> bits = {0, 0, 0, 0};
    Paint([&](WindowHandle, DrawContext context) {
        // The bitmap has three rows and the DIB one. The row lands in row 2, the bottom one, and
        // row 0 keeps the black of a fresh bitmap.
        const Bitmap band = MakeCompatibleBitmap(context, 1, 3);
        EXPECT_TRUE(PutDibRows(context, band, header, bits, DibColours::kRgb));
        const DrawContext memory = MakeMemoryContext(context);
        SelectBitmap(memory, band);
        CopyArea(context, 0, 0, 1, 3, memory, 0, 0);
        DeleteContext(memory);
    });
    const dib::Image image = session_->Host().Snapshot(*platform::Find(window_));
    EXPECT_EQ(image.At(0, 0), 0xFF000000u);
    EXPECT_EQ(image.At(0, 2), kYellow);
}

TEST_F(GraphicsTest, UndecodableDibsAndOversizedBitmapsAreRefused) {
    Paint([](WindowHandle, DrawContext context) {
        // A count of 0 at 8 bits stands for a full table of 256 colours, but none follows. The
        // pixels are short as well: 4 x 4 needs 16 bytes and there are two.
        const std::vector<uint8_t> header = DibHeader(4, 4, {}, 0);
        const std::vector<uint8_t> short_bits = {1, 2};
        EXPECT_EQ(MakeBitmapFromDib(context, header, short_bits, DibColours::kRgb), 0u);
        // Twelve bytes are less than the info header itself, so the sizes in it cannot be read in
        // full.
        EXPECT_EQ(MakeBitmapFromDib(context, std::span<const uint8_t>(header).first(12), short_bits,
                                    DibColours::kRgb),
                  0u);
        // This would be 1.6 billion pixels, or 6.4 billion bytes at four bytes each, more than 32
        // bits can count.
        EXPECT_EQ(MakeCompatibleBitmap(context, 40000, 40000), 0u);
        EXPECT_EQ(MakePalette({}), 0u);
    });
}

}  // namespace

namespace {

// A static log, because the window procedure below cannot capture the test's variables; it is
// emptied before each case.
std::vector<uintptr_t>& PaletteChanges() {
    static std::vector<uintptr_t> changes;
    return changes;
}

intptr_t PaletteMain(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    // The first parameter is the window that realised its palette, which lets the test check who
    // caused the message. The message is passed on to the default procedure afterwards.
    if (message == kMsgPaletteChanged) PaletteChanges().push_back(first);
    return DefaultWindowProcedure(window, message, first, second);
}

TEST(PaletteBroadcastTest, AnotherWindowRealisingInTheForegroundTellsTheMainWindow) {
    platform::ScriptedSession session("");
    WindowHandle main = 0, picture = 0;
    session.Run([&] {
        RegisterWindowClass(WindowClass{"PaletteMain", PaletteMain});
        RegisterWindowClass(WindowClass{"PaletteBild", DefaultWindowProcedure});
        main = CreateAppWindow(WindowSpec{"PaletteMain", "", kWindowMain});
        // The picture window is a child, so the main window must exist first to be named as its
        // parent.
        picture =
            CreateAppWindow(WindowSpec{"PaletteBild", "", kWindowChild | kWindowVisible, 0, 0, 10, 10, main});
        return 0;
    });
    const Colour entries[] = {RgbColour(0, 255, 0)};
    const Palette palette = MakePalette(entries);
    // The first case is the one that is told; each of the others changes a single condition of it:
    // background, palette or window.
    struct Case {
        WindowHandle realising;
        bool background;
        Palette selected;
        bool told;
    };
    const Case cases[] = {
        {picture, false, palette, true},
        {picture, true, palette, false},  // a background palette changes nothing for others
        {picture, false, 0, false},       // the default palette neither
        {main, false, palette, false},    // the main window does not tell itself
    };
    for (const Case& c : cases) {
        PaletteChanges().clear();
        // The session's run is already over, so no message loop runs between realising and the
        // check. The main window must have received the message by the time the context is
        // released.
        const DrawContext context = WindowDrawContext(c.realising);
        SelectPalette(context, c.selected, c.background);
        EXPECT_EQ(RealizePalette(context), 0);  // true colour: no entries change
        ReleaseDrawContext(c.realising, context);
        if (c.told) {
            // Requires exactly one message, carrying the handle of the picture window; a repeated
            // message would fail as well.
            EXPECT_THAT(PaletteChanges(), ::testing::ElementsAre(picture));
        } else {
            EXPECT_TRUE(PaletteChanges().empty()) << c.realising << " " << c.background;
        }
    }
}

}  // namespace
