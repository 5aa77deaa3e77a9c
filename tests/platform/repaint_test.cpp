// Repainting as a window system does it: a dialog that closes or moves
// gives back the area it covered to the windows below it, and an area
// invalidated in a window is invalidated in the child windows over it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/window_system.h"
#include "platform/graphics.h"
#include "platform/scripted/session.h"

using ::testing::ElementsAre;

namespace {

constexpr uint32_t kCyan = 0xFF00FFFF;
constexpr uint32_t kGrey = 0xFF808080;
constexpr int kShowBox = 10;

// A painting as the window saw it: which of two probe points it was to paint.
struct Painting {
    std::string window;
    bool inside = false;   // the probe in the uncovered / invalidated part
    bool outside = false;  // a probe well away from it
};

std::vector<Painting>& Paintings() {
    static std::vector<Painting> paintings;
    return paintings;
}

// Probe points of each window, in its own client pixels.
struct Probes {
    Point inside, outside;
};
Probes g_main_probes, g_dialog_probes, g_picture_probes;

void RecordPainting(const char* name, DrawContext context, const Probes& probes) {
    auto visible = [context](Point p) { return AreaVisible(context, Rect{p.x, p.y, p.x + 1, p.y + 1}); };
    Paintings().push_back(Painting{name, visible(probes.inside), visible(probes.outside)});
}

// Main window: cyan over everything at its first painting, nothing later,
// so that an erased area shows the grey class background.
intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    static bool painted = false;
    if (message == kMsgCreate) painted = false;
    if (message != kMsgPaint) return DefaultWindowProcedure(window, message, first, second);
    const DrawContext context = BeginPainting(window);
    RecordPainting("main", context, g_main_probes);
    if (!painted) {
        const Brush cyan = MakeSolidBrush(RgbColour(0, 255, 255));
        FillArea(context, ClientArea(window), cyan);
        DeleteBrush(cyan);
        painted = true;
    }
    EndPainting(window, context);
    return 0;
}

intptr_t PictureControl(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message != kMsgPaint) return DefaultWindowProcedure(window, message, first, second);
    const DrawContext context = BeginPainting(window);
    RecordPainting(ControlId(window) == 320 ? "picture" : "other", context, g_picture_probes);
    EndPainting(window, context);
    return 0;
}

// The record dialog at screen (10, 20)-(410, 340); its picture control 320
// at client (40, 40)-(140, 168), a second child window 330 far right.
constexpr ControlTemplate kRecordControls[] = {
    {320, ControlKind::kWindow, nullptr, 20, 20, 50, 64, 0, "RepaintBild"},
    {330, ControlKind::kWindow, nullptr, 170, 120, 20, 20, 0, "RepaintBild"},
    {kShowBox, ControlKind::kPushButton, "Grafik", 100, 140, 40, 14},
};
constexpr DialogTemplate kRecordDialog{"EINGEBEN", "Daten eingeben...", 5, 10, 200, 160, 0, kRecordControls};

// The picture box at screen (100, 120)-(300, 240), over both.
constexpr ControlTemplate kBoxControls[] = {{2, ControlKind::kPushButton, "abbrechen", 10, 40, 40, 14}};
constexpr DialogTemplate kPictureBox{"OPEN", "Grafik zeigen/speichern", 50, 60, 100, 60, 0, kBoxControls};

intptr_t PictureBox(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    if (message == kMsgCommand && first == 2) {
        Paintings().clear();
        EndModalDialog(dialog, 0);
        return 1;
    }
    return 0;
}

intptr_t RecordDialog(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    if (message == kMsgPaint) {
        const DrawContext context = BeginPainting(dialog);
        RecordPainting("dialog", context, g_dialog_probes);
        EndPainting(dialog, context);
        return 1;
    }
    if (message == kMsgCommand && first == kShowBox) {
        RunModalDialog(MainWindow(), kPictureBox, PictureBox, 0);
        return 1;
    }
    return 0;
}

int RecordDialogOverMainWindow() {
    RegisterWindowClass(
        WindowClass{"RepaintMain", MainProcedure, CursorShape::kArrow, RgbColour(128, 128, 128)});
    RegisterWindowClass(WindowClass{"RepaintBild", PictureControl});
    const WindowHandle main = CreateAppWindow(WindowSpec{"RepaintMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    return RunModalDialog(main, kRecordDialog, RecordDialog, 0);
}

class RepaintTest : public ::testing::Test {
protected:
    void SetUp() override { Paintings().clear(); }
    // Runs the record dialog under the script; it stays open afterwards.
    void Run(const std::string& script) {
        session_ = std::make_unique<platform::ScriptedSession>(script);
        session_->Run(RecordDialogOverMainWindow);
        dialog_ = platform::TopDialog()->handle;
    }
    static std::vector<Painting> PaintingsOf(const std::string& window) {
        std::vector<Painting> of;
        for (const Painting& painting : Paintings()) {
            if (painting.window == window) of.push_back(painting);
        }
        return of;
    }

    std::unique_ptr<platform::ScriptedSession> session_;
    WindowHandle dialog_ = 0;
};

TEST_F(RepaintTest, ClosingThePictureBoxRepaintsWhatItCoveredBelowIt) {
    g_main_probes = {{200, 200}, {500, 400}};
    g_dialog_probes = {{200, 150}, {5, 5}};
    g_picture_probes = {{60, 70}, {10, 10}};
    Run("click 10\nkey ESCAPE\n");
    const auto painted_only_there = [](const Painting& p) { return p.inside && !p.outside; };
    EXPECT_THAT(PaintingsOf("main"), ElementsAre(::testing::Truly(painted_only_there)));
    EXPECT_THAT(PaintingsOf("dialog"), ElementsAre(::testing::Truly(painted_only_there)));
    // The picture chosen in the box shows: the picture control paints again.
    EXPECT_THAT(PaintingsOf("picture"), ElementsAre(::testing::Truly(painted_only_there)));
    EXPECT_TRUE(PaintingsOf("other").empty());
    // Erased with the class background where the box was, untouched elsewhere.
    const dib::Image main = session_->Host().Snapshot(*platform::Find(MainWindow()));
    EXPECT_EQ(main.At(200, 200), kGrey);
    EXPECT_EQ(main.At(500, 400), kCyan);
}

TEST_F(RepaintTest, MovingADialogRepaintsTheAreaItLeft) {
    g_main_probes = {{20, 30}, {600, 30}};
    Run("");
    Paintings().clear();
    MoveWindowTo(dialog_, Rect{200, 20, 600, 340});
    platform::PaintPending();
    ASSERT_THAT(PaintingsOf("main"), ElementsAre(::testing::Field(&Painting::inside, true)));
    EXPECT_FALSE(PaintingsOf("main")[0].outside);
}

TEST_F(RepaintTest, InvalidatingADialogAreaRepaintsTheChildWindowsUnderIt) {
    g_picture_probes = {{5, 5}, {90, 120}};
    Run("");
    struct Case {
        Rect area;  // dialog client pixels
        bool picture_paints;
    };
    const Case cases[] = {
        {Rect{0, 0, 50, 50}, true},         // the picture control's top left corner
        {Rect{200, 200, 300, 300}, false},  // beside both child windows
    };
    for (const Case& c : cases) {
        Paintings().clear();
        InvalidateArea(dialog_, &c.area, true);
        platform::PaintPending();
        if (c.picture_paints) {
            ASSERT_EQ(PaintingsOf("picture").size(), 1u);
            EXPECT_TRUE(PaintingsOf("picture")[0].inside);
            EXPECT_FALSE(PaintingsOf("picture")[0].outside);
        } else {
            EXPECT_TRUE(PaintingsOf("picture").empty());
        }
        EXPECT_TRUE(PaintingsOf("other").empty());
    }
}

}  // namespace
