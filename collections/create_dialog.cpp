// The menu command Neu: the dialog ANLEGEN names a new collection, moving
// through the directories on the way, and creates it.
#include <cstring>
#include <string>

#include "collections/collection_files.h"
#include "collections/collection_state.h"
#include "engine/db.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "resources/collection_templates.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"
#include "shell/texts.h"

using namespace create_dialog;

namespace {

// Combined with a chosen directory into a navigation text; a typed pattern
// replaces it for later uses of the dialog as well. It is kept whole: names
// here are not limited to the old 8.3 form.
char g_pattern[kFileNameSize] = "*.ZBK";
// A directory chosen with a single click, followed by the pattern.
char g_pending[kFileNameSize] = "";

bool HasWildcard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

// Lists the subdirectories of the remembered directory, which becomes the
// current one. It is kept as an absolute path, so that it names the same
// directory whatever the current one is when the dialog opens next. One
// that cannot be entered any more is forgotten, and so is a way up ("..")
// once it has been taken.
void ListRememberedDirectory(WindowHandle dialog) {
    if (!ListSubdirectories(dialog, kDirectories, RememberedDirectory, kDirectoryPath)) {
        RememberedDirectory[0] = '\0';
        ListSubdirectories(dialog, kDirectories, ".", kDirectoryPath);
    }
    if (RememberedDirectory[0] == '\0') return;
    if (std::strstr(RememberedDirectory, "..") ||
        CurrentDirectoryName(RememberedDirectory, sizeof RememberedDirectory) == 0) {
        RememberedDirectory[0] = '\0';
    }
}

// A text with '*' or '?': the part up to its last '/' is the directory to
// go to, the rest the new pattern.
void Navigate(WindowHandle dialog, const std::string& text) {
    const size_t slash = text.rfind('/');
    if (slash != std::string::npos)
        CopyName(RememberedDirectory, std::string_view(text).substr(0, slash + 1));
    CopyName(g_pattern, slash == std::string::npos ? text : text.substr(slash + 1));
    // The pending text named a directory relative to the one just left.
    g_pending[0] = '\0';
    ListRememberedDirectory(dialog);
    FocusControl(dialog, kName);
}

void RememberChosenDirectory(WindowHandle dialog) {
    char path[kFileNameSize];
    if (ListSelectedPath(dialog, kDirectories, path, sizeof path))
        CopyName(g_pending, std::string(path) + g_pattern);
}

// A name that is taken is never created over: an existing collection is
// opened as Öffnen opens it, its owner data untouched, and an index file
// left without its data file, which would refuse every entry of a new
// one, goes only when the user agrees. False when nothing was done.
bool CreateOrOpen(WindowHandle dialog, const PairNames& names) {
    char found[kFileNameSize];
    if (FindExistingFile(names.data, found, sizeof found)) {
        if (!AskQuestionAbout(texts::kCollectionExists, found, texts::kCaptionNotice, BoxDefault::kFirst))
            return false;
        CopyName(ChosenPath, found);
        OpenChosenCollection();
        return true;
    }
    if (FindExistingFile(names.index, found, sizeof found)) {
        if (!AskQuestionAbout(texts::kLeftoverIndex, found, texts::kCaptionWarning, BoxDefault::kSecond))
            return false;
        LastEngineStatus = DbDeleteFile(DiskName(found).c_str());
        if (LastEngineStatus != kDbOk) {
            ShowEngineError(dialog, LastEngineStatus);
            return false;
        }
    }
    CreateCollection(dialog, names.data, names.index);
    return true;
}

void Create(WindowHandle dialog) {
    char name[kFileNameSize];
    ControlText(dialog, kName, name, sizeof name);
    if (name[0] == '\0') CopyName(name, g_pending);
    if (HasWildcard(name)) {
        Navigate(dialog, name);
        return;
    }
    if (name[0] == '\0') {
        ShowErrorBox(dialog, texts::kNoFileNameChosen, nullptr);
        return;
    }
    if (CreateOrOpen(dialog, PairNamesOf(name))) {
        EndModalDialog(dialog, kCreate);
        return;
    }
    FocusControl(dialog, kName);
}

}  // namespace

intptr_t ANLEGENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitDialog:
            g_pending[0] = '\0';
            ListRememberedDirectory(dialog);
            SelectAllText(dialog, kName);
            FocusControl(dialog, kName);
            return 0;
        case kMsgCommand:
            switch (first) {
                case kDirectories:
                    if (second == kNotifyListSelectionChanged) RememberChosenDirectory(dialog);
                    if (second == kNotifyListDoubleClicked && HasWildcard(g_pending))
                        Navigate(dialog, g_pending);
                    return 1;
                case kCreate:
                    Create(dialog);
                    return 1;
                case kCancel:
                    EndModalDialog(dialog, kCancel);
                    return 1;
                case kHelp:
                    RequestHelp(help_code::kCreateFile);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

void CreateCommand() {
    SetWindowCaption(MainWindow(), texts::kMainCaption);
    RunModalDialog(MainWindow(), ANLEGEN, ANLEGENDLG, 0);
}
