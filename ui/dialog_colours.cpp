/*
 * Gives a dialog procedure its colours: AnswerColouring passes a paint message to the background
 * painter and a label's colour message to LabelColours, and leaves the rest to the caller.
 */
#include "ui/dialog_colours.h"

#include "platform/graphics.h"
#include "platform/windows.h"
#include "ui/program_state.h"

void PaintDialogBackground(WindowHandle dialog, Colour colour) {
    const DrawContext context = BeginPainting(dialog);
    const Brush brush = MakeSolidBrush(colour);
    FillArea(context, ClientArea(dialog), brush);
    DeleteBrush(brush);
    EndPainting(dialog, context);
}

intptr_t LabelColours(uintptr_t draw_context, Colour background, Colour text) {
    const auto context = static_cast<DrawContext>(draw_context);
    SetTextBackground(context, background);
    SetTextColour(context, text);
    // The brush stays owned by the EditBrushScope around the dialog, so it must not be deleted
    // here.
    return static_cast<intptr_t>(Program().edit_brush);
}

std::optional<intptr_t> AnswerColouring(WindowHandle dialog, MessageId message, uintptr_t first,
                                        Colour colour) {
    if (message == kMsgPaint) {
        PaintDialogBackground(dialog, colour);
        // An engaged result marks the message as answered, unlike nullopt below.
        return 1;
    }
    if (message == kMsgControlColour) return LabelColours(first, colour);
    return std::nullopt;
}
