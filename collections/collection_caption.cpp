// The main window's caption, which names the open collection.
#include <cstring>
#include <string>

#include "collections/collection_files.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

void SetCollectionCaption(const char* data_name) {
    // After a failed open no collection is named: an old caption would
    // claim one that is not open.
    if (!Program().collection.IsOpen()) {
        SetWindowCaption(MainWindow(), texts::kMainCaption);
        return;
    }
    const char* slash = std::strrchr(data_name, '/');
    const char* file = slash ? slash + 1 : data_name;
    const char* dot = std::strrchr(file, '.');
    const std::string name(file, dot ? static_cast<size_t>(dot - file) : std::strlen(file));
    const std::string extension(dot ? dot : "");
    const std::string sammelgebiet(OwnerText(Program().collection.Owner().sammelgebiet));
    const std::string nachname(OwnerText(Program().collection.Owner().nachname));
    SetWindowCaption(
        MainWindow(),
        FormatText(texts::kCollectionCaption, name.c_str(), extension.c_str(), sammelgebiet.c_str(),
                   ListKindName(Program().collection.Owner().list_kind), nachname.c_str()));
}
