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
// Whether a close stamps the time of closing into the header: not for a
// file whose open was refused, which is left as it was found.
enum class ClosingTime { kStamp, kKeep };
[[nodiscard]] EngineStatus CloseFile(uint16_t handle, ClosingTime closingTime = ClosingTime::kStamp);
[[nodiscard]] EngineStatus BuildHeader(uint16_t handle, DictEntry* dictionary, bool isIndex);
