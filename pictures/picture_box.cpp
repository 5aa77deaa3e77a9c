#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "pictures/picture.h"
#include "pictures/picture_choice.h"
#include "pictures/picture_display.h"
#include "pictures/shown_picture.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "records/record_texts.h"
#include "resources/picture_templates.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"
#include "shell/texts.h"

using namespace picture_box;

namespace {

// The box's file pattern, kept for the rest of the run. A typed pattern is
// kept whole: names here are longer than the 8.3 names it was made for.
char Pattern[kPathSize] = "*.BMP";

// Invalidated when a preview has been loaded, in client pixels.
constexpr Rect kPreviewArea{3, 3, 201, 299};

// Picture names of an entry hold at most this many characters.
constexpr int kPictureNameLength = sizeof RecordTexts.bild - 1;

void FillLists(WindowHandle dialog) {
    ListSubdirectories(dialog, kDirectories, RememberedDirectory, kDirectoryPath);
    ListClear(dialog, kFiles);
    ListAddMatchingFiles(dialog, kFiles, Pattern);
    // Entered once, the directory is the current one: a relative name such
    // as "../" would lead elsewhere the next time.
    RememberedDirectory[0] = '\0';
}

void ShowInNameField(WindowHandle dialog, std::string_view text) {
    SetControlText(dialog, kName, text);
    SelectAllText(dialog, kName);
}

// A directory is offered with the pattern behind it, a file by its name.
void TakeListSelection(WindowHandle dialog, int list) {
    char path[kPathSize];
    const bool directory = ListSelectedPath(dialog, list, path, sizeof path);
    ShowInNameField(dialog, directory ? std::string(path) + Pattern : std::string(path));
}

// A wildcard name: its directory part (up to the last '/') is entered and
// its pattern becomes the box's pattern.
void ChangeListing(WindowHandle dialog, const char* name) {
    const char* pattern = name;
    if (const char* slash = std::strrchr(name, '/')) {
        pattern = slash + 1;
        std::snprintf(RememberedDirectory, sizeof RememberedDirectory, "%.*s",
                      static_cast<int>(pattern - name), name);
    }
    std::snprintf(Pattern, sizeof Pattern, "%s", pattern);
    FillLists(dialog);
}

void Preview(WindowHandle dialog, const char* name) {
    const ShownPictureLoad load = LoadShownPicture(dialog, name);
    if (load == ShownPictureLoad::kFileMissing) return;
    TitleReloadPending = true;
    if (load == ShownPictureLoad::kLoaded) InvalidateArea(dialog, &kPreviewArea, true);
    UpdateNow(dialog);
}

// "zeigen", Enter and a double click in a list.
void Show(WindowHandle dialog) {
    char name[kPathSize];
    ControlText(dialog, kName, name, sizeof name);
    if (std::strpbrk(name, "*?")) {
        ChangeListing(dialog, name);
    } else if (name[0] == '\0') {
        ShowErrorBox(dialog, texts::kNoFileNameChosen, nullptr);
    } else {
        Preview(dialog, name);
    }
}

// The full path of `name`: as typed when absolute, else in the current
// directory. Empty, after its message, when it has no name the program can
// store.
std::string FullPictureName(const char* name) {
    if (name[0] == '/') return name;
    char directory[4096];
    if (CurrentDirectoryName(directory, sizeof directory) == 0) {
        ShowErrorBox(MainWindow(), texts::kPictureDirectoryUnnamed, texts::kCaptionWarning);
        return {};
    }
    std::string path = directory;
    if (path.back() != '/') path += '/';
    return path + name;
}

// Attaches the picture `name` to the entry. A name longer than the entry's
// picture field would name another file once cut: it is refused.
void Attach(const char* name) {
    const std::string path = FullPictureName(name);
    if (path.empty()) return;
    if (path.size() > static_cast<size_t>(kPictureNameLength)) {
        char text[160];
        std::snprintf(text, sizeof text, texts::kPicturePathTooLong, kPictureNameLength);
        ShowErrorBox(MainWindow(), text, texts::kCaptionWarning);
        return;
    }
    std::snprintf(ChosenPicture, sizeof ChosenPicture, "%s", path.c_str());
    // The name is no longer than the path, which fits.
    std::snprintf(RecordTexts.bild, sizeof RecordTexts.bild, "%.*s", kPictureNameLength, name);
    PictureChosen = true;
}

// "speichern": a pattern or an empty name chooses no file. The box ends
// either way.
void Save(WindowHandle dialog) {
    char name[kPathSize];
    ControlText(dialog, kName, name, sizeof name);
    if (name[0] == '\0' || std::strchr(name, '*')) {
        ShowErrorBox(MainWindow(), texts::kNoFileChosen, texts::kCaptionWarning);
    } else {
        Attach(name);
    }
    EndModalDialog(dialog, PictureChosen ? 1 : 0);
}

void Open(WindowHandle dialog) {
    RememberedDirectory[0] = '\0';
    TitleReloadPending = false;
    PictureChosen = false;
    FillLists(dialog);
    ShowInNameField(dialog, Pattern);
    FocusControl(dialog, kName);
}

// While a preview is loaded, it covers the box from the top left corner.
bool PaintPreview(WindowHandle dialog) {
    if (!TitleReloadPending) return false;
    const DrawContext context = BeginPainting(dialog);
    DrawPicture(dialog, context, false);
    EndPainting(dialog, context);
    return true;
}

bool Command(WindowHandle dialog, int id, intptr_t notification) {
    switch (id) {
        case kFiles:
        case kDirectories:
            if (notification == kNotifyListSelectionChanged) TakeListSelection(dialog, id);
            if (notification == kNotifyListDoubleClicked) Show(dialog);
            return true;
        case kShow:
            Show(dialog);
            return true;
        case kSave:
            Save(dialog);
            return true;
        case kCancel:
            TitleReloadPending = false;
            EndModalDialog(dialog, 0);
            return true;
        case kHelp:
            RequestHelp(help_code::kPictureBox);
            return true;
        default:
            return false;
    }
}

}  // namespace

void RunPictureBox(WindowHandle owner) { RunModalDialog(owner, OPEN, OPENDLG, 0); }

intptr_t OPENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitDialog:
            Open(dialog);
            return 0;  // the name field has the focus
        case kMsgPaint:
            return PaintPreview(dialog);
        case kMsgCommand:
            return Command(dialog, static_cast<int>(first), second);
        default:
            return 0;
    }
}
