// Basic types of the window and graphics services: handles, geometry,
// colours and the procedures the application hands to the platform.
//
// Every handle is a small number, 0 for none; a handle is never reused for
// another object during a run, so a stale handle finds nothing.
// Every text that crosses the platform API is CP1252 bytes.
#pragma once

#include <cstdint>

using WindowHandle = uint32_t;
using DrawContext = uint32_t;
using Brush = uint32_t;
using Font = uint32_t;
using Palette = uint32_t;
using Bitmap = uint32_t;

// 0xRRGGBB.
using Colour = uint32_t;
constexpr Colour RgbColour(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<Colour>(red) << 16 | static_cast<Colour>(green) << 8 | blue;
}

struct CalendarDate {
    int day = 1;
    int month = 1;
    int year = 1970;
};

struct Point {
    int x = 0;
    int y = 0;
};

// Left and top inside, right and bottom outside, as the system counts.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

Rect Intersection(const Rect& a, const Rect& b);
Rect BoundingUnion(const Rect& a, const Rect& b);  // an empty side is ignored

// A message to a window or dialog procedure; the numbers are in messages.h.
using MessageId = uint32_t;

// Window procedure: answers a message; unhandled messages go on to
// DefaultWindowProcedure.
using WindowProcedure = intptr_t (*)(WindowHandle window, MessageId message, uintptr_t first,
                                     intptr_t second);
// Dialog procedure: returns non-zero when it handled the message (for a
// colour request: the brush); zero lets the dialog do its default.
using DialogProcedure = intptr_t (*)(WindowHandle dialog, MessageId message, uintptr_t first,
                                     intptr_t second);
// Called by the printing service while it works; returns non-zero to go on.
using AbortProcedure = int (*)(DrawContext printer, int code);
