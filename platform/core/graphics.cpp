/*
 * Keeps drawing contexts, brushes, palettes and bitmaps in maps behind numeric handles and carries
 * out the program's drawing. A drawing call looks up its context and passes on to that context's
 * canvas: the host's canvas for a window, an ImageCanvas over a bitmap or a scratch image for a
 * memory context. Text for a printer context goes to its print target instead. DIB data is first
 * decoded into a dib::Image, then stored as a bitmap or copied to a canvas.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "common/codepages.h"
#include "platform/core/contexts.h"
#include "platform/core/window_system.h"
#include "platform/dib/dib_colours.h"
#include "platform/dib/dib_decode.h"

using namespace platform;

namespace {

constexpr Brush kWhiteStockBrush = 1;
constexpr Font kSystemFont = 1;
constexpr Font kOemFixedFont = 2;
// Counted handles start above the fixed ones, so a new brush does not get the stock brush's
// number. 0 is left free to mean failure or none.
constexpr uint32_t kFirstHandle = 16;

struct Objects {
    // One counter serves all four maps. If a context gets 16, the next brush gets 17, and a handle
    // used as the wrong kind of object is simply not found.
    uint32_t next = kFirstHandle;
    std::map<DrawContext, std::unique_ptr<ContextObject>> contexts;
    std::map<Brush, Colour> brushes;
    std::map<Palette, std::vector<Colour>> palettes;
    std::map<Bitmap, std::unique_ptr<dib::Image>> bitmaps;
};

// Built at the first call, so its use does not depend on the order in which static objects are
// initialised.
Objects& Graphics() {
    static Objects objects;
    return objects;
}

// Sets the top byte to full opacity and keeps the 24 colour bits: 0x123456 becomes 0xFF123456.
uint32_t Pixel(Colour colour) { return 0xFF000000u | (colour & 0xFFFFFF); }

// The map keeps ownership. The pointer holds until the bitmap is erased or the objects are reset;
// adding other bitmaps does not move the image.
dib::Image* FindBitmap(Bitmap bitmap) {
    const auto found = Graphics().bitmaps.find(bitmap);
    return found == Graphics().bitmaps.end() ? nullptr : found->second.get();
}

Bitmap AddBitmap(dib::Image image) {
    const Bitmap handle = Graphics().next++;
    Graphics().bitmaps[handle] = std::make_unique<dib::Image>(std::move(image));
    return handle;
}

// Decodes through the one DIB decoder; a table of palette indices refers
// to the palette selected into `context`.
bool DecodeDib(const ContextObject* context, std::span<const uint8_t> header, std::span<const uint8_t> bits,
               DibColours colours, dib::Image& image) {
    if (colours == DibColours::kRgb) return dib::DecodeDib(header, bits, image) == dib::DecodeResult::kOk;
    std::vector<uint32_t> palette;
    // Without a context or a known palette the list stays empty, and the decoder has to judge the
    // DIB with no colours. Entry n of the palette stays at position n, which is what the indices
    // refer to.
    if (context) {
        const auto found = Graphics().palettes.find(context->palette);
        if (found != Graphics().palettes.end()) {
            for (Colour entry : found->second) palette.push_back(Pixel(entry));
        }
    }
    return dib::DecodeDibWithPalette(header, bits, palette, image) == dib::DecodeResult::kOk;
}

Colour BackgroundOf(const WindowObject& window) {
    return window.kind == WindowKind::kDialog ? kDialogBackground : window.background;
}

// Needs an installed host. The clip is set twice: on the canvas, which draws, and in the context,
// where AreaVisible reads it.
DrawContext WindowContext(WindowObject& window, const Rect& clip) {
    auto context = std::make_unique<ContextObject>();
    context->kind = ContextKind::kWindow;
    context->window = window.handle;
    context->canvas = CurrentHost()->WindowCanvas(window);
    context->clip = clip;
    context->canvas->SetClip(clip);
    return AddContext(std::move(context));
}

}  // namespace

namespace platform {

DrawContext AddContext(std::unique_ptr<ContextObject> context) {
    const DrawContext handle = Graphics().next++;
    // Overwrites whatever font the caller set, so new contexts of each kind start with the system
    // font.
    context->font = kSystemFont;
    Graphics().contexts[handle] = std::move(context);
    return handle;
}

ContextObject* FindContext(DrawContext context) {
    const auto found = Graphics().contexts.find(context);
    return found == Graphics().contexts.end() ? nullptr : found->second.get();
}

// Destroys the old objects and starts the counter again at 16, so a handle kept from before may
// later name a different object.
void ResetGraphicsObjects() { Graphics() = Objects{}; }

}  // namespace platform

DrawContext BeginPainting(WindowHandle handle) {
    WindowObject* window = Find(handle);
    if (!window) return 0;
    // Copied before the invalid area is emptied below, since the context must stay clipped to what
    // needed painting.
    const Rect clip = window->invalid;
    const DrawContext context = WindowContext(*window, clip);
    // The background is filled before the program gets the context, so its own drawing lands on
    // top.
    if (window->erase) FindContext(context)->canvas->Fill(clip, BackgroundOf(*window));
    window->invalid = Rect{};
    window->erase = false;
    return context;
}

void EndPainting(WindowHandle, DrawContext context) { Graphics().contexts.erase(context); }

// Covers the whole client area and leaves the invalid area and the erase flag alone, so a pending
// paint still happens.
DrawContext WindowDrawContext(WindowHandle handle) {
    WindowObject* window = Find(handle);
    if (!window) return 0;
    return WindowContext(*window, Rect{0, 0, window->ClientWidth(), window->ClientHeight()});
}

void ReleaseDrawContext(WindowHandle, DrawContext context) { Graphics().contexts.erase(context); }

DrawContext MakeMemoryContext(DrawContext like) {
    auto context = std::make_unique<ContextObject>();
    context->kind = ContextKind::kMemory;
    // The scratch image gives the context something to draw on until a bitmap is selected. It must
    // be in place before the canvas that is built over it, and it stays at its address because
    // only the pointer to the context is moved.
    context->scratch = dib::Image{1, 1, {dib::kBlack}};
    context->canvas = std::make_unique<ImageCanvas>(context->scratch);
    context->clip = Rect{0, 0, 1, 1};
    if (const ContextObject* model = FindContext(like)) context->palette = model->palette;
    return AddContext(std::move(context));
}

void DeleteContext(DrawContext handle) {
    ContextObject* context = FindContext(handle);
    // Window contexts are not ended here but by EndPainting or ReleaseDrawContext.
    if (!context || context->kind == ContextKind::kWindow) return;
    if (context->kind == ContextKind::kPrinter && context->print.state == PrintState::kStarted) {
        // A document that was started but not finished is dropped before its context goes.
        context->print.target->Abandon();
    }
    Graphics().contexts.erase(handle);
}

bool AreaVisible(DrawContext handle, const Rect& area) {
    const ContextObject* context = FindContext(handle);
    return context && !Intersection(area, context->clip).Empty();
}

Brush MakeSolidBrush(Colour colour) {
    const Brush handle = Graphics().next++;
    Graphics().brushes[handle] = colour & 0xFFFFFF;
    return handle;
}

void DeleteBrush(Brush brush) { Graphics().brushes.erase(brush); }
Brush WhiteStockBrush() { return kWhiteStockBrush; }

Colour BrushColour(Brush brush) {
    if (brush == kWhiteStockBrush) return RgbColour(255, 255, 255);
    const auto found = Graphics().brushes.find(brush);
    // An unknown brush counts as black, so FillArea with a deleted brush still paints.
    return found == Graphics().brushes.end() ? 0 : found->second;
}

Font SystemFont() { return kSystemFont; }
Font OemFixedFont() { return kOemFixedFont; }

// Returns the former font, so that the caller can put it back; 0 means that nothing changed.
Font SelectFont(DrawContext handle, Font font) {
    ContextObject* context = FindContext(handle);
    if (!context || (font != kSystemFont && font != kOemFixedFont)) return 0;
    return std::exchange(context->font, font);
}

Colour SetTextColour(DrawContext handle, Colour colour) {
    ContextObject* context = FindContext(handle);
    // 0 is returned for an unknown context but is also the value of black, so the result alone
    // does not show a failure.
    return context ? std::exchange(context->text, colour & 0xFFFFFF) : 0;
}

Colour SetTextBackground(DrawContext handle, Colour colour) {
    ContextObject* context = FindContext(handle);
    return context ? std::exchange(context->background, colour & 0xFFFFFF) : 0;
}

BackgroundMode SetBackgroundMode(DrawContext handle, BackgroundMode mode) {
    ContextObject* context = FindContext(handle);
    return context ? std::exchange(context->mode, mode) : BackgroundMode::kOpaque;
}

void DrawTextAt(DrawContext handle, int x, int y, const char* text, int count) {
    ContextObject* context = FindContext(handle);
    if (!context || !text || count <= 0) return;
    // Stops at a null byte or after `count` bytes, whichever comes first: "abc" with a count of 10
    // draws three characters.
    const std::string_view bytes(text, strnlen(text, static_cast<size_t>(count)));
    if (context->kind == ContextKind::kPrinter) {
        // The print target takes CP1252 bytes as they are. Text outside a started document is
        // dropped.
        if (context->print.state == PrintState::kStarted) context->print.target->Line(x, y, bytes);
        return;
    }
    const bool oem = context->font == kOemFixedFont;
    const TextStyle style{oem ? FontKind::kOemFixed : FontKind::kSystem, context->text,
                          context->mode == BackgroundMode::kOpaque, context->background};
    // The selected font decides the code page: the same byte is read as CP437 under the OEM font
    // and as CP1252 under the system font.
    context->canvas->Text(x, y, oem ? codepage::Cp437ToUtf8(bytes) : codepage::Cp1252ToUtf8(bytes), style);
}

void FillArea(DrawContext handle, const Rect& area, Brush brush) {
    ContextObject* context = FindContext(handle);
    if (context && context->canvas) context->canvas->Fill(area, BrushColour(brush));
}

TextMetrics CurrentTextMetrics(DrawContext handle) {
    ContextObject* context = FindContext(handle);
    if (!context) return TextMetrics{};
    if (context->kind == ContextKind::kPrinter) return context->print.target->Metrics();
    // Both fonts share one fixed character cell, so the selected font makes no difference here.
    return TextMetrics{kCharCellHeight, 0, kCharCellWidth};
}

Palette MakePalette(std::span<const Colour> entries) {
    if (entries.empty() || entries.size() > 256) return 0;
    const Palette handle = Graphics().next++;
    Graphics().palettes[handle].assign(entries.begin(), entries.end());
    return handle;
}

void DeletePalette(Palette palette) { Graphics().palettes.erase(palette); }

Palette SelectPalette(DrawContext handle, Palette palette, bool background) {
    ContextObject* context = FindContext(handle);
    if (!context) return 0;
    // Remembered for RealizePalette, which stays silent for a palette selected in the background.
    context->background_palette = background;
    return std::exchange(context->palette, palette);
}

// A window that realises its palette in the foreground makes the system
// tell the main window, so that it can realise its own palette again.
// Realising changes no entries of a true-colour screen.
int RealizePalette(DrawContext handle) {
    const ContextObject* context = FindContext(handle);
    if (!context || context->kind != ContextKind::kWindow || context->palette == 0 ||
        context->background_palette) {
        return 0;
    }
    const WindowHandle realising = context->window;
    // The main window is not told of its own realising. If it answers the message by realising its
    // palette, that call stops here instead of sending the message again.
    if (WindowObject* main = Find(System().main_window); main && main->handle != realising) {
        Send(*main, kMsgPaletteChanged, realising, 0);
    }
    return 0;
}

// True colour: realising changed no system entries, so nothing is to update.
void UpdateColours(DrawContext) {}

Bitmap MakeBitmapFromDib(DrawContext handle, std::span<const uint8_t> header, std::span<const uint8_t> bits,
                         DibColours colours) {
    dib::Image image;
    if (!DecodeDib(FindContext(handle), header, bits, colours, image)) return 0;
    return AddBitmap(std::move(image));
}

bool PutDibRows(DrawContext handle, Bitmap bitmap, std::span<const uint8_t> header,
                std::span<const uint8_t> bits, DibColours colours) {
    dib::Image* target = FindBitmap(bitmap);
    dib::Image rows;
    if (!target || !DecodeDib(FindContext(handle), header, bits, colours, rows)) return false;
    // Rows count from the bottom of the bitmap, as a DIB counts them.
    ImageCanvas canvas(*target);
    // The rows end at the bitmap's lower edge: 20 rows in a bitmap 100 high are placed at y = 80.
    canvas.Image(0, target->height - rows.height, rows, Rect{0, 0, rows.width, rows.height});
    return true;
}

bool DrawDibRows(DrawContext handle, int x, int y, std::span<const uint8_t> header,
                 std::span<const uint8_t> bits, DibColours colours) {
    ContextObject* context = FindContext(handle);
    dib::Image image;
    if (!context || !context->canvas || !DecodeDib(context, header, bits, colours, image)) {
        return false;
    }
    context->canvas->Image(x, y, image, Rect{0, 0, image.width, image.height});
    return true;
}

Bitmap MakeCompatibleBitmap(DrawContext, int width, int height) {
    // Multiplied in 64 bits, because 70000 by 70000 is 4,900,000,000 and would overflow an int
    // before the limit was checked.
    if (width < 1 || height < 1 || int64_t{width} * height > dib::kMaxPixels) return 0;
    return AddBitmap(
        dib::Image{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, dib::kBlack)});
}

Bitmap MakeBitmap(const dib::Image& image) { return AddBitmap(image); }

void DeleteBitmap(Bitmap bitmap) {
    // A context's canvas may still draw into this image. To be rid of it, select another bitmap or
    // 0 first, then delete again.
    for (const auto& [handle, context] : Graphics().contexts) {
        if (context->bitmap == bitmap) return;  // still selected: kept, as the system does
    }
    Graphics().bitmaps.erase(bitmap);
}

Size BitmapSize(Bitmap bitmap) {
    const dib::Image* image = FindBitmap(bitmap);
    return image ? Size{image->width, image->height} : Size{};
}

// Handle 0 selects the scratch image again. The image is looked up before anything changes, so an
// unknown handle leaves the context as it was. The canvas is rebuilt over the new image and the
// clip takes its size.
Bitmap SelectBitmap(DrawContext handle, Bitmap bitmap) {
    ContextObject* context = FindContext(handle);
    if (!context || context->kind != ContextKind::kMemory) return 0;
    dib::Image* image = bitmap ? FindBitmap(bitmap) : &context->scratch;
    if (!image) return 0;
    context->canvas = std::make_unique<ImageCanvas>(*image);
    context->clip = Rect{0, 0, image->width, image->height};
    return std::exchange(context->bitmap, bitmap);
}

bool CopyArea(DrawContext target, int x, int y, int width, int height, DrawContext source, int source_x,
              int source_y) {
    ContextObject* to = FindContext(target);
    const ContextObject* from = FindContext(source);
    if (!to || !to->canvas || !from || !from->canvas || !from->canvas->Pixels()) return false;
    // The source is given by its edges, not its size: 5 by 4 pixels from (10, 20) become the
    // rectangle 10, 20, 15, 24.
    to->canvas->Image(x, y, *from->canvas->Pixels(),
                      Rect{source_x, source_y, source_x + width, source_y + height});
    return true;
}
