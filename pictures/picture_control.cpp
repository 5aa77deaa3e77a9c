#include <string>
#include <utility>
#include <vector>

#include "common/format_text.h"
#include "pictures/entry_picture.h"
#include "pictures/larger_view.h"
#include "pictures/picture.h"
#include "pictures/picture_display.h"
#include "pictures/picture_messages.h"
#include "pictures/shown_picture.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "stamps/entry_checks.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

bool HasOwnPicture() {
    const char* name = Program().entry.bild;
    return name[0] != '\0' && name[0] != NoPictureMarker[0];
}

// The entry picture whose refusal the user was shown.  A painting follows
// the message box that told it, and every later one would tell it again.
std::string g_refused_picture;
// What the last painting had to tell, shown once it was done.
std::vector<std::string> g_untold;

// The line at the foot of the area that names a picture file that is not
// there or cannot be shown.
void TellAtFoot(WindowHandle window, DrawContext context, const char* text, const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string line = FormatText(text, path.substr(slash + 1).c_str());
    const Rect client = ClientArea(window);
    SetTextColour(context, RgbColour(255, 255, 255));
    SetTextBackground(context, RgbColour(0, 0, 0));
    SetBackgroundMode(context, BackgroundMode::kOpaque);
    const int height = CurrentTextMetrics(context).height;
    DrawTextAt(context, 2, client.bottom - height - 2, line.c_str(), static_cast<int>(line.size()));
}

// What the area shows: the entry's own picture, or the demonstration
// picture for an entry without one or whose file is not there.
std::string ShownPath() {
    if (HasOwnPicture()) {
        std::string own = EntryPicturePath(Program().entry.bild);
        if (CanOpenForReading(own.c_str()) && own != g_refused_picture) return own;
    }
    return Program().demo_picture_path;
}

void Paint(WindowHandle window) {
    const DrawContext context = BeginPainting(window);
    const Brush black = MakeSolidBrush(RgbColour(0, 0, 0));
    FillArea(context, ClientArea(window), black);
    DeleteBrush(black);
    // Loaded again at every painting: another window may own the picture now.
    HeldPictureMessages held;
    if (Program().graphics_on) {
        const std::string own = HasOwnPicture() ? EntryPicturePath(Program().entry.bild) : std::string();
        bool refused = !own.empty() && own == g_refused_picture;
        ShownPictureLoad load = ShownPictureLoad::kFileMissing;
        if (!own.empty() && !refused) load = LoadShownPicture(window, own.c_str());
        if (load == ShownPictureLoad::kFailed) {
            g_refused_picture = own;
            refused = true;
        } else if (load == ShownPictureLoad::kLoaded) {
            g_refused_picture.clear();
        }
        // An entry without a picture, or whose file was moved, deleted or
        // cannot be shown, shows the demonstration picture.
        const bool missing = !own.empty() && !refused && load == ShownPictureLoad::kFileMissing;
        if (own.empty() || missing || refused)
            load = LoadShownPicture(window, Program().demo_picture_path.c_str());
        if (load != ShownPictureLoad::kFileMissing) DrawPicture(window, context, true);
        if (missing) TellAtFoot(window, context, texts::kPictureMissing, own);
        if (refused) TellAtFoot(window, context, texts::kPictureNotShown, own);
    }
    EndPainting(window, context);
    std::vector<std::string> kept = held.Take();
    if (kept.empty()) return;
    if (g_untold.empty()) PostToWindow(window, WM_TELLPICTURE, 0, 0);
    g_untold.insert(g_untold.end(), kept.begin(), kept.end());
}

void TellWhatPaintingKept() {
    for (const std::string& text : std::exchange(g_untold, {})) ShowPictureMessage(text);
}

}  // namespace

intptr_t CTRLBILDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgPaint:
            Paint(window);
            return 0;
        case WM_TELLPICTURE:
            TellWhatPaintingKept();
            return 0;
        case kMsgLeftButtonDoubleClick:
            if (Program().graphics_on) ShowLargerPicture(ParentWindow(window), ShownPath());
            return 0;
        default:
            return DefaultWindowProcedure(window, message, first, second);
    }
}
