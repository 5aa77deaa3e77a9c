// The menu command Neu: the dialog ANLEGEN names a new collection, moving
// through the directories on the way, and creates it.
#include <string>

#include "collections/collection_files.h"
#include "engine/db.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "resources/collection_templates.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace create_dialog;

namespace {

// Combined with a chosen directory into a navigation text; a typed pattern
// replaces it for later uses of the dialog as well. It is kept whole: names
// here are not limited to the old 8.3 form.
std::string g_pattern = "*.ZBK";
// A directory chosen with a single click, followed by the pattern.
std::string g_pending;

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// Lists the subdirectories of the remembered directory, which becomes the
// current one. It is kept as an absolute path, so that it names the same
// directory whatever the current one is when the dialog opens next. One
// that cannot be entered any more is forgotten, and so is a way up ("..")
// once it has been taken.
void ListRememberedDirectory(WindowHandle dialog) {
    if (!ListSubdirectories(dialog, kDirectories, Program().remembered_directory.c_str(), kDirectoryPath)) {
        Program().remembered_directory.clear();
        ListSubdirectories(dialog, kDirectories, ".", kDirectoryPath);
    }
    if (Program().remembered_directory.empty()) return;
    Program().remembered_directory = Program().remembered_directory.find("..") == std::string::npos
                                         ? CurrentDirectoryName()
                                         : std::string();
}

// A text with '*' or '?': the part up to its last '/' is the directory to
// go to, the rest the new pattern.
void Navigate(WindowHandle dialog, const std::string& text) {
    const size_t slash = text.rfind('/');
    if (slash != std::string::npos) Program().remembered_directory = text.substr(0, slash + 1);
    g_pattern = slash == std::string::npos ? text : text.substr(slash + 1);
    // The pending text named a directory relative to the one just left.
    g_pending.clear();
    ListRememberedDirectory(dialog);
    FocusControl(dialog, kName);
}

void RememberChosenDirectory(WindowHandle dialog) {
    std::string path;
    if (ListSelectedPath(dialog, kDirectories, path)) g_pending = path + g_pattern;
}

// A name that is taken is never created over: an existing collection is
// opened as Öffnen opens it, its owner data untouched, and an index file
// left without its data file, which would refuse every entry of a new
// one, goes only when the user agrees. False when nothing was done.
bool CreateOrOpen(WindowHandle dialog, const PairNames& names) {
    std::string found;
    if (FindExistingFile(names.data.c_str(), found)) {
        if (!AskQuestionAbout(texts::kCollectionExists, found.c_str(), texts::kCaptionNotice,
                              BoxDefault::kFirst))
            return false;
        Program().chosen_path = found;
        OpenChosenCollection();
        return true;
    }
    if (FindExistingFile(names.index.c_str(), found)) {
        if (!AskQuestionAbout(texts::kLeftoverIndex, found.c_str(), texts::kCaptionWarning,
                              BoxDefault::kSecond))
            return false;
        const EngineStatus status = DbDeleteFile(DiskName(found.c_str()).c_str());
        if (status != kDbOk) {
            ShowEngineError(dialog, status);
            return false;
        }
    }
    CreateCollection(dialog, names.data.c_str(), names.index.c_str());
    return true;
}

void Create(WindowHandle dialog) {
    std::string name = ControlText(dialog, kName);
    if (name.empty()) name = g_pending;
    if (HasWildcard(name)) {
        Navigate(dialog, name);
        return;
    }
    if (name.empty()) {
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
            g_pending.clear();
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
