/*
 * Puts the picture module into a real window and reads back what it painted. Load passes the path
 * through Program().shown_picture, from which LoadPicture fills PictureState; Paint then forces a
 * paint message, Procedure answers it with DrawPicture, and the host's snapshot returns the
 * pixels. The window procedure is a static function without access to the fixture, so the centring
 * choice travels in the static centred_, and the latest MakeWindow call decides it for every
 * window.
 */
#include "tests/pictures/picture_window.h"

#include <cstdio>

#include "common/codepages.h"
#include "common/format_text.h"
#include "pictures/picture_messages.h"
#include "platform/core/window_system.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "ui/program_state.h"

void PictureWindowTest::SetUp() {
    WindowClass window_class{"PictureTest", &Procedure};
    window_class.background = kBackground;
    ASSERT_TRUE(RegisterWindowClass(window_class));
}

intptr_t PictureWindowTest::Procedure(WindowHandle window, MessageId message, uintptr_t first,
                                      intptr_t second) {
    if (message != kMsgPaint) return DefaultWindowProcedure(window, message, first, second);
    const DrawContext context = BeginPainting(window);
    DrawPicture(window, context, centred_);
    EndPainting(window, context);
    return 0;
}

WindowHandle PictureWindowTest::MakeWindow(int width, int height, bool centred) {
    centred_ = centred;
    // A visible child of a top-level window paints without being shown maximised.
    WindowSpec parent{"PictureTest", "", 0};
    WindowSpec child{"PictureTest", "", kWindowChild | kWindowVisible};
    child.x = 0;
    child.y = 0;
    child.width = width;
    child.height = height;
    child.parent = CreateAppWindow(parent);
    return CreateAppWindow(child);
}

uint16_t PictureWindowTest::Load(WindowHandle window, const std::string& path) {
    Program().shown_picture = path;
    return LoadPicture(window);
}

dib::Image PictureWindowTest::Paint(WindowHandle window) {
    // The whole area is marked with its background to be erased, so nothing of an earlier paint
    // survives. UpdateNow paints at once; without it the snapshot could be taken before the paint
    // message was handled.
    InvalidateArea(window, nullptr, true);
    UpdateNow(window);
    return session_.Host().Snapshot(*platform::Find(window));
}

void PictureWindowTest::ExpectEmptyState() {
    EXPECT_EQ(PictureState.palette, 0u);
    EXPECT_TRUE(PictureState.header_block.empty());
    EXPECT_TRUE(PictureState.whole_dib.empty());
    EXPECT_EQ(PictureState.device_bitmap, 0u);
    EXPECT_EQ(PictureState.palette_indices, 0);
    EXPECT_EQ(PalettePresent, 0);
}

void PictureWindowTest::ExpectWarning(const char* format, const std::string& argument) {
    const std::string text = FormatText(format, argument.c_str());
    // A failed ASSERT leaves only this helper, not the test calling it, but it does keep front()
    // from being used on an empty list.
    ASSERT_EQ(Boxes().size(), 1u);
    const platform::BoxRecord& box = Boxes().front();
    EXPECT_EQ(box.text, codepage::Cp1252ToUtf8(text));
    EXPECT_EQ(box.kind, "warning");
    EXPECT_EQ(box.style.icon, BoxIcon::kWarning);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.owner, 0u);
}
