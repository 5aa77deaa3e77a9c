/*
 * Guards commands that change the collection; false also means that none is open, so callers check
 * that separately.
 */
#include "ui/refusals.h"

#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

bool RefuseChangeIfReadOnly(WindowHandle owner) {
    const StampCollection& collection = Program().collection;
    if (!collection.IsOpen() || !collection.ReadOnly()) return false;
    ShowErrorBox(owner, texts::kRefuseReadOnly, texts::kCaptionNotice);
    return true;
}
