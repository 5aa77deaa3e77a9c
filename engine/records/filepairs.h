// Creating, opening, linking, resizing and closing the files of a pair.
#pragma once

#include <cstdint>

#include "engine/db.h"

// Working record of one file's open.
struct OpenWork {
    OpenRequest* request = nullptr;
    DictEntry* dictionary = nullptr;
    uint16_t handle = 0;
    uint16_t partner = 0;  // the data file's handle when opening its index
    bool isIndex = false;
    bool created = false;
    uint16_t modeValues = 0;  // the request's mode values, shared mode dropped
    uint16_t fileStatus = 0;  // per-file status (a warning)
};

[[nodiscard]] EngineStatus OpenFile(OpenWork& work);
[[nodiscard]] EngineStatus OpenPair(DictEntry* dictionary, OpenRequest* request, uint16_t* handleOut);
// Links the two files and binds each key to the field it is built from;
// false when a key does not match its field (id, type, key length).
bool LinkPair(uint16_t dataHandle, uint16_t indexHandle);
// Closes one file.  A file that was not changed while open (a refused open,
// or one that was only read) is left as it was found: the time of closing
// in its header and its modification time stay, so that whoever compares
// files by size and time sees it unchanged.
[[nodiscard]] EngineStatus CloseFile(uint16_t handle);
[[nodiscard]] EngineStatus BuildHeader(uint16_t handle, DictEntry* dictionary, bool isIndex);
