// The picture file an entry names, found from the open collection's folder
// (stamps/picture_names.h).
#pragma once

#include <string>

// The folder of the open collection, with a '/' behind; empty when none is
// open or it has no name the program can give.
std::string EntryPictureFolder();

// The path to open for an entry's picture name `bild`.
std::string EntryPicturePath(const char* bild);
