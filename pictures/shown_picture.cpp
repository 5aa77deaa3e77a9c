#include "pictures/shown_picture.h"

#include "pictures/picture.h"
#include "platform/files.h"
#include "platform/windows.h"

void SetShownPicture(const char* name) { ShownPicture = name; }

ShownPictureLoad LoadShownPicture(WindowHandle window, const char* name) {
    SetShownPicture(name);
    if (!CanOpenForReading(ShownPicture.c_str())) return ShownPictureLoad::kFileMissing;
    const CursorShape previous = SetCursorShape(CursorShape::kWait);
    const uint16_t loaded = LoadPicture(window);
    SetCursorShape(previous);
    return loaded ? ShownPictureLoad::kLoaded : ShownPictureLoad::kFailed;
}
