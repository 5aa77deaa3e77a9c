// Offering to repair a collection that cannot be opened as it is: its index
// is missing or not its own, or it was not closed properly. The repair is
// the engine's, as velmaro-check --repair runs it, after backups of both
// files.
#pragma once

#include "platform/types.h"
#include "stamps/stamp_collection.h"

// Says what is wrong and asks whether to repair; repairs on Yes. Every
// outcome is said in a box: the repair done, the collection not opened
// (No), or the repair refused or failed (nothing changed then). True when
// the pair was repaired and can be opened again. Names are CP1252, as
// the program shows them.
bool OfferRepair(WindowHandle owner, PairTrouble trouble, const char* data_name, const char* index_name);
