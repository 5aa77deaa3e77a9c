/*
 * Derives the folder of the open collection from its data name and resolves an entry's picture
 * name against it.
 */
#include "pictures/entry_picture.h"

#include "platform/files.h"
#include "stamps/picture_names.h"
#include "ui/program_state.h"

std::string EntryPictureFolder() {
    if (!Program().collection.IsOpen()) return {};
    std::string data_name = Program().collection.DataName();
    if (data_name.empty()) return {};
    // A relative data name is completed first: "b/c" in the directory "/a" becomes "/a/b/c".
    if (data_name.front() != '/') {
        const std::string current = CurrentDirectoryName();
        if (current.empty()) return {};
        data_name = current + "/" + data_name;
    }
    return CollectionFolder(data_name);
}

std::string EntryPicturePath(const char* bild) { return PicturePathOf(EntryPictureFolder(), bild); }
