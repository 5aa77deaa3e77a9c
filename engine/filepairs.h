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
[[nodiscard]] EngineStatus CloseFile(uint16_t handle);
[[nodiscard]] EngineStatus BuildHeader(uint16_t handle, DictEntry* dictionary, bool isIndex);
// Moves the end of data, resizing the file in growth units; with `fill` the
// spare space up to the allocated size gets filler.
EngineStatus SetDataEnd(uint16_t handle, uint32_t newEnd, bool fill);
// Makes the file hold at least `bytes` beyond the end of data without moving
// it, so that appending them later needs no growth that could fail; the
// close gives back what was not used.  The host's status when it refuses.
[[nodiscard]] EngineStatus ReserveDataRoom(uint16_t handle, uint32_t bytes);

// The text written at offset 10 of every filler chunk.
constexpr char kFillerBanner[] = "! Marblefox Database Manager !";
constexpr uint32_t kFillerChunk = 31744;
