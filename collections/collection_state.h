// The open collection of the main window: at most one at a time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/db.h"

extern bool CollectionOpen;
// The open collection was opened only for reading (print and export, or a
// read-only medium): nothing in it may be changed.
extern bool CollectionReadOnly;
// Engine handle of the open collection's data file.
extern uint16_t CollectionHandle;
// The current record, and the before-image of an update or the foreign
// record of a comparison; both hold a whole record of dictionary 1.
extern RecordBuffer MainRecord;
extern RecordBuffer SecondRecord;
// The data file name of the open collection (or of the one being opened or
// created), CP1252, as the caption shows it.
extern std::string CollectionDataName;
// Full path of the last file chosen in the file selection box.
extern std::string ChosenPath;
