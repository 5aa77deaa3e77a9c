/*
 * Answers the main window's messages: it draws the title picture, keeps its palette realised,
 * opens help topics and hands menu commands on. MAINWNDPROC picks the helper for a message and
 * leaves what it does not handle to the default procedure. The picture is loaded when WM_LOADTITLE
 * arrives, not while painting. The flag help_mode in Program() ties key, cursor, menu and mouse
 * messages together: Shift+F1 sets it, Escape or a left click clears it. The end has two steps,
 * first closing the collection, then letting go of help, picture and record buffers.
 */
#include "shell/main_window.h"

#include "collections/collection_files.h"
#include "engine/db.h"
#include "pictures/picture.h"
#include "pictures/shown_picture.h"
#include "platform/graphics.h"
#include "platform/help.h"
#include "platform/windows.h"
#include "shell/command_help.h"
#include "shell/menu_commands.h"
#include "shell/menu_state.h"
#include "shell/window_placement.h"
#include "ui/program_state.h"

namespace {

// The area the title picture is drawn in.
constexpr Rect kTitleArea{0, 0, 640, 480};
// The help topic of a click in context-help mode.
constexpr uint32_t kMainWindowContext = 9000;

// Pairs the code that comes with WM_SHOWHELP with a topic number of the help file. ShowHelpFor
// takes the first match and does nothing for a code that is not listed, so a new code needs a row
// here.
struct HelpTopic {
    int code;
    uint32_t context;
};
constexpr HelpTopic kHelpTopics[] = {
    {help_code::kCreateFile, 9101},
    {help_code::kFileBoxOpenOrPrint, 9102},
    {help_code::kFileBoxDelete, 9104},
    {help_code::kRecordEntry, 9201},
    {help_code::kPictureBox, 9202},
    {help_code::kRecordEditing, 9203},
    {help_code::kTable, 9204},
    {help_code::kFilterList, 9400},
    {help_code::kFieldSelection, 9500},
    {help_code::kNumbering, 9103},
    {help_code::kOwnerData, 9560},
    {help_code::kGraphicsSwitch, 9570},
    {help_code::kFileBoxComparison, 9300},
    {help_code::kRestoreBackup, 9105},
    {help_code::kCsvExchange, 9510},
    {help_code::kSearch, 9205},
    {help_code::kMissingNumbers, 9206},
    {help_code::kConditionWeights, 9610},
    {help_code::kTradeProposal, 9310},
    {help_code::kOverview, 9620},
};

// A title picture that cannot be loaded leaves PalettePresent clear.
void LoadTitle(WindowHandle window) {
    // The room's width and height are the area's right and bottom edges, 640 and 480, which holds
    // only while the area starts at 0, 0.
    if (LoadShownPicture(Program().title_picture_path.c_str(),
                         PictureRoom{kTitleArea.right, kTitleArea.bottom}) == ShownPictureLoad::kLoaded) {
        InvalidateArea(window, &kTitleArea, true);
    }
}

void Paint(WindowHandle window) {
    SetShownPicture(Program().title_picture_path.c_str());
    const DrawContext context = BeginPainting(window);
    DrawPicture(window, context, false);
    EndPainting(window, context);
}

// Realises the picture palette in the window's context; true when system
// palette entries changed.
template <typename Changed>
bool RealiseTitlePalette(WindowHandle window, bool background, Changed on_change) {
    // Without a picture palette nothing is selected and on_change is not called.
    if (!PalettePresent) return false;
    const DrawContext context = WindowDrawContext(window);
    const Palette previous = SelectPalette(context, PictureState.palette, background);
    const bool changed = RealizePalette(context) != 0;
    // Called while the picture palette is still selected, so UpdateColours works with the new
    // entries.
    if (changed) on_change(context);
    // The context gets its earlier palette back before it is released, so the picture's palette is
    // not left selected in it.
    SelectPalette(context, previous, background);
    ReleaseDrawContext(window, context);
    return changed;
}

// The result doubles as the answer to the message: 1 when entries changed. What is already drawn
// may then show in wrong colours, so the whole window is repainted.
intptr_t TakeForegroundPalette(WindowHandle window) {
    const bool changed = RealiseTitlePalette(window, false, [](DrawContext) {});
    if (changed) InvalidateArea(window, nullptr, true);
    return changed ? 1 : 0;
}

void FollowPaletteChange(WindowHandle window, WindowHandle changer) {
    // A change this window caused itself is passed over; answering it with another realisation
    // could go round without end.
    if (changer == window) return;
    RealiseTitlePalette(window, false, [](DrawContext context) { UpdateColours(context); });
}

void ShowHelpFor(WindowHandle window, int code) {
    for (const HelpTopic& topic : kHelpTopics) {
        if (topic.code == code) {
            ShowHelpTopic(window, Program().help_file_path.c_str(), topic.context);
            return;
        }
    }
}

void LeaveHelpMode() {
    Program().help_mode = false;
    SetCursorShape(CursorShape::kArrow);
}

// F1 alone opens the contents and leaves help_mode as it is. With Shift it switches the mode on,
// and that press also goes to the default procedure; other keys end here with 0.
intptr_t KeyDown(WindowHandle window, Key key, uintptr_t first, intptr_t second) {
    if (key == Key::kF1) {
        if (IsKeyDown(Key::kShift)) {
            Program().help_mode = true;
            SetCursorShape(CursorShape::kHelp);
            return DefaultWindowProcedure(window, kMsgKeyDown, first, second);
        }
        ShowHelpContents(window, Program().help_file_path.c_str());
    } else if (key == Key::kEscape && Program().help_mode) {
        LeaveHelpMode();
    }
    return 0;
}

void ShutDown(WindowHandle window) {
    QuitHelp(window, Program().help_file_path.c_str());
    FreePicture();
    DbFreeBuffer(&Program().collection.Main());
    DbFreeBuffer(&Program().collection.Second());
    PostQuit(0);
}

}  // namespace

intptr_t MAINWNDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case WM_LOADTITLE:
            LoadTitle(window);
            return 0;
        case WM_SHOWHELP:
            ShowHelpFor(window, static_cast<int>(first));
            return 0;
        case kMsgPaint:
            Paint(window);
            return 0;
        case kMsgActivate:
            // Zero means that the window is being deactivated, so it makes no claim on the
            // palette.
            return first != 0 ? TakeForegroundPalette(window) : 0;
        case kMsgQueryNewPalette:
            return TakeForegroundPalette(window);
        case kMsgPaletteChanged:
            FollowPaletteChange(window, static_cast<WindowHandle>(first));
            return 0;
        case kMsgKeyDown:
            return KeyDown(window, static_cast<Key>(first), first, second);
        case kMsgSetCursor:
            if (!Program().help_mode) return DefaultWindowProcedure(window, message, first, second);
            // The 1 says that the shape is settled; the default procedure would put back the arrow
            // of the window class.
            SetCursorShape(CursorShape::kHelp);
            return 1;
        case kMsgCreate:
            ShowMenuState(window);
            return 0;
        case kMsgInitMenu:
            if (Program().help_mode) SetCursorShape(CursorShape::kHelp);
            // Renewed whenever a menu is about to open, so the check mark and the recent names are
            // current when they are seen.
            ShowMenuState(window);
            return 1;
        case kMsgMenuHelp:
            ShowHelpTopic(window, Program().help_file_path.c_str(),
                          CommandHelpContext(static_cast<int>(first)));
            return 0;
        case kMsgLeftButtonDown:
            if (!Program().help_mode) return DefaultWindowProcedure(window, message, first, second);
            // The click is used up as a question for help: it ends the mode and does not reach the
            // default procedure.
            LeaveHelpMode();
            ShowHelpTopic(window, Program().help_file_path.c_str(), kMainWindowContext);
            return 0;
        case kMsgCommand:
            RunMenuCommand(window, static_cast<int>(first));
            return 0;
        case kMsgDropFiles:
            OpenDroppedCollection(reinterpret_cast<const char*>(second));
            return 0;
        case kMsgClose:
            // The placement is read while the window still exists, and the collection is closed
            // before the default procedure goes on to destroy the window.
            RememberPlacement(window);
            CloseCollection();
            return DefaultWindowProcedure(window, message, first, second);
        case kMsgDestroy:
            ShutDown(window);
            return 0;
        default:
            return DefaultWindowProcedure(window, message, first, second);
    }
}
