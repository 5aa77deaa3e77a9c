/*
 * Sets the program's shown picture and loads it, telling a file that cannot be opened from one
 * that fails to load.
 */
#include "pictures/shown_picture.h"

#include "pictures/picture.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "ui/program_state.h"

void SetShownPicture(const char* name) { Program().shown_picture = name; }

ShownPictureLoad LoadShownPicture(WindowHandle window, const char* name) {
    const Rect client = ClientArea(window);
    return LoadShownPicture(name, PictureRoom{client.Width(), client.Height()});
}

ShownPictureLoad LoadShownPicture(const char* name, PictureRoom room) {
    SetShownPicture(name);
    // Returns before LoadPictureFor, so the picture loaded earlier and PalettePresent stay as they
    // were.
    if (!CanOpenForReading(Program().shown_picture.c_str())) return ShownPictureLoad::kFileMissing;
    const CursorShape previous = SetCursorShape(CursorShape::kWait);
    const uint16_t loaded = LoadPictureFor(room);
    SetCursorShape(previous);
    return loaded ? ShownPictureLoad::kLoaded : ShownPictureLoad::kFailed;
}
