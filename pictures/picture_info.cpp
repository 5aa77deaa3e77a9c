#include "pictures/picture_display.h"
#include "pictures/picture_state.h"
#include "platform/windows.h"
#include "ui/message_boxes.h"
#include "ui/texts.h"

void ShowPictureInfo() {
    ShowInformationBox(MainWindow(),
                       FormatText(texts::kPictureInfo, PictureState.drawn_name.c_str(),
                                  PictureState.drawn_width, PictureState.drawn_height),
                       texts::kCaptionInformationPicture);
}
