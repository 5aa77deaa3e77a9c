// Controls and list boxes of dialogs.
#include <algorithm>
#include <cctype>

#include "platform/core/window_system.h"

using namespace platform;

namespace {

// Cuts the text to fit and ends it with a zero byte that the result does not count: "stamps" into
// 5 bytes gives "stam" and 4. A null buffer or a size below 1 gives 0 and writes nothing.
int CopyOut(std::string_view text, char* buffer, int size) {
    if (!buffer || size < 1) return 0;
    const int count = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = '\0';
    return count;
}

// Null also for a control that is not a list, so the list functions below treat a wrong id like a
// missing one.
WindowObject* FindList(WindowHandle dialog, int id) {
    WindowObject* control = FindControl(dialog, id);
    return control && control->IsList() ? control : nullptr;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    // The casts are needed because std::tolower is undefined for negative values, which a plain
    // char above 127 can be.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// A missing control reads as an empty text.
int ControlText(WindowHandle dialog, int id, char* buffer, int size) {
    const WindowObject* control = FindControl(dialog, id);
    return CopyOut(control ? std::string_view(control->text) : std::string_view(), buffer, size);
}

std::string ControlText(WindowHandle dialog, int id) {
    const WindowObject* control = FindControl(dialog, id);
    return control ? control->text : std::string();
}

bool ControlTextIncomplete(WindowHandle dialog, int id) {
    const WindowObject* control = FindControl(dialog, id);
    return control && control->incomplete;
}

void SetControlText(WindowHandle dialog, int id, std::string_view text) {
    WindowObject* control = FindControl(dialog, id);
    if (!control) return;
    control->incomplete = false;
    // What the program sets is kept whole, also beyond what fits: an entry
    // made elsewhere would otherwise be stored back cut.
    control->text = std::string(text);
    // The text is stored before the host and the dialog hear of it, so both find the new one.
    CurrentHost()->WindowChanged(*control, Change::kText);
    InvalidateArea(control->handle, nullptr, true);
    // An edit reports the change to its dialog even though the program made it. A handler that
    // sets the same edit again without a condition would therefore recurse.
    if (control->IsEdit()) SendToWindow(dialog, kMsgCommand, id, kNotifyEditChanged);
}

void SelectAllText(WindowHandle dialog, int id) {
    if (WindowObject* control = FindControl(dialog, id)) {
        CurrentHost()->WindowChanged(*control, Change::kSelectAll);
    }
}

bool IsChecked(WindowHandle dialog, int id) {
    const WindowObject* control = FindControl(dialog, id);
    return control && control->checked;
}

void SetChecked(WindowHandle dialog, int id, bool checked) {
    WindowObject* control = FindControl(dialog, id);
    // Setting the state it already has does not reach the host.
    if (!control || control->checked == checked) return;
    control->checked = checked;
    CurrentHost()->WindowChanged(*control, Change::kChecked);
}

void EnableControl(WindowHandle dialog, int id, bool enable) {
    EnableWindow(ControlHandle(dialog, id), enable);
}

// Returns the index the line ended up at, or -1 without a list. In a sorted list this need not be
// the end.
int ListAddLine(WindowHandle dialog, int id, std::string_view line) {
    WindowObject* list = FindList(dialog, id);
    if (!list) return -1;
    std::string text(line);
    auto position = list->lines.end();
    if (list->style & kStyleSorted) {
        // Needs the lines to be in this order already. Equal lines go behind each other: "bern"
        // added to "Bern" and "Zug" gets index 1.
        position = std::upper_bound(list->lines.begin(), list->lines.end(), text, LessIgnoringCase);
    }
    // Taken before the insertion, which makes `position` invalid.
    const int index = static_cast<int>(position - list->lines.begin());
    list->lines.insert(position, std::move(text));
    if (list->selection >= index) ++list->selection;
    CurrentHost()->WindowChanged(*list, Change::kLines);
    return index;
}

void ListDeleteLine(WindowHandle dialog, int id, int index) {
    WindowObject* list = FindList(dialog, id);
    if (!list || index < 0 || index >= static_cast<int>(list->lines.size())) return;
    list->lines.erase(list->lines.begin() + index);
    if (list->selection == index) {
        list->selection = kNoSelection;
    } else if (list->selection > index) {
        --list->selection;
    }
    CurrentHost()->WindowChanged(*list, Change::kLines);
}

void ListClear(WindowHandle dialog, int id) {
    WindowObject* list = FindList(dialog, id);
    if (!list) return;
    list->lines.clear();
    list->selection = kNoSelection;
    CurrentHost()->WindowChanged(*list, Change::kLines);
}

int ListCount(WindowHandle dialog, int id) {
    const WindowObject* list = FindList(dialog, id);
    return list ? static_cast<int>(list->lines.size()) : 0;
}

// A missing list or an index out of range gives an empty text and 0, the same as an empty line
// does. Callers that must tell them apart have to compare with ListCount.
int ListLine(WindowHandle dialog, int id, int index, char* buffer, int size) {
    const WindowObject* list = FindList(dialog, id);
    const bool valid = list && index >= 0 && index < static_cast<int>(list->lines.size());
    return CopyOut(valid ? std::string_view(list->lines[index]) : std::string_view(), buffer, size);
}

int ListSelection(WindowHandle dialog, int id) {
    const WindowObject* list = FindList(dialog, id);
    return list ? list->selection : kNoSelection;
}

// An index outside the list clears the selection, so the stored value is either kNoSelection or
// the index of an existing line.
void ListSelect(WindowHandle dialog, int id, int index) {
    WindowObject* list = FindList(dialog, id);
    if (!list) return;
    list->selection = index >= 0 && index < static_cast<int>(list->lines.size()) ? index : kNoSelection;
    CurrentHost()->WindowChanged(*list, Change::kSelection);
}

void ListSetTabStops(WindowHandle dialog, int id, int distance) {
    WindowObject* list = FindList(dialog, id);
    if (!list) return;
    // Negative distances are stored as 0.
    list->tab_distance = std::max(distance, 0);
    CurrentHost()->WindowChanged(*list, Change::kTabStops);
}

// Only records the wish and tells the host; line changes go on being reported to the host while it
// is off.
void ListSetRedraw(WindowHandle dialog, int id, bool redraw) {
    WindowObject* list = FindList(dialog, id);
    if (!list) return;
    list->redraw = redraw;
    CurrentHost()->WindowChanged(*list, Change::kRedraw);
}
