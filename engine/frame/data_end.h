// The end of an open file's data area and the room the file holds beyond
// it: what appending records and index nodes moves.
#pragma once

#include <cstdint>

#include "engine/db.h"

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
