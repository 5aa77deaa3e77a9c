// The picture control, the picture box, the graphics switch and the picture
// information, driven through the scripted backend in a scratch directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pictures/dib_file.h"
#include "pictures/picture.h"
#include "pictures/picture_display.h"
#include "platform/core/window_system.h"
#include "platform/dib/dib_decode.h"
#include "platform/scripted/session.h"
#include "platform/windows.h"
#include "stamps/amount_texts.h"
#include "stamps/entry_checks.h"
#include "tests/pictures/dib_builder.h"
#include "tests/pictures/image_compare.h"
#include "tests/pictures/picture_fixtures.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;
using platform::WindowObject;

namespace {

// The scripts below spell this id out as a number, as in "dblclickat 320 50 50", so changing it
// here means changing them too.
constexpr int kPictureControl = 320;
// The control's class "Bild" has to be registered before the dialog is created, which
// MakeMainWindow sees to. Its 99 x 128 dialog units come out as the 198 x 256 pixels the control
// test asserts, two pixels to a unit each way.
constexpr ControlTemplate kControlDialogControls[] = {
    {kPictureControl, ControlKind::kWindow, nullptr, 5, 5, 99, 128, 0, "Bild"},
};
const DialogTemplate kControlDialog{"BILDTEST", "Bild", 10, 10, 110, 140, 0, kControlDialogControls};

// Handles nothing beyond the initialisation message and has no way to end the dialog. The dialog
// is therefore still the top one when the script has run out, which PaintedControl relies on.
intptr_t ControlDialogProcedure(WindowHandle, MessageId message, uintptr_t, intptr_t) {
    return message == kMsgInitDialog ? 1 : 0;
}

// The help codes the main window was sent.
std::vector<uintptr_t> g_help_codes;

// Stands in for the program's main window: it keeps the first parameter of each help message, so a
// test can compare the codes sent, and leaves the rest to the default procedure.
intptr_t MainProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message == WM_SHOWHELP) {
        g_help_codes.push_back(first);
        return 0;
    }
    return DefaultWindowProcedure(window, message, first, second);
}

// Has to run inside a session, and again for each one, because a session resets the window system
// when it goes. Both classes are registered here so that the window, and later the dialog's
// picture control, can be created.
WindowHandle MakeMainWindow() {
    RegisterWindowClass(WindowClass{"DisplayMain", MainProcedure});
    RegisterWindowClass(WindowClass{"Bild", CTRLBILDPROC});
    const WindowHandle main = CreateAppWindow(WindowSpec{"DisplayMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    return main;
}

// An 8-bit picture of 40 x 30 pixels in colours none of which is black.
const DibSpec kStampPicture{
    .width = 40,
    .height = 30,
    .colours = {RgbColour(200, 30, 30), RgbColour(30, 200, 30), RgbColour(30, 30, 200)}};

// Reads the expected picture with the program's own reader and decoder. Comparisons against it
// therefore test where and whether a picture is drawn, not whether the decoder gets its colours
// right. A failed decode is reported as a non-fatal failure, since a function with a return value
// cannot use ASSERT.
dib::Image Decoded(const fs::path& path) {
    dib::Image image;
    EXPECT_EQ(dib::DecodePackedDib(ReadWholeDib(path.c_str()), image), dib::DecodeResult::kOk);
    return image;
}

// The part of `image` from x, y to its right and bottom edges.
dib::Image Cropped(const dib::Image& image, int x, int y) {
    // The pixel list starts empty and is filled row by row, so it ends with exactly width times
    // height entries. x and y must lie within the image: a 198 x 256 picture cropped at 3, 3 gives
    // 195 x 253.
    dib::Image part{image.width - x, image.height - y, {}};
    for (int row = y; row < image.height; ++row) {
        for (int col = x; col < image.width; ++col) part.pixels.push_back(image.At(col, row));
    }
    return part;
}

// A scratch directory, made current, with two RLE pictures (demo.rle and
// zweite.RLE), two BMP pictures (marke.bmp and märke.bmp) and a
// subdirectory "bilder" holding blau.bmp and a directory of the same name.
class PictureDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        // Remembered before the directory is changed, for TearDown to return to.
        previous_directory_ = fs::current_path();
        // The process id keeps test processes running side by side out of each other's files.
        // Anything left under the same name by an earlier run is removed before the directory is
        // filled.
        dir_ = fs::path(testing::TempDir()) / ("velmaro_display_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // The inner "bilder" makes a wrongly repeated step into "bilder/" succeed and show up as a
        // different path, where it would otherwise just fail. NewPatternStaysInTheDirectoryReached
        // depends on it.
        fs::create_directories(dir_ / "bilder" / "bilder");
        const fs::path demo = fs::path(VELMARO_RESOURCES_DIR) / "demo.rle";
        fs::copy_file(demo, dir_ / "demo.rle");
        fs::copy_file(demo, dir_ / "zweite.RLE");
        WriteFile((dir_ / "marke.bmp").string(), BuildDibFile(kStampPicture));
        // The name is written as UTF-8 bytes, while the entry's picture name is CP1252. The
        // UmlautName case needs this file to check that the two are brought together.
        WriteFile((dir_ / "m\xC3\xA4rke.bmp").string(), BuildDibFile(kStampPicture));
        WriteFile((dir_ / "bilder" / "blau.bmp").string(), BuildDibFile(kStampPicture));
        // The directory as the program sees it, symbolic links resolved.
        dir_ = fs::canonical(dir_);
        fs::current_path(dir_);

        Program().demo_picture_path = (dir_ / "demo.rle").string();
        Program().graphics_on = true;
        FreePicture();
        PictureState = PictureStateData{};
        // The list is a global of this file, so codes from an earlier test in the same process
        // would otherwise join those of the next one.
        g_help_codes.clear();
    }
    // The working directory, which a test may have moved into "bilder", is restored before the
    // scratch directory is deleted. Otherwise the process would be left in a directory that no
    // longer exists, and the next SetUp could not read its current path.
    void TearDown() override {
        FreePicture();
        session_.reset();
        fs::current_path(previous_directory_);
        fs::remove_all(dir_);
    }

    // Runs `program` under `script` with a main window; the windows stay
    // for inspection until the next run.
    void Run(const std::string& script, const std::function<void(WindowHandle main)>& program) {
        // One session at a time: a session resets the window system when it goes.
        session_.reset();
        // The old session is already gone at this point. Assigning over it alone would construct
        // the new one first and then let the old one's destructor reset the window system beneath
        // it.
        session_ = std::make_unique<platform::ScriptedSession>(script);
        session_->Run([&] {
            program(MakeMainWindow());
            return 0;
        });
    }
    // Runs the picture box (opened once or more) under `script`.
    void RunBox(const std::string& script, int openings = 1) {
        // One script serves all openings in turn, so it has to close each box before the next can
        // open. In the scripts 401 is the name field, 403 the directory shown, 404 the file list,
        // 406 the directory list, 408 saves, 409 shows, 520 asks for help and 2 cancels.
        Run(script, [openings](WindowHandle main) {
            for (int i = 0; i < openings; ++i) RunPictureBox(main);
        });
    }
    // Paints a record dialog's picture control and returns its pixels.
    dib::Image PaintedControl() {
        Run("", [](WindowHandle main) { RunModalDialog(main, kControlDialog, ControlDialogProcedure, 0); });
        // The empty script leaves the dialog open, so the control can still be found through it
        // after the run has returned.
        WindowObject* control = platform::Find(ControlHandle(platform::TopDialog()->handle, kPictureControl));
        return session_->Host().Snapshot(*control);
    }

    // Holds the boxes of the latest run alone, as each Run makes a new session. Check them before
    // starting another run.
    const std::vector<platform::BoxRecord>& Boxes() { return session_->Host().Boxes(); }
    // Compares whole lines, so list entries need their two leading spaces. It does not tell which
    // dump a line came from or in what order; a script that dumps the same control more than once
    // has to expect differing texts.
    bool Recorded(const std::string& line) {
        const std::vector<std::string>& transcript = session_->Host().Transcript();
        return std::find(transcript.begin(), transcript.end(), line) != transcript.end();
    }
    // Serves as the failure message of many checks and for searches by part of a line, which
    // Recorded cannot do.
    std::string TranscriptText() {
        std::string text;
        for (const std::string& line : session_->Host().Transcript()) text += line + "\n";
        return text;
    }

    // Declared before session_, and members are destroyed in reverse order, so the program state
    // exists before SetUp writes to it and outlasts the session.
    const ProgramScope program_;
    fs::path dir_;
    std::unique_ptr<platform::ScriptedSession> session_;

private:
    fs::path previous_directory_;
};

// --- the picture control ---------------------------------------------------

enum class Shown { kBlack, kDemo, kStamp, kDemoSayingMissing };

struct ControlCase {
    const char* name;
    bool graphics_on;
    const char* bild;  // the entry's picture name, CP1252
    Shown shown;
};

class PictureControlTest : public PictureDisplayTest, public testing::WithParamInterface<ControlCase> {};

// Sets the graphics switch and the entry's picture name, paints the control once and compares its
// pixels with what the case expects. The settings come after SetUp, which has turned graphics on.
TEST_P(PictureControlTest, ShowsTheEntrysPictureCentredOnBlack) {
    const ControlCase& c = GetParam();
    Program().graphics_on = c.graphics_on;
    std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "%s", c.bild);

    const dib::Image image = PaintedControl();
    // These checks are fatal because the code below indexes the pixels by a width of 198 and a
    // height of 256.
    ASSERT_EQ(image.width, 198);
    ASSERT_EQ(image.height, 256);
    switch (c.shown) {
        case Shown::kBlack:
            EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(),
                                    [](uint32_t pixel) { return pixel == dib::kBlack; }));
            break;
        case Shown::kDemo:
            // The demonstration picture fills the control exactly.
            EXPECT_TRUE(ShowsPicture(image, 0, 0, Decoded(dir_ / "demo.rle")));
            break;
        case Shown::kStamp:
            // The 40 x 30 picture is centred at (198 - 40) / 2 = 79 and (256 - 30) / 2 = 113, so
            // it covers columns 79 to 118 and rows 113 to 142.
            EXPECT_TRUE(ShowsPicture(image, (198 - 40) / 2, (256 - 30) / 2, Decoded(dir_ / "marke.bmp")));
            // Two opposite corners stand for the surroundings. As no colour of the picture is
            // black, black here cannot come from a picture drawn in the wrong place.
            EXPECT_EQ(image.At(0, 0), dib::kBlack);
            EXPECT_EQ(image.At(197, 255), dib::kBlack);
            break;
        case Shown::kDemoSayingMissing: {
            // The demonstration picture, with a white line at its foot that
            // names the missing file.
            dib::Image top = Decoded(dir_ / "demo.rle");
            // Pixels are stored row by row from the top, so lowering the height and cutting the
            // list to 198 * 200 = 39600 entries keeps the top 200 rows unchanged.
            top.height = 200;
            top.pixels.resize(198 * 200);
            EXPECT_TRUE(ShowsPicture(image, 0, 0, top));
            // Counts pure white in the last 36 rows, 220 to 255. Rows 200 to 219 are left
            // unchecked, so the exact upper edge of the line does not matter, and a count above 20
            // does not tie the test to one font's shapes.
            const auto white = std::count(image.pixels.begin() + 198 * 220, image.pixels.end(), 0xFFFFFFFFu);
            EXPECT_GT(white, 20) << "the line is drawn";
            break;
        }
    }
    EXPECT_TRUE(Boxes().empty()) << "a missing picture shows no message";
}

// The byte F8 is the marker for an entry without a picture and acts like an empty name. UmlautName
// tests two things at once: C4 is a capital umlaut in CP1252, while the file on disk has the small
// letter in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureControlTest,
    testing::Values(ControlCase{"GraphicsOffStaysBlack", false, "marke.bmp", Shown::kBlack},
                    ControlCase{"GraphicsOffNoPicture", false, "\xF8", Shown::kBlack},
                    ControlCase{"NoPictureMarkerShowsDemo", true, "\xF8", Shown::kDemo},
                    ControlCase{"EmptyNameShowsDemo", true, "", Shown::kDemo},
                    ControlCase{"OwnPicture", true, "marke.bmp", Shown::kStamp},
                    ControlCase{"OtherLetterCase", true, "MARKE.BMP", Shown::kStamp},
                    ControlCase{"UmlautName", true, "M\xC4RKE.bmp", Shown::kStamp},
                    ControlCase{"MissingFileShowsTheDemoAndSaysSo", true, "/nirgends/fehlt.jpg",
                                Shown::kDemoSayingMissing}),
    [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

// A double click on the picture area opens the larger view of what it shows.
struct ViewCase {
    const char* name;
    bool graphics_on;
    const char* bild;
    const char* view;  // the transcript's line, null for none
};

class PictureControlViewTest : public PictureDisplayTest, public testing::WithParamInterface<ViewCase> {};

TEST_P(PictureControlViewTest, ADoubleClickShowsThePictureLarger) {
    const ViewCase& c = GetParam();
    Program().graphics_on = c.graphics_on;
    std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "%s", c.bild);
    // The point 50, 50 lies in the black margin of the centred 40 x 30 picture, which begins at
    // 79, 113. A double click anywhere in this margin is thus expected to count for the picture
    // shown.
    Run("dblclickat 320 50 50\n",
        [](WindowHandle main) { RunModalDialog(main, kControlDialog, ControlDialogProcedure, 0); });
    if (c.view) {
        EXPECT_TRUE(Recorded(c.view)) << TranscriptText();
    } else {
        // Looks for the start of a view line with any title, so a view of an unexpected picture
        // fails the case as well.
        EXPECT_EQ(TranscriptText().find("view "), std::string::npos) << TranscriptText();
    }
    EXPECT_TRUE(Boxes().empty());
}

// The title carries the bare file name, even for the demonstration picture, which is set by its
// full path. Two spaces separate it from the size in brackets, and the line is compared exactly.
INSTANTIATE_TEST_SUITE_P(Pictures, PictureControlViewTest,
                         testing::Values(ViewCase{"OwnPicture", true, "marke.bmp",
                                                  "view \"marke.bmp  (40 x 30 Bildpunkte)\" 40x30"},
                                         ViewCase{"NoPictureShowsTheDemo", true, "\xF8",
                                                  "view \"demo.rle  (198 x 256 Bildpunkte)\" 198x256"},
                                         ViewCase{"MissingShowsTheDemo", true, "fehlt.png",
                                                  "view \"demo.rle  (198 x 256 Bildpunkte)\" 198x256"},
                                         ViewCase{"GraphicsOffShowsNothing", false, "marke.bmp", nullptr}),
                         [](const testing::TestParamInfo<ViewCase>& info) {
                             return std::string(info.param.name);
                         });

// A photo is read for the view at up to the screen's size, not the area's.
TEST_F(PictureDisplayTest, TheLargerViewReadsAPhotoAtTheScreensSize) {
    picture_fixtures::WriteAll(dir_.string());
    std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "%s", (dir_ / "upright-6.jpg").c_str());
    Run("dblclickat 320 5 5\n",
        [](WindowHandle main) { RunModalDialog(main, kControlDialog, ControlDialogProcedure, 0); });
    EXPECT_TRUE(Recorded("view \"upright-6.jpg  (40 x 30 Bildpunkte)\" 40x30")) << TranscriptText();
}

// --- the picture box -------------------------------------------------------

TEST_F(PictureDisplayTest, PreviewIsDrawnAtTheTopLeftAndMarksTheTitleForReloading) {
    // The script does not close the box, so the box is still the top dialog and its pixels can be
    // read afterwards.
    RunBox("type 401 \"demo.rle\"\nclick 409\n");
    EXPECT_TRUE(Program().title_reload_pending);
    EXPECT_TRUE(Boxes().empty());
    WindowObject& box = *platform::TopDialog();
    // Comparing the picture cropped at 3, 3 with the box at 3, 3 shows that the picture is not
    // shifted: its origin is the box's corner, and the preview rectangle merely leaves out the
    // first three rows and columns.
    const dib::Image demo = Decoded(dir_ / "demo.rle");
    // Only the preview rectangle from (3, 3) was drawn at once.
    EXPECT_TRUE(ShowsPicture(session_->Host().Snapshot(box), 3, 3, Cropped(demo, 3, 3)));

    // Painted whole, the box shows the loaded picture from its corner.
    InvalidateArea(box.handle, nullptr, true);
    // The area passed to the invalidation is null, meaning the whole window, so this snapshot
    // includes the rows and columns the preview left out.
    EXPECT_TRUE(ShowsPicture(session_->Host().Snapshot(box), 0, 0, demo));
}

// A null box_text means that no box may appear; box_kind is then not looked at.
struct ShowCase {
    const char* name;
    const char* script;
    const char* box_text;  // UTF-8; null for no box
    const char* box_kind;
};

class PictureBoxShowTest : public PictureDisplayTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(PictureBoxShowTest, ShowsWhatCanBeShown) {
    const ShowCase& c = GetParam();
    // Sixty bytes are more than the 54 of a BMP file header with its 40-byte information header,
    // but they do not begin with "BM".
    WriteFile((dir_ / "text.bmp").string(), std::vector<uint8_t>(60, 'x'));
    RunBox(std::string(c.script) + "click 2\n");
    if (c.box_text) {
        ASSERT_EQ(Boxes().size(), 1u) << TranscriptText();
        EXPECT_EQ(Boxes()[0].text, c.box_text);
        EXPECT_EQ(Boxes()[0].kind, c.box_kind);
        EXPECT_EQ(Boxes()[0].caption, "");
    } else {
        EXPECT_TRUE(Boxes().empty()) << TranscriptText();
    }
    EXPECT_TRUE(Recorded("end OPEN 0"));
    EXPECT_FALSE(Program().title_reload_pending) << "cancelling clears it";
    EXPECT_FALSE(Program().picture_chosen);
}

// Showing a missing file brings no message, whereas saving one does, as the Missing case of
// PictureBoxUnreadableTest expects. NotAPicture presses Enter in place of button 409, so it also
// covers Enter as a way to show the typed name.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureBoxShowTest,
    testing::Values(
        ShowCase{"EmptyName", "type 401 \"\"\nclick 409\n", "Es wurde kein Dateiname eingegeben.", "error"},
        ShowCase{"MissingFile", "type 401 \"fehlt.bmp\"\nclick 409\n", nullptr, nullptr},
        ShowCase{"NotAPicture", "type 401 \"text.bmp\"\nkey ENTER\n",
                 "Die Grafik „text.bmp“ kann nicht gezeigt werden:\nSie ist keine Grafikdatei der Formate "
                 "BMP, DIB, "
                 "RLE, PNG, JPEG, WebP, TIFF oder GIF.",
                 "warning"},
        ShowCase{"PreviewThenCancel", "type 401 \"demo.rle\"\nclick 409\n", nullptr, nullptr},
        ShowCase{"PreviewThenEscape", "type 401 \"demo.rle\"\nclick 409\nkey ESCAPE\n", nullptr, nullptr}),
    [](const testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

TEST_F(PictureDisplayTest, EmptyNameBoxIsOwnedByTheBox) {
    RunBox("type 401 \"\"\nclick 409\n");
    ASSERT_EQ(Boxes().size(), 1u);
    // The message about an empty name belongs to the picture box, which stays open. The message on
    // saving without a file belongs to the main window instead, since the box ends with it.
    EXPECT_EQ(Boxes()[0].owner, platform::TopDialog()->handle);
    EXPECT_EQ(Boxes()[0].style.icon, BoxIcon::kStop);
}

// Every format the program reads, in either letter case.
constexpr char kDefaultPattern[] = "*.bmp;*.dib;*.rle;*.png;*.jpg;*.jpeg;*.webp;*.tif;*.tiff;*.gif";

TEST_F(PictureDisplayTest, OpeningListsPictureFilesAndDirectoriesWithThePatternSelected) {
    // These three values are deliberately stale, as if left by an earlier use; the checks below
    // expect opening the box to clear them.
    Program().remembered_directory = "bilder/";
    Program().title_reload_pending = true;
    Program().picture_chosen = true;
    RunBox("dump 401\ndump 403\ndump 404\ndump 406\n");
    EXPECT_FALSE(Program().title_reload_pending);
    EXPECT_FALSE(Program().picture_chosen);
    EXPECT_EQ(fs::current_path(), dir_) << "the remembered directory is forgotten on opening";
    EXPECT_TRUE(Recorded(std::string("text 401 \"") + kDefaultPattern + "\""));
    EXPECT_TRUE(Recorded("text 403 \"" + dir_.string() + "\""));
    // Four files match although the pattern is in small letters and one file is zweite.RLE, so the
    // match ignores letter case. The subdirectory is not counted here but in list 406, next to the
    // entry for the parent.
    EXPECT_TRUE(Recorded("list 404 4")) << TranscriptText();
    EXPECT_TRUE(Recorded("  \"demo.rle\""));
    EXPECT_TRUE(Recorded("  \"marke.bmp\""));
    EXPECT_TRUE(Recorded("  \"märke.bmp\""));
    EXPECT_TRUE(Recorded("  \"zweite.RLE\""));
    EXPECT_TRUE(Recorded("list 406 2"));
    EXPECT_TRUE(Recorded("  \"[bilder]\""));
    EXPECT_EQ(ControlId(FocusedWindow()), 401);
}

TEST_F(PictureDisplayTest, TypedPatternListsItsFilesAndIsKeptForTheNextOpening) {
    // Button 409 lists files when the name is a pattern and shows a picture when it is not. The
    // first opening types the pattern and cancels; the second dumps the field before anything is
    // typed, so what it holds was kept from the first.
    RunBox(
        "type 401 \"*.RLE\"\nclick 409\ndump 404\nclick 2\n"
        "dump 401\n"
        // Back to the first pattern, for the tests that follow in this process.
        "type 401 \"" +
            std::string(kDefaultPattern) + "\"\nclick 409\nclick 2\n",
        2);
    EXPECT_TRUE(Recorded("list 404 2")) << TranscriptText();
    EXPECT_TRUE(Recorded("  \"demo.rle\""));
    EXPECT_TRUE(Recorded("  \"zweite.RLE\""));
    // The one dump of 401 happens in the second opening, so this line proves that the pattern
    // outlived a cancelled box.
    EXPECT_TRUE(Recorded("text 401 \"*.RLE\"")) << TranscriptText();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PictureDisplayTest, LongTypedPatternIsKeptWhole) {
    // Needed so that the 18-character pattern has exactly one match. A pattern cut short would
    // change the list or the text dumped at the second opening.
    WriteFile((dir_ / "briefmarke_1849.bmp").string(), BuildDibFile(kStampPicture));
    RunBox(
        "type 401 \"briefmarke_18*.bmp\"\nclick 409\ndump 404\nclick 2\n"
        "dump 401\ntype 401 \"" +
            std::string(kDefaultPattern) + "\"\nclick 409\nclick 2\n",
        2);
    EXPECT_TRUE(Recorded("list 404 1")) << TranscriptText();
    EXPECT_TRUE(Recorded("  \"briefmarke_1849.bmp\""));
    EXPECT_TRUE(Recorded("text 401 \"briefmarke_18*.bmp\""));
}

// List positions count from 0, so "select 404 1" takes marke.bmp and "select 406 1" takes
// [bilder]. After the double click on [bilder] the file list holds just blau.bmp, which is why the
// last command can use position 0.
TEST_F(PictureDisplayTest, ListSelectionsFillTheNameFieldAndDoubleClicksShow) {
    // File list: demo.rle, marke.bmp, märke.bmp, zweite.RLE. Directory list: [..], [bilder].
    RunBox(
        "select 404 1\ndump 401\n"
        "select 406 1\ndump 401\n"
        "dblclick 406 1\ndump 403\ndump 404\n"
        "dblclick 404 0\n");
    EXPECT_TRUE(Recorded("text 401 \"marke.bmp\""));
    // Selecting a directory puts its name before the pattern in use without entering it; the
    // double click that follows does that.
    EXPECT_TRUE(Recorded("text 401 \"bilder/" + std::string(kDefaultPattern) + "\""));
    EXPECT_TRUE(Recorded("text 403 \"" + (dir_ / "bilder").string() + "\"")) << TranscriptText();
    EXPECT_TRUE(Recorded("  \"blau.bmp\""));
    EXPECT_EQ(fs::current_path(), dir_ / "bilder");
    EXPECT_TRUE(Program().title_reload_pending) << "the double click on blau.bmp showed it";
    EXPECT_EQ(Program().shown_picture, "blau.bmp");
}

// A directory reached through a relative name is entered once: a new
// pattern afterwards lists the same directory, not one below or above it.
TEST_F(PictureDisplayTest, NewPatternStaysInTheDirectoryReached) {
    // Each half enters a directory through a relative name and then types a bare pattern. If the
    // relative part were applied again, the first dump would show bilder/bilder and the second the
    // parent of the scratch directory.
    RunBox(
        "type 401 \"bilder/*.BMP\"\nclick 409\ntype 401 \"*.RLE\"\nclick 409\ndump 403\n"
        "type 401 \"../*.BMP\"\nclick 409\ntype 401 \"*.BMP\"\nclick 409\ndump 403\n");
    EXPECT_TRUE(Recorded("text 403 \"" + (dir_ / "bilder").string() + "\"")) << TranscriptText();
    EXPECT_TRUE(Recorded("text 403 \"" + dir_.string() + "\""));
    EXPECT_EQ(fs::current_path(), dir_);
}

// The first double click comes before any preview and the second beside it, at x = 300. The third,
// at 100, 100, lies outside the 40 x 30 picture but within the preview area, and it opens the
// view.
TEST_F(PictureDisplayTest, ADoubleClickOnThePreviewShowsItLarger) {
    RunBox(
        "dblclickat 0 100 100\ntype 401 \"marke.bmp\"\nclick 409\ndblclickat 0 300 100\ndblclickat 0 100 "
        "100\n");
    const std::string transcript = TranscriptText();
    // Neither before a preview nor beside it.
    EXPECT_EQ(transcript.find("view "), transcript.rfind("view ")) << transcript;
    // The check above passes with no view line at all as well as with one; this one makes sure
    // that there is one.
    EXPECT_TRUE(Recorded("view \"marke.bmp  (40 x 30 Bildpunkte)\" 40x30")) << transcript;
}

TEST_F(PictureDisplayTest, HelpGoesToTheMainWindow) {
    RunBox("click 520\nclick 2\n");
    EXPECT_EQ(g_help_codes, std::vector<uintptr_t>{5});
}

// --- speichern ---------------------------------------------------------------

struct RefusalCase {
    const char* name;
    const char* typed;
};

class PictureBoxRefusalTest : public PictureDisplayTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PictureBoxRefusalTest, SaveWithoutAFileAttachesNothing) {
    // The entry starts with the marker for no picture, so the last check can tell an untouched
    // name from one that was overwritten or emptied.
    std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "\xF8");
    RunBox(std::string(GetParam().typed) + "click 408\n");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Es wurde keine Datei gewählt.");
    EXPECT_EQ(Boxes()[0].caption, "Warnung");
    EXPECT_EQ(Boxes()[0].kind, "error");
    EXPECT_EQ(Boxes()[0].owner, MainWindow());
    EXPECT_TRUE(Recorded("end OPEN 0")) << "the box ends";
    EXPECT_FALSE(Program().picture_chosen);
    EXPECT_EQ(Program().chosen_picture, "");
    EXPECT_STREQ(Program().entry.bild, "\xF8");
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureBoxRefusalTest,
                         testing::Values(RefusalCase{"InitialPattern", ""},
                                         RefusalCase{"TypedPattern", "type 401 \"bilder/*.bmp\"\n"},
                                         RefusalCase{"EmptyName", "type 401 \"\"\n"}),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PictureDisplayTest, SaveAfterPreviewAttachesThePictureInTheCurrentDirectory) {
    RunBox("type 401 \"demo.rle\"\nclick 409\nclick 408\n");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Recorded("end OPEN 1"));
    EXPECT_TRUE(Program().picture_chosen);
    // A relative name was typed, yet the full path is kept, so the choice does not depend on the
    // working directory later on.
    EXPECT_EQ(Program().chosen_picture, (dir_ / "demo.rle").string());
    EXPECT_EQ(Program().entry.bild, (dir_ / "demo.rle").string()) << "no collection open: the full path";
    // Saving leaves the mark that the preview set, unlike cancelling, which clears it.
    EXPECT_TRUE(Program().title_reload_pending) << "the main window reloads its title after the box";
}

// A file that cannot be shown is never attached: its message says why.
struct UnreadableCase {
    const char* name;
    const char* script;
    const char* box_text;  // UTF-8
};

class PictureBoxUnreadableTest : public PictureDisplayTest,
                                 public testing::WithParamInterface<UnreadableCase> {};

TEST_P(PictureBoxUnreadableTest, SaveAttachesNothingAndSaysWhy) {
    WriteFile((dir_ / "text.png").string(), std::vector<uint8_t>(60, 'x'));
    picture_fixtures::WriteAll(dir_.string());
    std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "\xF8");
    RunBox(GetParam().script);
    ASSERT_EQ(Boxes().size(), 1u) << TranscriptText();
    EXPECT_EQ(Boxes()[0].text, GetParam().box_text);
    EXPECT_TRUE(Recorded("end OPEN 0"));
    EXPECT_FALSE(Program().picture_chosen);
    EXPECT_EQ(Program().chosen_picture, "");
    EXPECT_STREQ(Program().entry.bild, "\xF8");
    // This matters most for AfterAPreviewOfAnother: the earlier preview of demo.rle has to be
    // freed when the save of text.png fails.
    EXPECT_EQ(PalettePresent, 0) << "no picture is left to show under its name";
}

// huge.jpg and cut-stamp.png come from the fixtures written in the test. The first claims 60000 x
// 60000 = 3.6 thousand million pixels against the limit of 100 million, and the message is
// expected to name both figures.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureBoxUnreadableTest,
    testing::Values(
        UnreadableCase{"NotAPicture", "type 401 \"text.png\"\nclick 408\n",
                       "Die Grafik „text.png“ kann nicht gezeigt werden:\nSie ist keine Grafikdatei der "
                       "Formate BMP, DIB, RLE, PNG, JPEG, WebP, TIFF oder GIF."},
        UnreadableCase{"AfterAPreviewOfAnother",
                       "type 401 \"demo.rle\"\nclick 409\ntype 401 \"text.png\"\nclick 408\n",
                       "Die Grafik „text.png“ kann nicht gezeigt werden:\nSie ist keine Grafikdatei der "
                       "Formate BMP, DIB, RLE, PNG, JPEG, WebP, TIFF oder GIF."},
        UnreadableCase{
            "HeaderClaimingAHugeSize", "type 401 \"huge.jpg\"\nclick 408\n",
            "Die Grafik „huge.jpg“ kann nicht gezeigt werden:\nSie ist mit 60000 x 60000 Bildpunkten zu "
            "groß (höchstens 100 Millionen)."},
        UnreadableCase{"CutShort", "type 401 \"cut-stamp.png\"\nclick 408\n",
                       "Die Grafik „cut-stamp.png“ kann nicht gezeigt werden:\nDie Datei ist beschädigt oder "
                       "unvollständig."},
        UnreadableCase{"Missing", "type 401 \"fehlt.png\"\nclick 408\n",
                       "Die Datei „fehlt.png“ kann nicht geöffnet werden."}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

// The preview goes as soon as the name field names another file, and a
// file that cannot be shown leaves none: no picture under another's name.
struct PreviewChangeCase {
    const char* name;
    const char* change;
};

class PreviewChangeTest : public PictureDisplayTest, public testing::WithParamInterface<PreviewChangeCase> {};

TEST_P(PreviewChangeTest, ThePreviewGoesWithItsName) {
    WriteFile((dir_ / "text.bmp").string(), std::vector<uint8_t>(60, 'x'));
    RunBox(std::string("type 401 \"demo.rle\"\nclick 409\n") + GetParam().change);
    WindowObject& box = *platform::TopDialog();
    EXPECT_EQ(PalettePresent, 0);
    const dib::Image shown = session_->Host().Snapshot(box);
    const dib::Image demo = Decoded(dir_ / "demo.rle");
    // The first comparison shows that the demonstration picture is gone from 50, 50. The next
    // expects that point to match 3, 3, the corner of the preview rectangle, as it does when the
    // area holds nothing but background.
    EXPECT_NE(shown.At(50, 50), demo.At(50, 50));
    EXPECT_EQ(shown.At(50, 50), shown.At(3, 3)) << "the preview area is blank";
}

// The first two cases change the name without pressing 409, so the change alone has to remove the
// preview. The other two press it with a name that yields no picture.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PreviewChangeTest,
    testing::Values(PreviewChangeCase{"AnotherFileSelected", "select 404 1\n"},
                    PreviewChangeCase{"AnotherNameTyped", "type 401 \"marke.bmp\"\n"},
                    PreviewChangeCase{"AMissingFileShown", "type 401 \"fehlt.bmp\"\nclick 409\n"},
                    PreviewChangeCase{"AFileThatCannotBeShown", "type 401 \"text.bmp\"\nclick 409\n"}),
    [](const testing::TestParamInfo<PreviewChangeCase>& info) { return std::string(info.param.name); });

// The file is saved without having been shown first, and from a directory other than the current
// one.
TEST_F(PictureDisplayTest, SaveTakesAnAbsoluteNameAsItIs) {
    const std::string name = (dir_ / "bilder" / "blau.bmp").string();
    RunBox("type 401 \"" + name + "\"\nclick 408\n");
    EXPECT_TRUE(Program().picture_chosen);
    EXPECT_EQ(Program().chosen_picture, name);
    EXPECT_EQ(std::string(Program().entry.bild), name);
}

// The entry stores at most 70 characters of the picture's full path; a cut
// path would name another file.
TEST_F(PictureDisplayTest, SaveRefusesAFullPathLongerThanTheEntryHolds) {
    // What remains of 70 characters after the directory and one slash. With a directory of 40
    // characters room is 29: a name of 29 gives 40 + 1 + 29 = 70 and is taken, one of 30 gives 71
    // and is refused.
    const size_t room = 70 - (dir_.string().size() + 1);
    ASSERT_GT(room, 5u) << "the scratch directory's path is too long for this test";
    for (const size_t length : {room, room + 1}) {
        SCOPED_TRACE(length);
        // The first pass attaches its picture, so both values are put back; otherwise the second
        // pass could not show that a refusal changes nothing.
        Program().picture_chosen = false;
        std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "\xF8");
        // The four characters of ".bmp" count towards the length. The check that room is above 5
        // keeps length - 4 from wrapping round, as it is unsigned.
        const std::string name = std::string(length - 4, 'a') + ".bmp";
        WriteFile((dir_ / name).string(), BuildDibFile(kStampPicture));
        RunBox("type 401 \"" + name + "\"\nclick 408\n");
        if (length == room) {
            EXPECT_TRUE(Boxes().empty());
            EXPECT_TRUE(Program().picture_chosen);
            EXPECT_EQ(Program().chosen_picture, (dir_ / name).string());
        } else {
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(
                Boxes()[0].text,
                "Der Dateiname mit Verzeichnis ist länger als die 70 Zeichen des Feldes Bild.\nDie Grafik "
                "wird nicht übernommen.\nLegen Sie die Bilder in einen Ordner neben der Sammlung, etwa "
                "/Bilder/: dort gespeichert, wird nur ihr Name ab dem Ordner der Sammlung vermerkt.");
            EXPECT_EQ(Boxes()[0].caption, "Warnung");
            EXPECT_EQ(Boxes()[0].kind, "error");
            EXPECT_FALSE(Program().picture_chosen);
            EXPECT_STREQ(Program().entry.bild, "\xF8");
        }
    }
}

// --- the graphics switch -----------------------------------------------------

struct SwitchCase {
    const char* name;
    bool on_before;
    const char* script;  // after the status is dumped; it ends the dialog
    const char* status;  // as the dialog opened
    const char* end;
    bool on_after;
};

class GraphicsSwitchTest : public PictureDisplayTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(GraphicsSwitchTest, EinAndAusSwitchAndEndAndAbbrechenKeepsTheOldState) {
    const SwitchCase& c = GetParam();
    Program().graphics_on = c.on_before;
    // The status is dumped before the case's own commands, while the dialog still shows the state
    // it opened with. In these scripts 1120 switches on, 1121 switches off, 1123 cancels, 1124
    // asks for help and 1122 is the status text.
    Run(std::string("dump 1122\n") + c.script, [](WindowHandle main) { RunGraphicsSwitch(main); });
    EXPECT_TRUE(Recorded(std::string("text 1122 \"") + c.status + "\"")) << TranscriptText();
    EXPECT_TRUE(Recorded(std::string("end GRAFIK_SCHALTER ") + c.end)) << TranscriptText();
    EXPECT_EQ(Program().graphics_on, c.on_after);
}

// The dialog ends with 1 when a switch button was pressed and with 0 when it was cancelled.
// Cancelling is tried from both states, so a cancel that always set one fixed state would fail.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GraphicsSwitchTest,
    testing::Values(SwitchCase{"EinSwitchesOn", false, "click 1120\n", "ausgeschaltet", "1", true},
                    SwitchCase{"AusSwitchesOff", true, "click 1121\n", "eingeschaltet", "1", false},
                    SwitchCase{"AbbrechenKeepsOn", true, "click 1123\n", "eingeschaltet", "0", true},
                    SwitchCase{"AbbrechenKeepsOff", false, "click 1123\n", "ausgeschaltet", "0", false},
                    SwitchCase{"EscapeKeepsOff", false, "key ESCAPE\n", "ausgeschaltet", "0", false}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(PictureDisplayTest, GraphicsSwitchHelpGoesToTheMainWindow) {
    // Asking for help does not end the dialog, so the script needs Escape to do it.
    Run("click 1124\nkey ESCAPE\n", [](WindowHandle main) { RunGraphicsSwitch(main); });
    EXPECT_EQ(g_help_codes, std::vector<uintptr_t>{13});
    EXPECT_TRUE(Recorded("end GRAFIK_SCHALTER 0")) << "Escape ends it as abbrechen does";
}

// --- the picture information -------------------------------------------------

TEST_F(PictureDisplayTest, PictureInformationBeforeAnyDrawingShowsAnEmptyName) {
    // Nothing is painted in this test, and SetUp has put the picture state back to its defaults,
    // hence the empty texts and zeros.
    Run("", [](WindowHandle) { ShowPictureInfo(); });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              "Name: \nFormat: \nBildbreite: 0 Pixel\nBildhöhe: 0 Pixel\nFarbtiefe: 0 Bit\nDateigröße: 0 "
              "Bytes\nGezeigt: 0 x 0 Pixel");
    EXPECT_EQ(Boxes()[0].caption, "Information - Bild");
    EXPECT_EQ(Boxes()[0].kind, "information");
    EXPECT_EQ(Boxes()[0].style.modality, BoxModality::kSystem);
    EXPECT_EQ(Boxes()[0].owner, MainWindow());
    // The flag was recorded while the box was showing. The check after it asks the window itself,
    // which still exists after the run, and so shows that it was enabled again.
    EXPECT_FALSE(Boxes()[0].owner_enabled) << "the main window is disabled while the box shows";
    EXPECT_TRUE(IsWindowEnabled(MainWindow()));
}

TEST_F(PictureDisplayTest, PictureInformationNamesTheDrawnPictureAndItsSize) {
    // Painting and asking are two runs with separate sessions, so what was drawn has to be
    // remembered outside the session and its windows.
    PaintedControl();
    Run("", [](WindowHandle) { ShowPictureInfo(); });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              "Name: " + (dir_ / "demo.rle").string() +
                  "\nFormat: BMP (RLE)\nBildbreite: 198 Pixel\nBildhöhe: 256 Pixel\nFarbtiefe: 8 "
                  "Bit\nDateigröße: " +
                  GroupedCount(static_cast<int64_t>(fs::file_size(dir_ / "demo.rle"))) +
                  " Bytes\nGezeigt: 198 x 256 Pixel");
}

// A photo's information names its format, its own size and depth, and the
// size it was drawn at.
TEST_F(PictureDisplayTest, PictureInformationOfAPhotoGivesItsFormatSizeDepthAndFileSize) {
    picture_fixtures::WriteAll(dir_.string());
    std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "%s", (dir_ / "stamp.jpg").c_str());
    PaintedControl();
    Run("", [](WindowHandle) { ShowPictureInfo(); });
    ASSERT_EQ(Boxes().size(), 1u);
    // The file size is taken from the fixture on disk, so it need not be written down here. The
    // size shown equals the photo's own 40 x 30: a photo smaller than the 198 x 256 area is not
    // enlarged to fill it.
    EXPECT_EQ(Boxes()[0].text, "Name: " + (dir_ / "stamp.jpg").string() +
                                   "\nFormat: JPEG\nBildbreite: 40 Pixel\nBildhöhe: 30 Pixel\nFarbtiefe: 24 "
                                   "Bit\nDateigröße: " +
                                   GroupedCount(static_cast<int64_t>(fs::file_size(dir_ / "stamp.jpg"))) +
                                   " Bytes\nGezeigt: 40 x 30 Pixel");
}

}  // namespace
