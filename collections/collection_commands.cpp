// The menu commands Öffnen and Löschen, and the collection named on the
// command line.
#include <string>

#include "collections/backup_commands.h"
#include "collections/collection_files.h"
#include "collections/collection_state.h"
#include "collections/file_box.h"
#include "engine/db.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "shell/message_boxes.h"
#include "shell/texts.h"

namespace {

// Open and delete begin alike: no collection stays open while the box shows.
void CloseBeforeChoice(uint16_t mode) {
    FileBoxCancelled = false;
    FileBoxMode = mode;
    if (CollectionOpen) {
        CloseCollection();
        SetWindowCaption(MainWindow(), texts::kMainCaption);
    }
}

// The box puts the full path of the chosen file into ChosenPath.
bool ChooseCollection(const char* title) {
    return ShowFileBox(MainWindow(), title, kFileBoxFlags, texts::kCollectionPattern, ChosenPath) != 0 &&
           !FileBoxCancelled;
}

// A data file that stays (another program holds it, the medium or folder
// is read-only) keeps its index too, and the user is told why. A missing
// index file is no reason for a message.
void DeleteCollectionFiles(const char* data_name) {
    LastEngineStatus = DbDeleteFile(DiskName(data_name).c_str());
    if (LastEngineStatus != kDbOk) {
        ShowEngineError(MainWindow(), LastEngineStatus);
        return;
    }
    LastEngineStatus = DbDeleteFile(DiskName(IndexNameOf(data_name).c_str()).c_str());
    if (LastEngineStatus != kDbOk && LastEngineStatus != kSysFileNotFound)
        ShowEngineError(MainWindow(), LastEngineStatus);
}

}  // namespace

void OpenChosenCollection() {
    if (OpenCollectionOf(MainWindow(), ChosenPath.c_str())) {
        // The collection to work on is backed up before anything can change
        // it; the lists' runs open theirs only to read it.
        if (!CollectionReadOnly) BackUpOpenedCollection(MainWindow(), CollectionHandle, ChosenPath.c_str());
        ReadOwnerData(MainWindow());
    }
    FileBoxCancelled = false;
    SetCollectionCaption(ChosenPath.c_str());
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
        AskQuestionAbout(texts::kDeleteQuestion, ChosenPath.c_str(), texts::kCaptionWarning,
                         BoxDefault::kSecond))
        DeleteCollectionFiles(ChosenPath.c_str());
    ChosenPath.clear();
}

// The name is taken as the file box takes a typed one: without an extension
// it gets that of the collection pattern, and it must name an existing file.
void OpenCollectionAtStart(const char* name) {
    std::string data_name = name;
    const size_t slash = data_name.rfind('/');
    if (data_name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        ReplaceExtension(data_name, kDataExtension);
    if (!FindExistingFile(data_name.c_str(), ChosenPath)) {
        LastEngineStatus = kSysFileNotFound;
        ShowEngineError(MainWindow(), LastEngineStatus);
        return;
    }
    OpenChosenCollection();
}
