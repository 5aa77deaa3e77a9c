// Reading DIB and BMP files into memory blocks.
//
// A header block holds a 40-byte information header followed by the colour
// table as 4-byte entries; a whole DIB holds the same followed by the bits.
// A 12-byte core header is widened to this form on reading, so every block
// has the 40-byte form, and its colours-used field is never 0 when there is
// a colour table: the table has exactly that many entries. An empty block
// means "none".
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/dib_source.h"

using DibBlock = std::vector<uint8_t>;

// Reads from bits in pieces of at most this many bytes.
inline constexpr size_t kReadPiece = 32768;

// Colour table entries of the header at `header` (40-byte or 12-byte form):
// its colours-used field if not 0, else 2, 16 or 256 for 1, 4 or 8 bits, 0
// for any other bit count; for a 12-byte header the bit count alone.
uint32_t DibColorCount(const uint8_t* header);

// Reads the optional 14-byte "BM" file header, the information header and the
// colour table from the current position of `file`. Leaves the file at the
// bits: at the file header's bits offset when it gives one, else right behind
// the colour table. Fills in an image size of 0 and a colours-used field of
// 0. None when the data is shorter than the headers or the colour table, or
// the header size is neither 12 nor 40.
DibBlock ReadDibHeader(DibSource& file);

// ReadDibHeader followed by the bits: as many as the image size field names,
// but never more than the file still holds. None when the headers cannot be
// read or memory is short.
DibBlock ReadWholeDib(DibSource& file);
// The same for the file `file_name`; none when it cannot be opened.
DibBlock ReadWholeDib(const char* file_name);
