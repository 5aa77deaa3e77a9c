#include "collections/file_box.h"

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/windows.h"
#include "resources/file_box_templates.h"
#include "ui/program_state.h"

using namespace file_box;

uint16_t FileBoxMode = kFileBoxOpen;
bool FileBoxCancelled = false;

namespace {

struct ModeKind {
    const DialogTemplate* dialog;
    int help_code;
};

const ModeKind* KindOfMode(uint16_t mode) {
    static const ModeKind kinds[] = {
        {&DlgOpenBox, help_code::kFileBoxOpenOrPrint}, {&DlgLoeschenBox, help_code::kFileBoxDelete},
        {&OPEN_DRUCK, help_code::kFileBoxOpenOrPrint}, {&EXPORT_DIALOG, help_code::kFilterList},
        {&DlgOpenBox, help_code::kFileBoxComparison},
    };
    return mode >= kFileBoxOpen && mode <= kFileBoxComparison ? &kinds[mode - kFileBoxOpen] : nullptr;
}

// The running box. It is modal, so there is never more than one.
struct FileBoxRun {
    std::string title;
    uint32_t flags = 0;
    int help_code = 0;
    std::string pattern;  // the current pattern
    std::string name;     // the name typed or chosen; the full path at the end
};
FileBoxRun g_box;

// "sub/" names the directory "sub"; the root keeps its '/'.
void DropTrailingSlash(std::string& name) {
    if (name.size() > 1 && name.back() == '/') name.pop_back();
}

char UpperCp1252(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 0x20);
    // à to þ, but not the division sign ÷.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return static_cast<char>(byte - 0x20);
    switch (byte) {
        case 0x9A:  // š
        case 0x9C:  // œ
        case 0x9E:  // ž
            return static_cast<char>(byte - 0x10);
        case 0xFF:  // ÿ
            return static_cast<char>(0x9F);
        default:
            return c;
    }
}

// The extension of the current pattern, from its first '.' to its end or
// the first ';' (".ZBK" for "*.ZBK"); empty when it has none.
std::string_view PatternExtension() {
    std::string_view pattern = g_box.pattern;
    pattern = pattern.substr(0, pattern.find(';'));
    const size_t dot = pattern.find('.');
    return dot == std::string_view::npos ? std::string_view() : pattern.substr(dot);
}

// Upper-cases the name and gives a name without an extension that of the
// current pattern. Only the last part of the path counts: directory names
// here often hold a dot.
void CompleteName() {
    for (char& c : g_box.name) c = UpperCp1252(c);
    const size_t last_slash = g_box.name.rfind('/');
    const size_t last = last_slash == std::string::npos ? 0 : last_slash + 1;
    if (g_box.name.find('.', last) == std::string::npos) g_box.name += PatternExtension();
}

// Lists the subdirectories of the directory part of `text` (which makes it
// the current directory; "." when there is none) and the files that match
// each ';'-separated pattern of the rest, which becomes the current pattern.
void FillLists(WindowHandle dialog, std::string_view text) {
    const size_t slash = text.substr(0, text.find(';')).rfind('/');
    const bool has_directory = slash != std::string_view::npos;
    const std::string directory = has_directory ? std::string(text.substr(0, slash + 1)) : ".";
    const std::string patterns(has_directory ? text.substr(slash + 1) : text);
    // A directory that cannot be entered leaves the list and the current
    // directory as they were; the patterns then match there.
    ListSubdirectories(dialog, kDirectoryList, directory.c_str(), kDirectoryPath);
    ListClear(dialog, kFileList);
    ListSetRedraw(dialog, kFileList, false);
    for (size_t start = 0; start <= patterns.size();) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        const size_t first = patterns.find_first_not_of(' ', start);
        if (first < end) ListAddMatchingFiles(dialog, kFileList, patterns.substr(first, end - first).c_str());
        start = end + 1;
    }
    ListSetRedraw(dialog, kFileList, true);
    InvalidateArea(ControlHandle(dialog, kFileList), nullptr, true);
    g_box.pattern = patterns;
}

void Start(WindowHandle dialog) {
    if (!g_box.title.empty()) SetWindowCaption(dialog, g_box.title);
    // Hide the strip with the markers at the right.
    Rect area = WindowArea(dialog);
    area.right = WindowArea(ControlHandle(dialog, kNarrowMarker)).left;
    MoveWindowTo(dialog, area);
    FillLists(dialog, g_box.pattern);
    SetControlText(dialog, kNameField, g_box.pattern);
    FocusControl(dialog, kNameField);
    SelectAllText(dialog, kNameField);
}

// Button 1: a directory to change into, a pattern to list, or a file name
// that must name an existing file.
void Choose(WindowHandle dialog) {
    g_box.name = ControlText(dialog, kNameField);
    DropTrailingSlash(g_box.name);
    if (ChangeDirectory(g_box.name.c_str())) g_box.name = g_box.pattern;
    if (g_box.name.find_first_of("*?") != std::string::npos) {
        FillLists(dialog, std::string(g_box.name));
        SetControlText(dialog, kNameField, g_box.pattern);
        return;
    }
    CompleteName();
    std::string full_path;
    if (FindExistingFile(g_box.name.c_str(), full_path)) {
        g_box.name = full_path;
        Program().chosen_path = full_path;
        EndModalDialog(dialog, 1);
    } else if (g_box.flags & kFileBoxMustExist) {
        Beep();
    } else {
        EndModalDialog(dialog, 0);
    }
}

// A list entry goes into the name field as a path: a directory without its
// brackets and without a '/' behind.
void TakeListSelection(WindowHandle dialog, int list) {
    ListSelectedPath(dialog, list, g_box.name);
    DropTrailingSlash(g_box.name);
    SetControlText(dialog, kNameField, g_box.name);
}

void Command(WindowHandle dialog, int id, intptr_t notification) {
    switch (id) {
        case kNameField:
            if (notification == kNotifyEditChanged) {
                EnableControl(dialog, kChoose, !ControlText(dialog, kNameField).empty());
            }
            return;
        case kFileList:
        case kDirectoryList:
            if (notification == kNotifyListSelectionChanged) TakeListSelection(dialog, id);
            if (notification == kNotifyListDoubleClicked && IsWindowEnabled(ControlHandle(dialog, kChoose))) {
                Choose(dialog);
            }
            return;
        case kChoose:
            // Enter presses the default button even while it is disabled.
            if (IsWindowEnabled(ControlHandle(dialog, kChoose))) Choose(dialog);
            return;
        case kCancel:
            FileBoxCancelled = true;
            EndModalDialog(dialog, 0);
            return;
        case kHelp:
            RequestHelp(g_box.help_code);
            return;
        default:
            return;
    }
}

}  // namespace

uint16_t ShowFileBox(WindowHandle owner, const char* title, uint32_t flags, const char* pattern,
                     std::string& result) {
    const ModeKind* kind = KindOfMode(FileBoxMode);
    // A box that cannot be shown chose nothing; callers then go no further.
    if (!kind) {
        FileBoxCancelled = true;
        return 0;
    }
    g_box = FileBoxRun{title ? title : "", flags, kind->help_code, pattern ? pattern : "", result};
    const int answer = RunModalDialog(owner, *kind->dialog, DLGFNAUF, 0);
    if (answer < 0) FileBoxCancelled = true;
    if (answer <= 0) return 0;
    result = g_box.name;
    return static_cast<uint16_t>(answer);
}

intptr_t DLGFNAUF(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitDialog:
            Start(dialog);
            return 0;  // the focus is set
        case kMsgCommand:
            Command(dialog, static_cast<int>(first), second);
            return 1;
        default:
            return 0;
    }
}
