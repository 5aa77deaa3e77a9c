/*
 * Shows the name and size that DrawPicture recorded in PictureState. Before the first drawing the
 * name pointer is null, so an empty string stands in for it and both numbers are 0.
 */
#include <cstdio>

#include "pictures/picture_display.h"
#include "pictures/picture_state.h"
#include "platform/windows.h"
#include "shell/message_boxes.h"
#include "shell/texts.h"

void ShowPictureInfo() {
    // Room for the longest name ShownPicture holds and both numbers.
    char text[kShownPictureSize + 64];
    const char* name = PictureState.drawn_name ? PictureState.drawn_name : "";
    std::snprintf(text, sizeof text, texts::kPictureInfo, name, PictureState.drawn_width,
                  PictureState.drawn_height);
    ShowInformationBox(MainWindow(), text, texts::kCaptionInformationPicture);
}
