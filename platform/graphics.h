// Graphics services: brushes, fonts, text, rectangles, palettes, bitmaps
// made from device-independent bitmaps (DIBs), memory contexts and
// bit-block transfer. Coordinates are pixels of the context's surface.
//
// The screen is true colour: realising a palette changes no system entries
// and answers 0; palettes still map the indices of DIBs whose colour table
// holds palette indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/dib/dib_image.h"
#include "platform/types.h"

// --- contexts ------------------------------------------------------------

// Paints the window's invalid area; erases it first when asked for.
DrawContext BeginPainting(WindowHandle window);
void EndPainting(WindowHandle window, DrawContext context);
// A context for the window's client area outside painting.
DrawContext WindowDrawContext(WindowHandle window);
void ReleaseDrawContext(WindowHandle window, DrawContext context);
// A context over a bitmap (SelectBitmap) with the same properties as `like`.
DrawContext MakeMemoryContext(DrawContext like);
// Deletes a memory or printer context.
void DeleteContext(DrawContext context);
// True when part of the area lies in what the context may paint.
bool AreaVisible(DrawContext context, const Rect& area);

// --- brushes, fonts, text ------------------------------------------------

Brush MakeSolidBrush(Colour colour);
// Stock brushes are never deleted; deleting one does nothing.
void DeleteBrush(Brush brush);
Brush WhiteStockBrush();
Colour BrushColour(Brush brush);

// The system font (proportional, CP1252) is selected at first.
Font SystemFont();
// Fixed pitch, 8 x 16 cells; its texts are CP437 (OEM) bytes.
Font OemFixedFont();
// Returns the font selected before.
Font SelectFont(DrawContext context, Font font);

enum class BackgroundMode : uint8_t { kOpaque, kTransparent };
// Each returns the value set before. Defaults: black text, white opaque background.
Colour SetTextColour(DrawContext context, Colour colour);
Colour SetTextBackground(DrawContext context, Colour colour);
BackgroundMode SetBackgroundMode(DrawContext context, BackgroundMode mode);

// Draws `count` bytes of `text` with the top left corner at x, y.
void DrawTextAt(DrawContext context, int x, int y, const char* text, int count);
void FillArea(DrawContext context, const Rect& area, Brush brush);

struct TextMetrics {
    int height = 0;
    int external_leading = 0;
    int average_width = 0;
};
TextMetrics CurrentTextMetrics(DrawContext context);

// --- palettes ------------------------------------------------------------

Palette MakePalette(std::span<const Colour> entries);  // 1 to 256 entries, else 0
void DeletePalette(Palette palette);
// Returns the palette selected before (0 for the default).
Palette SelectPalette(DrawContext context, Palette palette, bool background);
// How many system palette entries changed: always 0 on a true-colour screen.
// A foreground palette realised in another window's context sends
// kMsgPaletteChanged to the main window.
int RealizePalette(DrawContext context);
// Updates the colours of the context's window in place.
void UpdateColours(DrawContext context);

// --- bitmaps and DIBs ----------------------------------------------------

// How the colour table of a DIB is to be read.
enum class DibColours : uint8_t { kRgb, kPaletteIndices };

// A DIB in two parts: `header` is the 40-byte information header followed by
// its colour table (4-byte RGB entries, or 16-bit indices into the palette
// selected into `context`); `bits` the rows.
Bitmap MakeBitmapFromDib(DrawContext context, std::span<const uint8_t> header, std::span<const uint8_t> bits,
                         DibColours colours);
// Replaces the rows of `bitmap` from its bottom with the DIB's rows (its
// header height tells how many). False when the DIB cannot be decoded.
bool PutDibRows(DrawContext context, Bitmap bitmap, std::span<const uint8_t> header,
                std::span<const uint8_t> bits, DibColours colours);
// Draws the DIB with its top left corner at x, y. False when it cannot be decoded.
bool DrawDibRows(DrawContext context, int x, int y, std::span<const uint8_t> header,
                 std::span<const uint8_t> bits, DibColours colours);
// A bitmap of the given size, black; 0 when too large.
Bitmap MakeCompatibleBitmap(DrawContext context, int width, int height);
Bitmap MakeBitmap(const dib::Image& image);
void DeleteBitmap(Bitmap bitmap);
struct Size {
    int width = 0;
    int height = 0;
};
Size BitmapSize(Bitmap bitmap);
// Selects a bitmap into a memory context; returns the one selected before.
Bitmap SelectBitmap(DrawContext memory_context, Bitmap bitmap);
// Copies width x height pixels from source (x, y) to target (x, y).
bool CopyArea(DrawContext target, int x, int y, int width, int height, DrawContext source, int source_x,
              int source_y);
