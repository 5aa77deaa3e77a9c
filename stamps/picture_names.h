// How an entry names its picture in the Bild field: a picture in the
// collection's folder or below it by its path from that folder, so that a
// collection moved or sent together with its picture folder keeps its
// pictures; any other by its full path. Names are CP1252, '/' separated.
#pragma once

#include <string>
#include <string_view>

// The folder of the collection whose data file is `data_name` (a full
// path), with a '/' behind; empty when it has none.
std::string CollectionFolder(std::string_view data_name);

// The name to store for the picture at `full_path` (absolute) in the
// collection in `folder` (CollectionFolder; empty: none open).
std::string StoredPictureName(std::string_view folder, std::string_view full_path);

// The path to open for a stored name: a relative one from `folder`, a full
// one as it stands.
std::string PicturePathOf(std::string_view folder, std::string_view stored);

// `path` with "." and ".." parts and doubled '/' taken out, by its text.
std::string NormalisedPath(std::string_view path);
