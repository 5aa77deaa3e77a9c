#include "pictures/picture.h"
#include "pictures/picture_display.h"
#include "pictures/shown_picture.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "stamps/entry_checks.h"
#include "ui/program_state.h"

namespace {

// The entry's own picture, or the demonstration picture for an entry without one.
const char* PictureOfEntry() {
    const char* name = Program().entry.bild;
    return name[0] == '\0' || name[0] == NoPictureMarker[0] ? Program().demo_picture_path.c_str() : name;
}

void Paint(WindowHandle window) {
    const DrawContext context = BeginPainting(window);
    const Brush black = MakeSolidBrush(RgbColour(0, 0, 0));
    FillArea(context, ClientArea(window), black);
    DeleteBrush(black);
    // Loaded again at every painting: another window may own the picture now.
    if (Program().graphics_on &&
        LoadShownPicture(window, PictureOfEntry()) != ShownPictureLoad::kFileMissing) {
        DrawPicture(window, context, true);
    }
    EndPainting(window, context);
}

}  // namespace

intptr_t CTRLBILDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message != kMsgPaint) return DefaultWindowProcedure(window, message, first, second);
    Paint(window);
    return 0;
}
