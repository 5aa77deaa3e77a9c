/*
 * Binds three window class names to their procedures and registers them.
 */
#include "records/record_window_classes.h"

#include "pictures/picture_display.h"
#include "platform/windows.h"
#include "records/reference_windows.h"

bool RegisterRecordWindowClasses() {
    const WindowClass classes[] = {
        {"Bild", CTRLBILDPROC},
        {"kennung", KENNUNGWNDPROC},
        {"kennzeichen", KENNZEICHENWNDPROC},
    };
    // The call stands before &&, so one failure does not stop the others.
    bool registered = true;
    for (const WindowClass& window_class : classes)
        registered = RegisterWindowClass(window_class) && registered;
    return registered;
}
