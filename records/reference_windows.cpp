/*
 * Paints two fixed tables of codes, one for each window class. Both window procedures pass their
 * lines to ReferenceWindow, which answers a paint message through PaintLines and hands messages
 * other than creation and painting to the default procedure. The Erhaltung lines are built once,
 * at the first message their window gets, and kept from then on; the Kennzeichen lines are
 * constants.
 */
#include "records/reference_windows.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/codepages.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "stamps/entry_checks.h"
#include "ui/texts.h"

// Yellow until a dialog sets another colour; PaintLines reads it anew at each paint.
Colour ReferenceColour = RgbColour(255, 255, 0);

namespace {

// A line at client pixels x, y, drawn with at most `characters` of its
// text. The texts are in the OEM character set (CP437) of the fixed font.
struct ReferenceLine {
    int x;
    int y;
    int characters;
    // Only a view, so the characters must outlive the line: they are literals or strings in the
    // static vector of ErhaltungTexts.
    std::string_view text;
};

// One line per condition code: its symbol as the table shows it, what it
// means, and the code, which stands in the same column on every line.
constexpr int kErhaltungCharacters = 40;
// The "=" stands at index 35, three blanks follow and the code is at index 39, which makes up the
// 40 characters of kErhaltungCharacters.
constexpr int kErhaltungCodeColumn = 35;

const std::vector<std::string>& ErhaltungTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> lines;
        for (char code = '0'; code <= '8'; ++code) {
            std::string line = ErhaltungDisplayText(code);
            // A one-character symbol is padded to two, so that with the blank after it the meaning
            // starts at index 3.
            if (line.size() < 2) line.resize(2, ' ');
            line += ' ';
            line += texts::kConditionMeanings[code - '0'];
            // This also cuts a meaning that runs past index 34, so the "=" keeps its column.
            line.resize(kErhaltungCodeColumn, ' ');
            line += "=   ";
            line += code;
            lines.push_back(codepage::Cp1252ToCp437(line));
        }
        return lines;
    }();
    return texts;
}

const std::vector<ReferenceLine>& ErhaltungLines() {
    static const std::vector<ReferenceLine> lines = [] {
        std::vector<ReferenceLine> made;
        // Code '0' stands at y 20, code '8' at 20 + 8 * 20 = 180.
        int y = 20;
        for (const std::string& text : ErhaltungTexts()) {
            made.push_back({30, y, kErhaltungCharacters, text});
            y += 20;
        }
        return made;
    }();
    return lines;
}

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
    // The text background matches the fill, so the opaque mode leaves no boxes of another colour
    // behind the characters.
    SetTextBackground(context, ReferenceColour);
    SetBackgroundMode(context, BackgroundMode::kOpaque);
    for (const ReferenceLine& line : lines) {
        // A count beyond the text (the last line's terminator) draws nothing more.
        const int count = std::min<int>(line.characters, static_cast<int>(line.text.size()));
        // The last Kennzeichen line asks for 50 characters but has 49, so 49 are drawn.
        DrawTextAt(context, line.x, line.y, line.text.data(), count);
    }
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

intptr_t KENNUNGWNDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    return ReferenceWindow(window, message, first, second, ErhaltungLines());
}

intptr_t KENNZEICHENWNDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    return ReferenceWindow(window, message, first, second, kKennzeichenLines);
}
