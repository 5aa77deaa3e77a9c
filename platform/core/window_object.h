// The window system's own record of every window, dialog and control. Both
// backends share it: the scripted backend keeps nothing else, the Qt backend
// mirrors it into widgets.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/templates.h"
#include "platform/types.h"

namespace platform {

enum class WindowKind : uint8_t { kTopLevel, kChild, kDialog, kControl };

// An item of a window's menu as the program changed it.
struct MenuItemState {
    bool checked = false;
    std::optional<std::string> text;  // CP1252; empty: hidden
};

struct WindowObject {
    WindowHandle handle = 0;
    WindowKind kind = WindowKind::kTopLevel;
    // Windows of a class (top-level, child, kWindow controls).
    std::string class_name;
    WindowProcedure procedure = nullptr;
    CursorShape cursor = CursorShape::kArrow;
    Colour background = RgbColour(255, 255, 255);
    std::span<const MenuItem> menu;
    std::map<int, MenuItemState> menu_states;  // by command
    // Dialogs.
    const DialogTemplate* dialog_template = nullptr;
    DialogProcedure dialog_procedure = nullptr;
    bool modal = false;
    bool ended = false;
    int result = 0;
    // Controls.
    ControlKind control = ControlKind::kLabel;
    uint32_t style = 0;
    int id = 0;
    // Parent window of a child or control; owner of a dialog or of a
    // top-level window of the style kWindowOwned (0 for the main window).
    WindowHandle parent = 0;
    std::vector<WindowHandle> children;  // creation order = tab order

    // Outer rectangle: screen pixels for top-level windows and dialogs, parent
    // client pixels for children and controls. The client area lies below a
    // caption bar of caption_height pixels.
    Rect area;
    int caption_height = 0;
    std::string text;  // caption or control text, CP1252
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int capacity = 0;         // edit fields: characters that fit
    bool incomplete = false;  // edit fields: typed characters CP1252 cannot hold became '?'
    std::vector<std::string> lines;
    int selection = -1;
    int tab_distance = 0;  // dialog units, 0 = default
    bool redraw = true;

    // Top-level windows: the place a restore brings them to, and whether
    // they are maximised.
    Rect normal_area;
    bool maximised = false;

    Rect invalid;  // client pixels still to paint
    bool erase = false;

    int ClientWidth() const { return area.Width(); }
    int ClientHeight() const { return area.Height() - caption_height; }
    bool IsEdit() const { return kind == WindowKind::kControl && control == ControlKind::kEdit; }
    // An edit field takes by typing what fits, or as much as the text the
    // program put there, which may be longer.
    size_t TypingRoom() const { return std::max(static_cast<size_t>(std::max(capacity, 0)), text.size()); }
    bool IsList() const { return kind == WindowKind::kControl && control == ControlKind::kListBox; }
    bool IsButton() const {
        return kind == WindowKind::kControl &&
               (control == ControlKind::kPushButton || control == ControlKind::kDefaultButton ||
                control == ControlKind::kAutoCheckBox);
    }
};

}  // namespace platform
