#include <cstdio>
#include <string>
#include <string_view>

#include "pictures/entry_picture.h"
#include "pictures/larger_view.h"
#include "pictures/picture.h"
#include "pictures/picture_display.h"
#include "pictures/picture_messages.h"
#include "pictures/shown_picture.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "resources/picture_templates.h"
#include "stamps/entry_checks.h"
#include "stamps/picture_names.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace picture_box;

namespace {

// The box's file pattern, kept for the rest of the run: every format the
// program reads, in either letter case. A typed pattern is kept whole: names
// here are longer than the 8.3 names it was made for.
std::string Pattern = "*.bmp;*.dib;*.rle;*.png;*.jpg;*.jpeg;*.webp;*.tif;*.tiff;*.gif";

// Where the preview is drawn, in client pixels; a picture is fitted into it.
constexpr Rect kPreviewArea{3, 3, 201, 299};
constexpr PictureRoom kPreviewRoom{kPreviewArea.right, kPreviewArea.bottom};

// The name whose picture the preview shows; empty while it shows none. The
// preview goes as soon as the name field names another file.
std::string PreviewedName;

// The folder beside the collection a message suggests for its pictures.
constexpr char kPictureFolderBeside[] = "Bilder/";

// Picture names of an entry hold at most this many characters.
constexpr int kPictureNameLength = sizeof Program().entry.bild - 1;

void FillLists(WindowHandle dialog) {
    ListSubdirectories(dialog, kDirectories, Program().remembered_directory.c_str(), kDirectoryPath);
    ListClear(dialog, kFiles);
    ListAddMatchingFiles(dialog, kFiles, Pattern.c_str());
    // Entered once, the directory is the current one: a relative name such
    // as "../" would lead elsewhere the next time.
    Program().remembered_directory.clear();
}

void ShowInNameField(WindowHandle dialog, std::string_view text) {
    SetControlText(dialog, kName, text);
    SelectAllText(dialog, kName);
}

// A directory is offered with the pattern behind it, a file by its name.
void TakeListSelection(WindowHandle dialog, int list) {
    std::string path;
    const bool directory = ListSelectedPath(dialog, list, path);
    ShowInNameField(dialog, directory ? path + Pattern : path);
}

// A wildcard name: its directory part (up to the last '/') is entered and
// its pattern becomes the box's pattern.
void ChangeListing(WindowHandle dialog, const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) Program().remembered_directory = name.substr(0, slash + 1);
    Pattern = slash == std::string::npos ? name : name.substr(slash + 1);
    FillLists(dialog);
}

// Takes the preview away: the box shows no picture under another name.
void ClearPreview(WindowHandle dialog) {
    if (PreviewedName.empty() && !Program().title_reload_pending) return;
    PreviewedName.clear();
    FreePicture();
    InvalidateArea(dialog, &kPreviewArea, true);
}

// Loads `name` into the preview; a file that cannot be read leaves none.
ShownPictureLoad Preview(WindowHandle dialog, const std::string& name) {
    ClearPreview(dialog);
    const ShownPictureLoad load = LoadShownPicture(name.c_str(), kPreviewRoom);
    if (load != ShownPictureLoad::kFileMissing) Program().title_reload_pending = true;
    if (load == ShownPictureLoad::kLoaded) {
        PreviewedName = name;
        InvalidateArea(dialog, &kPreviewArea, true);
    }
    UpdateNow(dialog);
    return load;
}

// "zeigen", Enter and a double click in a list.
void Show(WindowHandle dialog) {
    const std::string name = ControlText(dialog, kName);
    if (name.find_first_of("*?") != std::string::npos) {
        ChangeListing(dialog, name);
    } else if (name.empty()) {
        ShowErrorBox(dialog, texts::kNoFileNameChosen, nullptr);
    } else {
        Preview(dialog, name);
    }
}

// The full path of `name`: as typed when absolute, else in the current
// directory. Empty, after its message, when it has no name the program can
// store.
std::string FullPictureName(const std::string& name) {
    if (name.front() == '/') return name;
    std::string path = CurrentDirectoryName();
    if (path.empty()) {
        ShowErrorBox(MainWindow(), texts::kPictureDirectoryUnnamed, texts::kCaptionWarning);
        return {};
    }
    if (path.back() != '/') path += '/';
    return path + name;
}

// Attaches the picture `name` to the entry: by its path from the
// collection's folder when it lies there, else by its full path. A name
// longer than the entry's picture field would name another file once cut:
// it is refused.
void Attach(const std::string& name) {
    const std::string path = FullPictureName(name);
    if (path.empty()) return;
    const std::string folder = EntryPictureFolder();
    const std::string stored = StoredPictureName(folder, path);
    if (stored.size() > static_cast<size_t>(kPictureNameLength)) {
        const std::string beside = (folder.empty() ? std::string("/") : folder) + kPictureFolderBeside;
        ShowErrorBox(MainWindow(), FormatText(texts::kPicturePathTooLong, kPictureNameLength, beside.c_str()),
                     texts::kCaptionWarning);
        return;
    }
    Program().chosen_picture = stored;
    std::snprintf(Program().entry.bild, sizeof Program().entry.bild, "%s", stored.c_str());
    Program().picture_chosen = true;
}

// "speichern": a pattern or an empty name chooses no file, and a file that
// cannot be shown is not attached (its message says why). The box ends
// either way.
void Save(WindowHandle dialog) {
    const std::string name = ControlText(dialog, kName);
    if (name.empty() || name.find('*') != std::string::npos) {
        ShowErrorBox(MainWindow(), texts::kNoFileChosen, texts::kCaptionWarning);
    } else if (name == PreviewedName) {
        Attach(name);
    } else {
        const ShownPictureLoad load = Preview(dialog, name);
        if (load == ShownPictureLoad::kFileMissing) ShowPictureError(texts::kPictureCannotOpen, name.c_str());
        if (load == ShownPictureLoad::kLoaded) Attach(name);
    }
    EndModalDialog(dialog, Program().picture_chosen ? 1 : 0);
}

void Open(WindowHandle dialog) {
    PreviewedName.clear();
    Program().remembered_directory.clear();
    Program().title_reload_pending = false;
    Program().picture_chosen = false;
    FillLists(dialog);
    ShowInNameField(dialog, Pattern);
    FocusControl(dialog, kName);
}

// While a preview is loaded, it covers the box from the top left corner.
bool PaintPreview(WindowHandle dialog) {
    if (!Program().title_reload_pending) return false;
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
        case kName:
            if (notification == kNotifyEditChanged && ControlText(dialog, kName) != PreviewedName) {
                ClearPreview(dialog);
            }
            return true;
        case kShow:
            Show(dialog);
            return true;
        case kSave:
            Save(dialog);
            return true;
        case kCancel:
            Program().title_reload_pending = false;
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
        case kMsgLeftButtonDoubleClick:
            if (PreviewedName.empty() || !kPreviewArea.Contains(UnpackPoint(second))) return 0;
            ShowLargerPicture(dialog, PreviewedName);
            return 1;
        default:
            return 0;
    }
}
