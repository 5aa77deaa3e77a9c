// The coloured look of the record and owner data dialogs: a background of
// one solid colour and labels whose background is the edit brush.
#pragma once

#include <optional>

#include "platform/messages.h"
#include "platform/types.h"

// Fills the dialog's whole client area with `colour`; the brush lives for
// this painting only.
void PaintDialogBackground(WindowHandle dialog, Colour colour);

// The answer to a label's colour message: `text` (black unless the
// background is dark) on `background`, the label filled with the edit brush.
intptr_t LabelColours(uintptr_t draw_context, Colour background, Colour text = RgbColour(0, 0, 0));

// A one-colour dialog's answer to its painting and its labels' colour
// messages; nothing for any other message.
std::optional<intptr_t> AnswerColouring(WindowHandle dialog, MessageId message, uintptr_t first,
                                        Colour colour);
