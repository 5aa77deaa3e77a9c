/*
 * Keeps the record of all windows and carries messages to the program's procedures, leaving
 * screen, painting and input loops to the installed host. The windows sit in one map under handles
 * that rise with creation, so walking the map goes from oldest to newest; finding the top dialog
 * and repainting uncovered windows rely on that. A message can run program code that destroys
 * windows, so functions keep the handle across a send and look the pointer up again. Invalidating
 * merely gathers an area for each window, and the host paints later or when told to. InstallHost
 * must come before anything that reaches the host.
 */
#include "platform/core/window_system.h"

#include "common/codepages.h"
#include "platform/core/contexts.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Not owned: InstallHost stores the pointer alone, so the host must outlive its use here.
Host* g_host = nullptr;

// Makes class names independent of case; registering and looking up both go through it. A null
// name becomes an empty one.
std::string UpperName(const char* name) {
    std::string upper = name ? name : "";
    // toupper is defined only for unsigned char values and EOF, so a negative char, such as an
    // accented CP1252 letter where char is signed, has to be converted first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Screen position of the top left client pixel. Areas of children and controls count from their
// parent's client area, so the origins are added up the chain until a top-level window or dialog,
// whose area is in screen pixels already. A control at (10, 20) in a dialog at (100, 50) without
// caption bar gives (110, 70).
Point ClientOrigin(const WindowObject& window) {
    Point origin{window.area.left, window.area.top + window.caption_height};
    if (window.kind == WindowKind::kChild || window.kind == WindowKind::kControl) {
        if (const WindowObject* parent = Find(window.parent)) {
            const Point base = ClientOrigin(*parent);
            origin.x += base.x;
            origin.y += base.y;
        }
    }
    return origin;
}

// Gives the window its handle and moves it into the map, which owns it from then on. The reference
// stays good until the entry is erased, since the object itself does not move. Dialogs and owned
// windows are not listed in the owner's children; only their parent field ties them to it.
WindowObject& Adopt(std::unique_ptr<WindowObject> window) {
    WindowSystem& system = System();
    window->handle = system.next_handle++;
    WindowObject& adopted = *window;
    system.windows[adopted.handle] = std::move(window);
    if (WindowObject* parent = Find(adopted.parent);
        parent && (adopted.kind == WindowKind::kChild || adopted.kind == WindowKind::kControl)) {
        parent->children.push_back(adopted.handle);
    }
    return adopted;
}

void TakeClass(WindowObject& window, const WindowClass& window_class) {
    window.class_name = window_class.name;
    window.procedure = window_class.procedure;
    window.cursor = window_class.cursor;
    window.background = window_class.background;
    // A span, not a copy: the menu items must outlive the windows of the class.
    window.menu = window_class.menu;
}

// A child window of a class; it gets kMsgCreate. Null when the class is
// unknown or the window refused to be created.
WindowObject* CreateClassWindow(std::unique_ptr<WindowObject> window) {
    const auto found = System().classes.find(UpperName(window->class_name.c_str()));
    if (found == System().classes.end()) return nullptr;
    TakeClass(*window, found->second);
    WindowObject& created = Adopt(std::move(window));
    const WindowHandle handle = created.handle;
    // The host hears of the window before kMsgCreate, because the handler may already call
    // functions that pass this window to the host.
    CurrentHost()->WindowCreated(created);
    // An answer of -1 refuses creation. The window is already in the map and known to the host, so
    // it has to be taken down in the regular way.
    if (Send(created, kMsgCreate, 0, 0) == -1) {
        DestroyAppWindow(handle);
        return nullptr;
    }
    // The handler may also have destroyed the window without answering -1; the caller gets null
    // then too.
    WindowObject* alive = Find(handle);
    if (alive) InvalidateArea(handle, nullptr, true);
    return alive;
}

// Only a kWindow entry becomes a child window with a procedure of its own; the other kinds become
// controls, which have none. Null texts in the template turn into empty strings.
std::unique_ptr<WindowObject> ControlFromTemplate(const ControlTemplate& control, WindowHandle dialog) {
    auto window = std::make_unique<WindowObject>();
    window->kind = control.kind == ControlKind::kWindow ? WindowKind::kChild : WindowKind::kControl;
    window->control = control.kind;
    window->class_name = control.class_name ? control.class_name : "";
    window->style = control.style;
    window->id = control.id;
    window->parent = dialog;
    // Both edges are converted, rather than the position and the size. A control that ends at unit
    // 30 and one that starts at 30 thus meet at the same pixel, however the conversion rounds.
    window->area =
        Rect{DialogUnitsToPixels(control.x), DialogUnitsToPixels(control.y),
             DialogUnitsToPixels(control.x + control.width), DialogUnitsToPixels(control.y + control.height)};
    window->text = control.text ? control.text : "";
    window->enabled = (control.style & kStyleDisabled) == 0;
    if (control.kind == ControlKind::kEdit) {
        window->capacity =
            (control.style & kStyleAutoScroll) ? kScrollingEditCapacity : EditCapacity(window->area.Width());
        // The template's maximum can lower the capacity but not raise it, and 0 sets no maximum.
        // With room for 20 characters and a maximum of 8, a template text of 12 is cut to 8.
        if (control.max_characters > 0 && control.max_characters < window->capacity)
            window->capacity = control.max_characters;
        if (static_cast<int>(window->text.size()) > window->capacity) window->text.resize(window->capacity);
    }
    return window;
}

// Builds the dialog and its controls but does not send kMsgInitDialog; that is left to
// InitialiseDialog. The template is kept by pointer, so it must outlive the dialog.
WindowObject* CreateDialog(WindowHandle owner, const DialogTemplate& dialog_template,
                           DialogProcedure procedure, bool modal) {
    if (!procedure) return nullptr;
    // The classes are checked before anything is made, so an unknown one leaves no half-built
    // dialog behind.
    for (const ControlTemplate& control : dialog_template.controls) {
        if (control.kind == ControlKind::kWindow &&
            !System().classes.contains(UpperName(control.class_name))) {
            return nullptr;
        }
    }
    auto dialog = std::make_unique<WindowObject>();
    dialog->kind = WindowKind::kDialog;
    dialog->dialog_template = &dialog_template;
    dialog->dialog_procedure = procedure;
    dialog->modal = modal;
    dialog->parent = owner;
    dialog->background = kDialogBackground;
    dialog->text = dialog_template.caption ? dialog_template.caption : "";
    // The template's position counts from the owner's client area, or from the screen's (0, 0)
    // when there is no owner.
    Point origin{};
    if (const WindowObject* owner_window = Find(owner)) origin = ClientOrigin(*owner_window);
    dialog->area = Rect{origin.x + DialogUnitsToPixels(dialog_template.x),
                        origin.y + DialogUnitsToPixels(dialog_template.y),
                        origin.x + DialogUnitsToPixels(dialog_template.x + dialog_template.width),
                        origin.y + DialogUnitsToPixels(dialog_template.y + dialog_template.height)};
    WindowObject& created = Adopt(std::move(dialog));
    const WindowHandle handle = created.handle;
    CurrentHost()->WindowCreated(created);
    // The template's order becomes the order of children, and with it the tab order.
    for (const ControlTemplate& control : dialog_template.controls) {
        auto window = ControlFromTemplate(control, handle);
        if (window->kind == WindowKind::kChild) {
            // A child window that refuses to be created is left out, and the dialog goes on
            // without it.
            CreateClassWindow(std::move(window));
        } else {
            CurrentHost()->WindowCreated(Adopt(std::move(window)));
        }
    }
    // The children's kMsgCreate runs program code, which may have destroyed the dialog; the result
    // is null then.
    return Find(handle);
}

bool TakesFocus(const WindowObject& control) {
    return control.enabled && control.kind == WindowKind::kControl &&
           (control.IsEdit() || control.IsButton() || control.IsList());
}

// Opens a dialog: initialisation, first focus, first painting.
void InitialiseDialog(WindowObject& dialog, intptr_t start_parameter) {
    WindowHandle first = 0;
    for (WindowHandle child : dialog.children) {
        if (const WindowObject* control = Find(child); control && TakesFocus(*control)) {
            first = child;
            break;
        }
    }
    const WindowHandle handle = dialog.handle;
    // The dialog learns which control would get the focus. Answering 0 says that it has placed the
    // focus itself, so the first control is left alone, as it is when the handler destroyed it.
    if (Send(dialog, kMsgInitDialog, first, start_parameter) != 0 && first && Find(first)) {
        SetFocusTo(first);
    }
    if (WindowObject* alive = Find(handle)) {
        InvalidateArea(handle, nullptr, true);
        CurrentHost()->DialogOpened(*alive);
    }
}

// Child windows show through their parent's client area: what is
// invalidated there is invalidated in them too, in their own client pixels.
void InvalidateChildrenUnder(const WindowObject& parent, const Rect& part, bool erase) {
    // The walk uses a copy, so a change to the parent's list during the calls cannot upset it.
    const std::vector<WindowHandle> children = parent.children;
    for (WindowHandle handle : children) {
        const WindowObject* child = Find(handle);
        if (!child || child->kind != WindowKind::kChild || !child->visible) continue;
        // Both rectangles are in the parent's client pixels, and the overlap is then shifted into
        // the child's. For the part (0, 0, 50, 50) and a child at (30, 20, 90, 80) without caption
        // bar it is (30, 20, 50, 50), which becomes (0, 0, 20, 30).
        const Rect overlap = Intersection(part, child->area);
        if (overlap.Empty()) continue;
        const int left = child->area.left;
        const int top = child->area.top + child->caption_height;
        const Rect own{overlap.left - left, overlap.top - top, overlap.right - left, overlap.bottom - top};
        // An overlap with the child's caption bar gives a negative top, which InvalidateArea cuts
        // off. That function calls back here, so windows nested deeper are reached as well.
        InvalidateArea(handle, &own, erase);
    }
}

// The screen area a dialog no longer covers shows the windows below it
// again: the top-level windows and the dialogs opened before it.
void Uncover(WindowHandle dialog, const Rect& screen_area) {
    std::vector<WindowHandle> below;
    for (const auto& [handle, window] : System().windows) {
        // The map is in handle order, so from here on there are only the dialog itself and newer
        // windows.
        if (handle >= dialog) break;
        if (window->kind == WindowKind::kTopLevel || window->kind == WindowKind::kDialog) {
            below.push_back(handle);
        }
    }
    for (WindowHandle handle : below) {
        const WindowObject* window = Find(handle);
        if (!window) continue;
        const Point origin = ClientOrigin(*window);
        // From screen pixels to the window's own client pixels; InvalidateArea cuts off what lies
        // outside and drops the call when nothing is left.
        const Rect part{screen_area.left - origin.x, screen_area.top - origin.y, screen_area.right - origin.x,
                        screen_area.bottom - origin.y};
        InvalidateArea(handle, &part, true);
    }
}

}  // namespace

void InstallHost(Host* host) { g_host = host; }
Host* CurrentHost() { return g_host; }

WindowSystem& System() {
    // Built on first use, so it does not depend on the order in which static objects of different
    // files are set up.
    static WindowSystem system;
    return system;
}

// Drops the windows without sending kMsgDestroy or telling the host. The installed host stays in
// place.
void ResetWindowSystem() {
    System() = WindowSystem{};
    ResetGraphicsObjects();
}

// The pointer lasts only until the window is destroyed. Across a call that may run program code,
// keep the handle and look it up again.
WindowObject* Find(WindowHandle handle) {
    auto& windows = System().windows;
    const auto found = windows.find(handle);
    return found == windows.end() ? nullptr : found->second.get();
}

// Looks at direct children only, child windows as well as controls. Where ids repeat, the one
// created first is found.
WindowObject* FindControl(WindowHandle dialog, int id) {
    const WindowObject* parent = Find(dialog);
    if (!parent) return nullptr;
    for (WindowHandle child : parent->children) {
        if (WindowObject* window = Find(child); window && window->id == id) return window;
    }
    return nullptr;
}

// Goes from the highest handle down, so the newest dialog comes first, modal or not. One that has
// ended but is not yet destroyed is passed over, and keys go to the dialog below it.
WindowObject* TopDialog() {
    auto& windows = System().windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->second->kind == WindowKind::kDialog && !it->second->ended) return it->second.get();
    }
    return nullptr;
}

namespace {

// Goes by the text shown now: an item the program gave an empty text counts as hidden and is not
// found, at whatever depth it lies.
bool MenuHasShownCommand(const WindowObject& window, std::span<const MenuItem> menu, int command) {
    return std::any_of(menu.begin(), menu.end(), [&](const MenuItem& item) {
        return (item.text && item.command == command && !MenuItemText(window, item).empty()) ||
               MenuHasShownCommand(window, item.popup, command);
    });
}

// The underlined letter of a menu text, lower case; 0 when it has none.
char MenuLetter(std::string_view text) {
    // A doubled '&' stands for a plain ampersand and is skipped as a pair: "&Save" gives 's', and
    // "R&&D &Plan" gives 'p'. Comparing i + 1 with the size leaves out a lone '&' at the end and
    // copes with an empty text.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return codepage::Cp1252Lower(text[i + 1]);
        ++i;
    }
    return 0;
}

}  // namespace

bool MenuHasCommand(const WindowObject& window, int command) {
    return MenuHasShownCommand(window, window.menu, command);
}

// The text set by the program comes before the one in the menu, even when it is empty. An item
// with command 0 keeps its menu text, since changes are stored by command.
std::string MenuItemText(const WindowObject& window, const MenuItem& item) {
    const auto state = window.menu_states.find(item.command);
    if (item.command != 0 && state != window.menu_states.end() && state->second.text)
        return *state->second.text;
    return item.text ? item.text : "";
}

// Follows the letters through the menu, one level for each. With "&File" holding "&Save", "fs"
// gives the command of Save. On failure the command is 0 and the text says which letter failed and
// why.
MenuLetterChoice CommandForMenuLetters(const WindowObject& window, std::string_view letters) {
    std::span<const MenuItem> level = window.menu;
    for (size_t at = 0; at < letters.size(); ++at) {
        const char letter = codepage::Cp1252Lower(letters[at]);
        const MenuItem* found = nullptr;
        int matches = 0;
        for (const MenuItem& item : level) {
            // A hidden item has an empty text and so no letter to match. The counting goes on
            // after a match, because a letter that two items share is refused.
            if (!item.text || MenuLetter(MenuItemText(window, item)) != letter) continue;
            found = &item;
            ++matches;
        }
        const std::string named = "the letter " + std::string(1, letters[at]);
        if (matches == 0) return {0, named + " names no item"};
        if (matches > 1) return {0, named + " names " + std::to_string(matches) + " items"};
        if (found->popup.empty()) {
            if (at + 1 < letters.size()) return {0, named + " chooses an item before the last letter"};
            return {found->command, {}};
        }
        level = found->popup;
    }
    // Reached when the last letter opened a popup, and also when there were no letters at all.
    return {0, "the letters end in an open menu"};
}

// A dialog's procedure is asked first, and an answer of 0 leaves kMsgPaint and kMsgClose to the
// defaults below. For kMsgInitDialog and kMsgControlColour 0 is an answer in itself. Windows of a
// class get no defaults here: their procedure has to call DefaultWindowProcedure. Controls have no
// procedure, so messages to them give 0.
intptr_t Send(WindowObject& window, MessageId message, uintptr_t first, intptr_t second) {
    if (window.kind == WindowKind::kDialog) {
        const WindowHandle handle = window.handle;
        const intptr_t answer = window.dialog_procedure(handle, message, first, second);
        if (answer != 0 || message == kMsgInitDialog || message == kMsgControlColour) return answer;
        // The dialog procedure may have destroyed its dialog, and window would then be a dead
        // reference.
        if (!Find(handle)) return 0;
        if (message == kMsgPaint) {
            EndPainting(handle, BeginPainting(handle));
        } else if (message == kMsgClose) {
            // Closing a dialog takes the same way as a click on its control with id 2, so its
            // procedure needs one handler for both.
            SendToWindow(handle, kMsgCommand, 2, kNotifyClicked);
        }
        return 0;
    }
    if (window.procedure) return window.procedure(window.handle, message, first, second);
    return 0;
}

void PaintWindow(WindowObject& window) {
    if (window.invalid.Empty() || !window.visible) return;
    const WindowHandle handle = window.handle;
    // A control has no procedure that could paint it, so its area is just marked as done.
    if (window.kind == WindowKind::kControl) {
        window.invalid = Rect{};
        return;
    }
    Send(window, kMsgPaint, 0, 0);
    if (WindowObject* alive = Find(handle)) {
        // Cleared whether or not the procedure painted, so the window is not asked twice for one
        // area. What the handler invalidated in this window meanwhile is cleared with it.
        alive->invalid = Rect{};
        alive->erase = false;
    }
}

void PaintPending() {
    // The handles are gathered first, because painting runs program code that may create or
    // destroy windows and so change the map. Hidden windows keep their invalid area.
    std::vector<WindowHandle> handles;
    for (const auto& [handle, window] : System().windows) {
        if (!window->invalid.Empty() && window->visible) handles.push_back(handle);
    }
    for (WindowHandle handle : handles) {
        if (WindowObject* window = Find(handle)) CurrentHost()->PaintNow(*window);
    }
}

// Answers whether there was anything to deliver. Messages that handlers post meanwhile are
// delivered in the same call, so a handler that posts a new one each time keeps it from returning.
bool DispatchPosted() {
    auto& posted = System().posted;
    if (posted.empty()) return false;
    while (!posted.empty()) {
        // Copied and removed before it is sent, so a handler that gets back into this function
        // does not deliver it twice. A message whose window is gone by now is dropped.
        const PostedMessage message = posted.front();
        posted.pop_front();
        if (WindowObject* window = Find(message.window)) {
            Send(*window, message.message, message.first, message.second);
        }
    }
    return true;
}

ControlColours AskControlColours(WindowObject& control) {
    ControlColours colours;
    WindowObject* dialog = Find(control.parent);
    if (!dialog || dialog->kind != WindowKind::kDialog) return colours;
    // The dialog sets its colours on a scratch context. They are read back through the setters,
    // which hand over the former value as they store a new one; the values stored here do not
    // matter, as the context is deleted right after.
    const DrawContext context = MakeMemoryContext(0);
    const Brush brush = static_cast<Brush>(Send(*dialog, kMsgControlColour, context, control.id));
    colours.text = SetTextColour(context, 0);
    colours.background = SetTextBackground(context, RgbColour(255, 255, 255));
    colours.opaque = SetBackgroundMode(context, BackgroundMode::kOpaque) == BackgroundMode::kOpaque;
    DeleteContext(context);
    // A brush of 0 means the dialog named none, and has_brush keeps its default.
    if (brush != 0) {
        colours.has_brush = true;
        colours.brush = BrushColour(brush);
    }
    return colours;
}

}  // namespace platform

using namespace platform;

Rect Intersection(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give crossed edges: 0 to 10 and 20 to 30 yield left 20 and right
    // 10. Such results all become the same Rect{}.
    return r.Empty() ? Rect{} : r;
}

// An empty rectangle adds nothing; without the tests a Rect{} would stretch the result to the
// origin. The union also takes in the space between: (0, 0, 10, 10) and (20, 20, 30, 30) give (0,
// 0, 30, 30).
Rect BoundingUnion(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool RegisterWindowClass(const WindowClass& window_class) {
    if (!window_class.name || !window_class.procedure) return false;
    // The first registration stands: emplace does not replace an entry, and a name that differs
    // only in case counts as the same.
    return System().classes.emplace(UpperName(window_class.name), window_class).second;
}

WindowHandle CreateAppWindow(const WindowSpec& spec) {
    auto window = std::make_unique<WindowObject>();
    const bool child = (spec.style & kWindowChild) != 0;
    // kWindowChild takes precedence when both styles are set.
    const bool owned = !child && (spec.style & kWindowOwned) != 0;
    window->kind = child ? WindowKind::kChild : WindowKind::kTopLevel;
    window->class_name = spec.class_name ? spec.class_name : "";
    window->text = spec.caption ? spec.caption : "";
    window->id = spec.id;
    window->parent = child || owned ? spec.parent : 0;
    window->enabled = (spec.style & kWindowDisabled) == 0;
    // A top-level window without an owner starts hidden and without caption bar, whatever its
    // style says; ShowPlaced makes it visible.
    window->visible = (child || owned) && (spec.style & kWindowVisible) != 0;
    window->caption_height = (child || owned) && (spec.style & kWindowCaptionBar) ? kCaptionBarHeight : 0;
    const Rect screen = CurrentHost()->ScreenArea();
    // A default position is the parent's client origin for a child and the screen's corner for
    // others. A default size is the screen's in either case.
    const int x = spec.x == kDefaultPosition ? (child ? 0 : screen.left) : spec.x;
    const int y = spec.y == kDefaultPosition ? (child ? 0 : screen.top) : spec.y;
    const int width = spec.width == kDefaultPosition ? screen.Width() : spec.width;
    const int height = spec.height == kDefaultPosition ? screen.Height() : spec.height;
    window->area = Rect{x, y, x + width, y + height};
    if ((child || owned) && !Find(spec.parent)) return 0;
    WindowObject* created = CreateClassWindow(std::move(window));
    if (!created) return 0;
    // The first top-level window without an owner becomes the main window. This comes after
    // kMsgCreate, so during that message MainWindow does not name it yet.
    if (created->kind == WindowKind::kTopLevel && created->parent == 0 && System().main_window == 0) {
        System().main_window = created->handle;
    }
    return created->handle;
}

// Takes a window down from the inside out: kMsgDestroy while everything below it still exists,
// then its children, then the dialogs and windows it owns, then itself. The handlers may destroy
// this very window, so it is looked up again after them.
void DestroyAppWindow(WindowHandle handle) {
    WindowObject* window = Find(handle);
    if (!window) return;
    Send(*window, kMsgDestroy, 0, 0);
    if (!(window = Find(handle))) return;
    // A copy, because each child removes itself from the parent's list as it goes.
    const std::vector<WindowHandle> children = window->children;
    for (WindowHandle child : children) DestroyAppWindow(child);
    // Owned windows are not among the children, so the whole map is searched by parent. They are
    // gathered first, since destroying them changes the map.
    std::vector<WindowHandle> owned;
    for (const auto& [other, object] : System().windows) {
        const bool own_window = object->kind == WindowKind::kDialog || object->kind == WindowKind::kTopLevel;
        if (own_window && object->parent == handle) owned.push_back(other);
    }
    for (WindowHandle dialog : owned) DestroyAppWindow(dialog);
    if (!(window = Find(handle))) return;
    if (WindowObject* parent = Find(window->parent);
        parent && (window->kind == WindowKind::kChild || window->kind == WindowKind::kControl)) {
        std::erase(parent->children, handle);
    }
    WindowSystem& system = System();
    // Focus, capture and main window let go of the handle before the record is erased, so none of
    // them names a window that is gone.
    if (system.focus == handle) {
        system.focus = 0;
        CurrentHost()->FocusChanged(nullptr);
    }
    if (system.capture == handle) {
        system.capture = 0;
        CurrentHost()->CaptureChanged(nullptr);
    }
    if (system.main_window == handle) system.main_window = 0;
    // Read now, because erasing the entry frees the window. Uncover needs the area once the dialog
    // is out of the map.
    const bool dialog = window->kind == WindowKind::kDialog;
    const Rect covered = window->area;
    // The host gets the record while it is still whole; after the erase the reference would be
    // dead.
    CurrentHost()->WindowDestroyed(*window);
    system.windows.erase(handle);
    if (dialog) Uncover(handle, covered);
}

bool IsAppWindow(WindowHandle window) { return Find(window) != nullptr; }
// For a dialog or an owned window this is the owner, as both share the parent field.
WindowHandle ParentWindow(WindowHandle window) {
    const WindowObject* object = Find(window);
    return object ? object->parent : 0;
}
WindowHandle MainWindow() { return System().main_window; }

namespace {

// A quarter of the screen less on each side, centred: where a window shown
// maximised comes to when it is restored and no place was given.
Rect RestoredPlace(const Rect& screen) {
    // A screen of 1000 by 800 gives 750 by 600 at (125, 100).
    const int width = screen.Width() * 3 / 4, height = screen.Height() * 3 / 4;
    const int left = screen.left + (screen.Width() - width) / 2,
              top = screen.top + (screen.Height() - height) / 2;
    return Rect{left, top, left + width, top + height};
}

}  // namespace

void ShowMaximised(WindowHandle handle) {
    ShowPlaced(handle, WindowPlacement{RestoredPlace(CurrentHost()->ScreenArea()), true});
}

void ShowPlaced(WindowHandle handle, const WindowPlacement& placement) {
    WindowObject* window = Find(handle);
    if (!window) return;
    window->visible = true;
    // Only top-level windows take the placement; others are just made visible. The normal place is
    // stored even when maximised, so that a restore knows where to go.
    if (window->kind == WindowKind::kTopLevel) {
        window->normal_area = placement.normal;
        window->maximised = placement.maximised;
        window->area = placement.maximised ? CurrentHost()->ScreenArea() : placement.normal;
    }
    CurrentHost()->WindowChanged(*window, Change::kShown);
    InvalidateArea(handle, nullptr, true);
}

WindowPlacement PlacementOf(WindowHandle handle) {
    WindowObject* window = Find(handle);
    return window ? CurrentHost()->Placement(*window) : WindowPlacement{};
}

// Has the host paint at once what is invalid, and does nothing when nothing is.
void UpdateNow(WindowHandle handle) {
    if (WindowObject* window = Find(handle); window && !window->invalid.Empty()) {
        CurrentHost()->PaintNow(*window);
    }
}

void SetWindowCaption(WindowHandle handle, std::string_view caption) {
    WindowObject* window = Find(handle);
    if (!window) return;
    window->text = std::string(caption);
    CurrentHost()->WindowChanged(*window, Change::kText);
}

int WindowCaption(WindowHandle handle, char* buffer, int size) {
    const WindowObject* window = Find(handle);
    if (!buffer || size < 1) return 0;
    const std::string_view text = window ? std::string_view(window->text) : std::string_view();
    // One place is kept for the closing zero, and a longer caption is cut: "Report" with a size of
    // 4 gives "Rep" and the answer 3. An unknown window gives an empty string.
    const int count = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = '\0';
    return count;
}

// The area is in client pixels and is cut to the client area; null means all of it. Nothing is
// painted here.
void InvalidateArea(WindowHandle handle, const Rect* area, bool erase) {
    WindowObject* window = Find(handle);
    if (!window) return;
    const Rect client{0, 0, window->ClientWidth(), window->ClientHeight()};
    const Rect part = area ? Intersection(*area, client) : client;
    if (part.Empty()) return;
    // One rectangle holds what is pending, so two distant parts also bring in the space between
    // them.
    window->invalid = BoundingUnion(window->invalid, part);
    // Once asked for, erasing stays due until the painting; a later call with false does not take
    // it back.
    window->erase = window->erase || erase;
    CurrentHost()->Invalidated(*window);
    // Passes on the new part, not the gathered rectangle, so children are not invalidated again
    // for earlier calls.
    InvalidateChildrenUnder(*window, part, erase);
}

Rect ScreenArea() { return CurrentHost()->ScreenArea(); }

CalendarDate Today() { return CurrentHost()->Today(); }

CalendarDate platform::Host::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, so a tm_mon of 2 is month 3.
    return CalendarDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

Rect ClientArea(WindowHandle handle) {
    const WindowObject* window = Find(handle);
    return window ? Rect{0, 0, window->ClientWidth(), window->ClientHeight()} : Rect{};
}

Rect WindowArea(WindowHandle handle) {
    const WindowObject* window = Find(handle);
    if (!window) return Rect{};
    if (window->kind == WindowKind::kTopLevel || window->kind == WindowKind::kDialog) {
        return window->area;
    }
    const Point origin = ClientOrigin(*window);
    // ClientOrigin lies below the caption bar, so its height is taken off again to reach the outer
    // top edge.
    return Rect{origin.x, origin.y - window->caption_height, origin.x + window->area.Width(),
                origin.y - window->caption_height + window->area.Height()};
}

void MoveWindowTo(WindowHandle handle, const Rect& area) {
    WindowObject* window = Find(handle);
    if (!window) return;
    // The former area is kept for Uncover, which repaints what a moved dialog no longer hides.
    const Rect before = std::exchange(window->area, area);
    CurrentHost()->WindowChanged(*window, Change::kArea);
    InvalidateArea(handle, nullptr, true);
    if (window->kind == WindowKind::kDialog) Uncover(handle, before);
}

void EnableWindow(WindowHandle handle, bool enable) {
    WindowObject* window = Find(handle);
    // Without a change the host is not told.
    if (!window || window->enabled == enable) return;
    window->enabled = enable;
    CurrentHost()->WindowChanged(*window, Change::kEnabled);
}

bool IsWindowEnabled(WindowHandle handle) {
    const WindowObject* window = Find(handle);
    return window && window->enabled;
}

// An unknown handle gives 0, which callers cannot tell from a procedure's answer of 0.
intptr_t SendToWindow(WindowHandle handle, MessageId message, uintptr_t first, intptr_t second) {
    WindowObject* window = Find(handle);
    return window ? Send(*window, message, first, second) : 0;
}

// Only queues the message. The handle is looked up at delivery in DispatchPosted, so the window
// may go in the meantime.
void PostToWindow(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    System().posted.push_back(PostedMessage{window, message, first, second});
    CurrentHost()->MessagePosted();
}

// What a class procedure falls back on. Closing goes in steps: the system command is sent on as
// kMsgClose to the window's own procedure, which can handle it differently, and only a kMsgClose
// that comes back here destroys the window.
intptr_t DefaultWindowProcedure(WindowHandle handle, MessageId message, uintptr_t first, intptr_t) {
    WindowObject* window = Find(handle);
    if (!window) return 0;
    switch (message) {
        case kMsgSystemCommand:
            if (first == kSysCommandClose) SendToWindow(handle, kMsgClose, 0, 0);
            return 0;
        case kMsgClose:
            DestroyAppWindow(handle);
            return 0;
        case kMsgSetCursor:
            SetCursorShape(window->cursor);
            return 1;
        case kMsgPaint:
            EndPainting(handle, BeginPainting(handle));
            return 0;
        default:
            return 0;
    }
}

// Returns -1 when the dialog cannot be made, 0 when it was destroyed before its result could be
// read, and otherwise the result given to EndModalDialog. The owner is disabled before the dialog
// initialises, so it stays so for the whole run.
int RunModalDialog(WindowHandle owner, const DialogTemplate& dialog_template, DialogProcedure procedure,
                   intptr_t start_parameter) {
    WindowObject* dialog = CreateDialog(owner, dialog_template, procedure, true);
    if (!dialog) return -1;
    const WindowHandle handle = dialog->handle;
    EnableWindow(owner, false);
    InitialiseDialog(*dialog, start_parameter);
    dialog = Find(handle);
    // A dialog may end itself during kMsgInitDialog; the host's loop is then not entered.
    if (dialog && !dialog->ended) CurrentHost()->RunModal(*dialog);
    dialog = Find(handle);
    // The result is taken before DestroyAppWindow frees the record that holds it.
    const int result = dialog ? dialog->result : 0;
    if (dialog) CurrentHost()->DialogEnded(*dialog);
    EnableWindow(owner, true);
    DestroyAppWindow(handle);
    if (Find(owner)) SetFocusTo(owner);
    return result;
}

// Marks the dialog as ended and leaves destroying it to RunModalDialog. The first call counts;
// later ones do not change the result.
void EndModalDialog(WindowHandle handle, int result) {
    WindowObject* dialog = Find(handle);
    if (!dialog || dialog->kind != WindowKind::kDialog || dialog->ended) return;
    dialog->ended = true;
    dialog->result = result;
}

WindowHandle OpenModelessDialog(WindowHandle owner, const DialogTemplate& dialog_template,
                                DialogProcedure procedure) {
    WindowObject* dialog = CreateDialog(owner, dialog_template, procedure, false);
    if (!dialog) return 0;
    const WindowHandle handle = dialog->handle;
    InitialiseDialog(*dialog, 0);
    // The dialog may have destroyed itself while initialising, and the caller then gets 0 rather
    // than a dead handle.
    return Find(handle) ? handle : 0;
}

WindowHandle ControlHandle(WindowHandle dialog, int id) {
    const WindowObject* control = FindControl(dialog, id);
    return control ? control->handle : 0;
}

int ControlId(WindowHandle handle) {
    const WindowObject* window = Find(handle);
    return window ? window->id : 0;
}

// The new focus is stored before the notices, so handlers already see it. The edit field that
// loses it hears first, then the one that gains it.
void SetFocusTo(WindowHandle handle) {
    WindowSystem& system = System();
    if (system.focus == handle || !Find(handle)) return;
    const WindowHandle old = system.focus;
    system.focus = handle;
    if (WindowObject* lost = Find(old); lost && lost->IsEdit()) {
        SendToWindow(lost->parent, kMsgCommand, lost->id, kNotifyEditLostFocus);
    }
    WindowObject* got = Find(handle);
    // The first notice may have moved the focus on; the field passed over then gets no notice of a
    // focus it no longer has.
    if (got && got->IsEdit() && system.focus == handle) {
        SendToWindow(got->parent, kMsgCommand, got->id, kNotifyEditGotFocus);
    }
    // Tells the host where the focus ended up, which may be another window than the one asked for.
    CurrentHost()->FocusChanged(Find(system.focus));
}

void FocusControl(WindowHandle dialog, int id) { SetFocusTo(ControlHandle(dialog, id)); }
WindowHandle FocusedWindow() { return System().focus; }

// The box takes the keyboard while it is shown; afterwards the control that
// had the focus gets it back, whichever window owned the box.
BoxAnswer ShowMessageBox(WindowHandle owner, std::string_view text, const char* caption, BoxStyle style) {
    const WindowHandle had_focus = System().focus;
    const BoxAnswer answer = CurrentHost()->MessageBox(Find(owner), text, caption, style);
    // If the focus moved while the box was up, SetFocusTo has told the host already, and the old
    // control must not take it back.
    if (WindowObject* focus = Find(had_focus); focus && System().focus == had_focus) {
        CurrentHost()->FocusChanged(focus);
    }
    return answer;
}

void Beep() { CurrentHost()->Beep(); }

// Hands back the former shape so that a caller can restore it afterwards.
CursorShape SetCursorShape(CursorShape shape) {
    const CursorShape before = System().cursor;
    System().cursor = shape;
    CurrentHost()->CursorChanged(shape);
    return before;
}

CursorShape CurrentCursorShape() { return System().cursor; }

// An unknown handle leaves the present capture as it is; ReleaseMouseCapture is the way to end it.
void CaptureMouse(WindowHandle handle) {
    if (!Find(handle)) return;
    System().capture = handle;
    CurrentHost()->CaptureChanged(Find(handle));
}

void ReleaseMouseCapture() {
    System().capture = 0;
    CurrentHost()->CaptureChanged(nullptr);
}

WindowHandle MouseCaptureWindow() { return System().capture; }

bool IsKeyDown(Key key) { return System().keys_down.contains(key); }

int RunMessageLoop() { return CurrentHost()->RunMainLoop(); }

// Closes no window: it notes the request with its code and notifies the host as for a posted
// message.
void PostQuit(int code) {
    System().quit_posted = true;
    System().quit_code = code;
    CurrentHost()->MessagePosted();
}

bool DispatchWaitingMessage() { return CurrentHost()->DispatchWaiting(); }

void CheckMenuItem(WindowHandle handle, int command, bool checked) {
    WindowObject* window = Find(handle);
    // The index operator makes an unchecked entry for a command seen for the first time, so
    // unchecking such an item changes nothing and the host is not told.
    if (!window || window->menu_states[command].checked == checked) return;
    window->menu_states[command].checked = checked;
    CurrentHost()->WindowChanged(*window, Change::kMenu);
}

void SetMenuItemText(WindowHandle handle, int command, std::string_view text) {
    WindowObject* window = Find(handle);
    if (!window) return;
    // No text and an empty text differ: the first shows the menu's own text, the second hides the
    // item. Setting an empty text on an untouched item is therefore a change.
    std::optional<std::string>& shown = window->menu_states[command].text;
    if (shown == text) return;
    shown = std::string(text);
    CurrentHost()->WindowChanged(*window, Change::kMenu);
}
