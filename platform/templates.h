// Tables the application describes its dialogs, window classes and menu
// with. Dialog positions and sizes are in dialog units: one unit is two
// pixels across and down (the system font of a VGA screen, 8 x 16).
#pragma once

#include <cstdint>
#include <span>

#include "platform/types.h"

constexpr int kPixelsPerDialogUnit = 2;
constexpr int DialogUnitsToPixels(int units) { return units * kPixelsPerDialogUnit; }

// The character cell of the dialog and system font in pixels.
constexpr int kCharCellWidth = 8;
constexpr int kCharCellHeight = 16;

// An edit field without horizontal scrolling takes as many characters as fit
// into its width inside the border and margins (2 pixels each side).
constexpr int EditCapacity(int widthPixels) {
    const int inner = widthPixels - 4;
    return inner > 0 ? inner / kCharCellWidth : 0;
}

enum class ControlKind : uint8_t {
    kLabel,  // static text
    kEdit,   // one-line edit field with border and tab stop
    kPushButton,
    kDefaultButton,  // push button that Enter presses
    kAutoCheckBox,   // check box that toggles itself when clicked
    kBlackFrame,     // black rectangle outline
    kBlackLine,      // filled black rectangle (a line when one unit high)
    kListBox,
    kWindow,  // child window of a registered class (class_name)
};

// Style bits of a control template.
constexpr uint32_t kStyleCentred = 0x0001;    // label: text centred
constexpr uint32_t kStyleNotify = 0x0002;     // list box: reports selection and double clicks
constexpr uint32_t kStyleTabStops = 0x0004;   // list box: expands tabs at its tab stops
constexpr uint32_t kStyleSorted = 0x0008;     // list box: keeps its lines sorted
constexpr uint32_t kStyleScrollBar = 0x0010;  // list box: vertical scroll bar
// list box: its dialog hears the moving keys first (kMsgListKey)
constexpr uint32_t kStyleWantKeys = 0x0080;
constexpr uint32_t kStyleDisabled = 0x0020;  // starts disabled
// edit: scrolls sideways and keeps up to kScrollingEditCapacity characters,
// a path as long as the system allows one
constexpr uint32_t kStyleAutoScroll = 0x0040;
constexpr int kScrollingEditCapacity = 4095;

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;         // CP1252; null for none
    int x, y, width, height;  // dialog units
    uint32_t style = 0;
    const char* class_name = nullptr;  // kWindow only
    int max_characters = 0;  // edit: fewer than fit, where the stored field is shorter; 0: all that fit
};

// Dialog style bits.
constexpr uint32_t kDialogSystemMenu = 0x0001;  // has a system menu (close box)

struct DialogTemplate {
    const char* name;         // resource name, e.g. "EINGEBEN"
    const char* caption;      // CP1252
    int x, y, width, height;  // dialog units; position relative to the owner's client area
    uint32_t style;
    std::span<const ControlTemplate> controls;  // in tab order
};

// A menu: popups with items; a popup may hold a nested popup.
struct MenuItem {
    const char* text;  // "&" marks the underlined letter ("&&" is an "&"); null for a separator
    int command;       // 0 for a separator or a nested popup
    std::span<const MenuItem> popup = {};
    char shortcut = 0;     // Ctrl and this upper-case letter choose the item; 0 for none
    int function_key = 0;  // this function key (3 for F3) chooses the item; 0 for none
};

enum class CursorShape : uint8_t { kArrow, kWait, kHelp };

// Every class redraws its whole window when the window changes size.
struct WindowClass {
    const char* name;
    WindowProcedure procedure;
    CursorShape cursor = CursorShape::kArrow;
    Colour background = RgbColour(255, 255, 255);
    std::span<const MenuItem> menu = {};  // top-level windows only
};

// Window style bits for CreateAppWindow.
constexpr uint32_t kWindowChild = 0x0001;
constexpr uint32_t kWindowVisible = 0x0002;
constexpr uint32_t kWindowDisabled = 0x0004;
constexpr uint32_t kWindowCaptionBar = 0x0008;
constexpr uint32_t kWindowMain = 0x0010;  // overlapped main window with frame and system menu
// A window of its own that stays above its owner (`parent`), placed in
// screen pixels; it takes neither the keyboard nor the mouse, whose clicks
// reach what lies below it.
constexpr uint32_t kWindowOwned = 0x0020;

// The caption bar of a child window takes this many pixels off its client area.
constexpr int kCaptionBarHeight = 20;

// Position or size that the platform chooses (the whole screen for a main window).
constexpr int kDefaultPosition = INT32_MIN;

struct WindowSpec {
    const char* class_name;
    const char* caption;  // CP1252
    uint32_t style;
    int x = kDefaultPosition, y = kDefaultPosition;
    int width = kDefaultPosition, height = kDefaultPosition;
    WindowHandle parent = 0;
    int id = 0;  // child id
};
