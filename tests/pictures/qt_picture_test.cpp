// The picture drawn through the Qt backend (offscreen): the program's
// demonstration picture lands centred or at the origin, pixel-exact.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pictures/picture.h"
#include "platform/dib/dib_decode.h"
#include "platform/graphics.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_grab.h"
#include "platform/windows.h"
#include "ui/program_state.h"

namespace {

// The window procedure is a plain function and gets no test object, so the test leaves its choice
// here before the window paints.
bool g_centred = false;

intptr_t PictureProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message != kMsgPaint) return DefaultWindowProcedure(window, message, first, second);
    const DrawContext context = BeginPainting(window);
    DrawPicture(window, context, g_centred);
    EndPainting(window, context);
    return 0;
}

struct QtPlacementCase {
    const char* name;
    bool centred;
    int x, y;
};

class QtPictureTest : public testing::TestWithParam<QtPlacementCase> {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a platform already set in the environment, so the test can
        // also be run on a visible screen.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Qt keeps references to argc and argv for as long as its application object lives, which
        // is longer than this function runs; hence the statics.
        static int argc = 1;
        static char name[] = "picture_qt_tests";
        static char* argv[] = {name, nullptr};
        UseQtBackend(argc, argv);
        WindowClass picture_class{"QtPicture", PictureProcedure};
        picture_class.background = RgbColour(1, 2, 3);
        ASSERT_TRUE(RegisterWindowClass(picture_class));
    }
    void TearDown() override { FreePicture(); }
};

TEST_P(QtPictureTest, DrawsTheDemoPictureInPlace) {
    const QtPlacementCase& c = GetParam();
    g_centred = c.centred;
    WindowSpec main{"QtPicture", "VELMARO", kWindowMain};
    WindowSpec child{"QtPicture", "", kWindowChild | kWindowVisible};
    child.x = 0;
    child.y = 0;
    child.width = 300;
    child.height = 300;
    child.parent = CreateAppWindow(main);
    const WindowHandle window = CreateAppWindow(child);
    ASSERT_NE(window, 0u);

    const std::string path = std::string(VELMARO_RESOURCES_DIR) + "/demo.rle";
    Program().shown_picture = path;
    ASSERT_EQ(LoadPicture(window), 1);
    InvalidateArea(window, nullptr, true);
    // Format_RGB32 yields pixels as 0xFFRRGGBB, the same layout as the decoded image, so the two
    // can be compared as plain numbers.
    const QImage shown = GrabWindow(window).convertToFormat(QImage::Format_RGB32);
    // A grab scaled for a dense screen would have another width, and every position below would be
    // off.
    ASSERT_EQ(shown.width(), 300);

    dib::Image demo;
    ASSERT_EQ(dib::DecodePackedDib(ReadWholeDib(path.c_str()), demo), dib::DecodeResult::kOk);
    for (int y = 0; y < demo.height; ++y) {
        for (int x = 0; x < demo.width; ++x) {
            // ASSERT stops at the first wrong pixel; otherwise a shifted picture could report up
            // to 198 * 256 = 50688 failures.
            ASSERT_EQ(shown.pixel(c.x + x, c.y + y), demo.At(x, y)) << "at " << x << "," << y;
        }
    }
    if (c.x > 0) {
        EXPECT_EQ(shown.pixel(c.x - 1, c.y), 0xFF010203u);  // the class background
    }
    EXPECT_EQ(PictureState.drawn_width, 198);
    EXPECT_EQ(PictureState.drawn_height, 256);
    DestroyAppWindow(child.parent);
}

// The picture is 198 x 256 in an area of 300 x 300, so centring gives (300 - 198) / 2 = 51 and
// (300 - 256) / 2 = 22.
INSTANTIATE_TEST_SUITE_P(Placements, QtPictureTest,
                         testing::Values(QtPlacementCase{"Centred", true, 51, 22},
                                         QtPlacementCase{"AtTheOrigin", false, 0, 0}),
                         [](const testing::TestParamInfo<QtPlacementCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
