// The menu commands Öffnen and Löschen, and the collection named on the
// command line.
#include <string>
#include <string_view>

#include "collections/backup_commands.h"
#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "collections/recent_collections.h"
#include "common/codepages.h"
#include "engine/db.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// Open and delete begin alike: no collection stays open while the box shows.
void CloseBeforeChoice(uint16_t mode) {
    FileBoxCancelled = false;
    FileBoxMode = mode;
    if (Program().collection.IsOpen()) {
        CloseCollection();
        SetWindowCaption(MainWindow(), texts::kMainCaption);
    }
}

// The box puts the full path of the chosen file into Program().chosen_path.
bool ChooseCollection(const char* title) {
    return ShowFileBox(MainWindow(), title, kFileBoxFlags, texts::kCollectionPattern,
                       Program().chosen_path) != 0 &&
           !FileBoxCancelled;
}

// A data file that stays (another program holds it, the medium or folder
// is read-only) keeps its index too, and the user is told why. A missing
// index file is no reason for a message.
void DeleteCollectionFiles(const char* data_name) {
    const EngineStatus data = DbDeleteFile(DiskName(data_name).c_str());
    if (data != kDbOk) {
        ShowEngineError(MainWindow(), data);
        return;
    }
    const EngineStatus index = DbDeleteFile(DiskName(IndexNameOf(data_name).c_str()).c_str());
    if (index != kDbOk && index != kSysFileNotFound) ShowEngineError(MainWindow(), index);
}

}  // namespace

void OpenChosenCollection() {
    const StampCollection& collection = Program().collection;
    if (OpenCollectionOf(MainWindow(), Program().chosen_path.c_str())) {
        // The collection to work on is backed up before anything can change
        // it; the lists' runs open theirs only to read it.
        if (!collection.ReadOnly())
            BackUpOpenedCollection(MainWindow(), collection.Handle(), Program().chosen_path.c_str());
        ReadOwnerData(MainWindow());
        RememberRecentCollection(MainWindow(), Program().chosen_path);
    }
    FileBoxCancelled = false;
    SetCollectionCaption(Program().chosen_path.c_str());
}

void OpenCommand() {
    SetWindowCaption(MainWindow(), texts::kMainCaption);
    CloseBeforeChoice(kFileBoxOpen);
    if (ChooseCollection(texts::kOpenBoxTitle)) OpenChosenCollection();
}

void DeleteCommand() {
    CloseBeforeChoice(kFileBoxDelete);
    // Enter must not delete.
    if (ChooseCollection(texts::kDeleteBoxTitle) &&
        AskQuestionAbout(texts::kDeleteQuestion, Program().chosen_path.c_str(), texts::kCaptionWarning,
                         BoxDefault::kSecond))
        DeleteCollectionFiles(Program().chosen_path.c_str());
    Program().chosen_path.clear();
}

void OpenDroppedCollection(const char* name) {
    const std::string_view dropped = name;
    if (dropped.size() < 4 || !codepage::SameIgnoringCase(dropped.substr(dropped.size() - 4), kDataExtension))
        return;
    SetWindowCaption(MainWindow(), texts::kMainCaption);
    OpenNamedCollection(name);
}

// The name is taken as the file box takes a typed one: without an extension
// it gets that of the collection pattern, and it must name an existing file.
void OpenNamedCollection(const char* name) {
    std::string data_name = name;
    const size_t slash = data_name.rfind('/');
    if (data_name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        ReplaceExtension(data_name, kDataExtension);
    if (!FindExistingFile(data_name.c_str(), Program().chosen_path)) {
        ShowEngineError(MainWindow(), kSysFileNotFound);
        return;
    }
    OpenChosenCollection();
}
