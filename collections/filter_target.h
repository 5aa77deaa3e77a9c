// What a filter run may write into: a new file, or a filter list of its own
// kind that the user agrees to replace. Nothing else is ever converted.
#pragma once

#include <string>

#include "collections/collection_files.h"
#include "platform/types.h"
#include "stamps/list_kind.h"

// True when a filter of `kind` may fill the pair `names`: it does not exist
// yet, or it is a filter list of `kind` that the user agreed to replace and
// that has been emptied. An own stock list or a list of another kind is
// refused, naming the file; on a refusal, a No or a failure (shown) the pair
// is left as it was.
// The source's name and extension, as typed; and, by any other spelling of
// its path, the source file itself (Program().chosen_path), which would be
// overwritten by its own filter.
bool NamesSource(const std::string& target_data_name);

bool ClaimFilterTarget(WindowHandle dialog, ListKind kind, const PairNames& names);
