// The open collection of the main window: at most one at a time.
#pragma once

#include <cstdint>

#include "engine/db.h"

extern bool CollectionOpen;
// Engine handle of the open collection's data file.
extern uint16_t CollectionHandle;
// The current record, and the before-image of an update or the foreign
// record of a comparison; both hold a whole record of dictionary 1.
extern RecordBuffer MainRecord;
extern RecordBuffer SecondRecord;
