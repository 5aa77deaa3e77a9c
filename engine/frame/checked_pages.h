// What an index file holds of the nodes this program checked: a bit per
// block, set while the file has there the bytes of a node that passed its
// structure check and that the cache read unchanged or wrote itself.  Such a
// page needs no new check when it is read back.
//
// Only a file held alone keeps these bits: in shared mode another program
// may write between operations.  A file's bits go when its pages are
// discarded or dropped, when its data area shrinks and when it is closed.
#pragma once

#include <cstdint>

#include "engine/frame/fileformat.h"

// Records whether the file now holds a checked node at `position`; a bit
// that finds no memory stays clear, which only costs a check later.
void RememberChecked(FileControlBlock* fcb, uint32_t position, bool checked);
bool HoldsChecked(const FileControlBlock* fcb, uint32_t position);
void ForgetChecked(FileControlBlock* fcb);
