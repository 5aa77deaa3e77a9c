/*
 * Turns the main window's place into one line of profile text and back. The text holds left, top,
 * width, height and a 0 or 1 for maximised; reading it turns the sizes back into edges and takes
 * the result only when the whole text parses and the rectangle lies wholly on the screen. Both
 * directions share the section, the entry and the field order, so they must change together.
 */
#include "shell/window_placement.h"

#include <cstdio>
#include <string>

#include "common/format_text.h"
#include "platform/profile.h"
#include "ui/profile_failure.h"

namespace {

constexpr char kSection[] = "Velmaro";
constexpr char kEntry[] = "Fenster";
// A window smaller than this would show next to nothing of the title picture.
constexpr int kSmallestWidth = 320;
constexpr int kSmallestHeight = 240;

bool FitsOn(const Rect& place, const Rect& screen) {
    return place.Width() >= kSmallestWidth && place.Height() >= kSmallestHeight &&
           place.left >= screen.left && place.top >= screen.top && place.right <= screen.right &&
           place.bottom <= screen.bottom;
}

}  // namespace

WindowPlacement StartingPlacement() {
    const Rect screen = ScreenArea();
    // On a 1920 by 1080 screen at 0,0 the restore place is 1440 by 810 at 240,135.
    const int width = screen.Width() * 3 / 4, height = screen.Height() * 3 / 4;
    const int left = screen.left + (screen.Width() - width) / 2,
              top = screen.top + (screen.Height() - height) / 2;
    const WindowPlacement fallback{Rect{left, top, left + width, top + height}, true};
    const std::string kept = ProfileString(kSection, kEntry, "");
    Rect place;
    int maximised = 0;
    char rest = 0;
    // The closing %c catches text behind the fifth number: the count is then 6, while an empty or
    // short text gives fewer than 5.
    if (std::sscanf(kept.c_str(), "%d,%d,%d,%d,%d%c", &place.left, &place.top, &place.right, &place.bottom,
                    &maximised, &rest) != 5)
        return fallback;
    place.right += place.left;
    place.bottom += place.top;
    if (!FitsOn(place, screen) || (maximised != 0 && maximised != 1)) return fallback;
    return WindowPlacement{place, maximised == 1};
}

void RememberPlacement(WindowHandle main_window) {
    const WindowPlacement placement = PlacementOf(main_window);
    const Rect& place = placement.normal;
    const std::string value = FormatText("%d,%d,%d,%d,%d", place.left, place.top, place.Width(),
                                         place.Height(), placement.maximised ? 1 : 0);
    if (!WriteProfileString(kSection, kEntry, value.c_str())) TellProfileNotWritten(main_window);
}
