// Draw contexts and the graphics objects they use.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/canvas.h"
#include "platform/core/host.h"
#include "platform/graphics.h"

namespace platform {

enum class PrintState : uint8_t { kIdle, kStarted, kFinished, kAbandoned };

struct PrintJob {
    std::unique_ptr<PrintTarget> target;
    AbortProcedure abort = nullptr;
    PrintState state = PrintState::kIdle;
};

enum class ContextKind : uint8_t { kWindow, kMemory, kPrinter };

struct ContextObject {
    ContextKind kind = ContextKind::kMemory;
    WindowHandle window = 0;
    std::unique_ptr<Canvas> canvas;  // none for a printer
    dib::Image scratch;              // a memory context's surface before SelectBitmap
    Rect clip;
    Font font = 0;
    Colour text = 0;
    Colour background = RgbColour(255, 255, 255);
    BackgroundMode mode = BackgroundMode::kOpaque;
    Palette palette = 0;
    bool background_palette = false;  // selected as a background palette
    Bitmap bitmap = 0;
    PrintJob print;
};

// A new context; returns its handle.
DrawContext AddContext(std::unique_ptr<ContextObject> context);
ContextObject* FindContext(DrawContext context);
// Forgets every context, brush, palette and bitmap.
void ResetGraphicsObjects();

}  // namespace platform
