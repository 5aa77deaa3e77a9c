// A window on the scripted backend that paints the loaded picture, for the
// tests of loading and drawing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pictures/picture.h"
#include "platform/dib/dib_image.h"
#include "platform/scripted/session.h"

class PictureWindowTest : public testing::Test {
protected:
    // Outside the picture the window shows its class background.
    static constexpr Colour kBackground = RgbColour(1, 2, 3);

    void SetUp() override;
    void TearDown() override { FreePicture(); }

    // A window with a client area of width x height that draws the picture
    // when it paints, centred or not.
    WindowHandle MakeWindow(int width, int height, bool centred);
    // Sets the shown picture and loads it for `window`.
    uint16_t Load(WindowHandle window, const std::string& path);
    // Paints the whole window and returns its client area.
    dib::Image Paint(WindowHandle window);
    const std::vector<platform::BoxRecord>& Boxes() { return session_.Host().Boxes(); }
    const std::vector<std::string>& Transcript() { return session_.Host().Transcript(); }

    // Nothing of a picture is left: no palette, blocks, bitmap or flags.
    static void ExpectEmptyState();
    // The warning box the picture module shows for `format`, formatted with
    // `argument` (CP1252), as the user sees it.
    void ExpectWarning(const char* format, const std::string& argument);

private:
    static intptr_t Procedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second);
    static inline bool centred_ = false;
    platform::ScriptedSession session_{""};
};
