/*
 * Paints two fixed tables of codes, one for each window procedure. Both procedures pass their
 * table to one shared handler, which paints on request and leaves other messages to the default
 * procedure, so the table is the only difference between the two windows. They share
 * ReferenceColour as well.
 */
#include "records/reference_windows.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/graphics.h"
#include "platform/windows.h"

// Read at each painting and not kept per window, so a window already shown takes a changed value
// when it next paints.
Colour ReferenceColour = RgbColour(255, 255, 0);

namespace {

// A line at client pixels x, y, drawn with at most `characters` of its
// text. The texts are in the OEM character set (CP437) of the fixed font.
struct ReferenceLine {
    int x;
    int y;
    int characters;
    std::string_view text;
};

// \x84 and \x81 are ä and ü in CP437. The literal is split after \x81 because the following c is a
// hex digit and would otherwise join the escape.
constexpr ReferenceLine kErhaltungLines[] = {
    {30, 20, 40, "** (postfrisch)                    =   0"},
    {30, 40, 40, "*  (Originalgummi mit Falz)        =   1"},
    {30, 60, 40, "(*) (ohne Gummi                    =   2"},
    {30, 80, 40, "o  (rundgestempelt)                =   3"},
    {30, 100, 40, "Brief (vollst\x84ndiger Brief)        =   4"},
    {30, 120, 40,
     "Brfst\x81"
     "ck (Briefst\x81"
     "ck Vollstempel)  =   5"},
    {30, 140, 40, "FDC (Ersttagsbrief)                =   6"},
    {30, 160, 40, "ETB (Ersttagsblatt)                =   7"},
    {30, 180, 40, "GA  (Ganzsache)                    =   8"},
};

// The last line allows 50 characters for a text of 49, so PaintLines draws 49.
constexpr ReferenceLine kKennzeichenLines[] = {
    {60, 25, 24, "Gesucht - Ankauf  =    A"},
    {60, 45, 24, "Gesucht - Tausch  =    G"},
    {60, 65, 24, "Angebot - Verkauf =    V"},
    {60, 85, 24, "Angebot - Tausch  =    T"},
    {1, 120, 51, "___________________________________________________"},
    {2, 140, 51, "Kennzeichen dienen der automatischen Erstellung von"},
    {2, 157, 50, "Filterdateien und dem Vergleich mit Fremddateien."},
};

void PaintLines(WindowHandle window, std::span<const ReferenceLine> lines) {
    const DrawContext context = BeginPainting(window);
    const Rect client = ClientArea(window);
    const Brush brush = MakeSolidBrush(ReferenceColour);
    FillArea(context, client, brush);
    DeleteBrush(brush);
    const Font previous = SelectFont(context, OemFixedFont());
    SetTextColour(context, RgbColour(0, 0, 0));
    SetTextBackground(context, ReferenceColour);
    SetBackgroundMode(context, BackgroundMode::kOpaque);
    for (const ReferenceLine& line : lines) {
        // A count beyond the text (the last line's terminator) draws nothing more.
        const int count = std::min<int>(line.characters, static_cast<int>(line.text.size()));
        DrawTextAt(context, line.x, line.y, line.text.data(), count);
    }
    // The context gets its earlier font back before painting ends, so that the fixed font is no
    // longer selected in it.
    SelectFont(context, previous);
    EndPainting(window, context);
}

intptr_t ReferenceWindow(WindowHandle window, MessageId message, uintptr_t first, intptr_t second,
                         std::span<const ReferenceLine> lines) {
    switch (message) {
        case kMsgCreate:
            return 0;
        case kMsgPaint:
            PaintLines(window, lines);
            return 0;
        default:
            return DefaultWindowProcedure(window, message, first, second);
    }
}

}  // namespace

// Despite its name, this one shows the Erhaltung codes, not Kennung.
intptr_t KENNUNGWNDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    return ReferenceWindow(window, message, first, second, kErhaltungLines);
}

intptr_t KENNZEICHENWNDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    return ReferenceWindow(window, message, first, second, kKennzeichenLines);
}
