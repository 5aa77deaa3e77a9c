// The menu Börse, Listenvergleich: a filter file received from another
// collector is compared with the own stock list, and every foreign record
// that meets an own offer or wish is marked "*" in the foreign file. The
// own collection is only read.
#pragma once

#include "platform/types.h"

// Menu command 140.
void CompareListsCommand();

// Chooses the foreign file and compares it with the open own collection;
// tells the counts, or how far a run that failed got.
void CompareLists(WindowHandle main_window);
