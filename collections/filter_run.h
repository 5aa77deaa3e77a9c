// A filter run: the records of the open own stock list that carry the
// letter of a filter kind are copied into a filter file, without what the
// other party must not see.
#pragma once

#include "platform/types.h"
#include "stamps/list_kind.h"

// Creates (or opens) the filter file with the source's owner data made a
// list of `kind`, copies the selected records into it and tells the count;
// a run that failed part-way says how far it got. The wait cursor shows
// and `dialog` holds the mouse while it runs.
void RunFilter(WindowHandle dialog, ListKind kind, const char* data_name, const char* index_name);
// Creates (or opens) the filter file and writes the open collection's
// owner data into its header as a list of `kind`; the file is closed again.
// False, shown, on a failure.
bool CreateFilterFile(WindowHandle dialog, ListKind kind, const char* data_name, const char* index_name);
