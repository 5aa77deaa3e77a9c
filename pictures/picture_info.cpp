/*
 * Reports the facts stored by loading beside the name and size DrawPicture recorded. FreePicture
 * resets the former but not the latter, so the two can stem from different moments.
 */
#include "pictures/picture_display.h"
#include "pictures/picture_state.h"
#include "platform/windows.h"
#include "stamps/amount_texts.h"
#include "ui/message_boxes.h"
#include "ui/texts.h"

void ShowPictureInfo() {
    const PictureFacts& facts = PictureState.facts;
    ShowInformationBox(
        MainWindow(),
        FormatText(texts::kPictureInfo, PictureState.drawn_name.c_str(), facts.format.c_str(), facts.width,
                   facts.height, facts.depth, GroupedCount(facts.file_bytes).c_str(),
                   PictureState.drawn_width, PictureState.drawn_height),
        texts::kCaptionInformationPicture);
}
