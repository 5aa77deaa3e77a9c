// The colours of a picture's logical palette, and the colour table that
// names palette entries instead of colours.
#pragma once

#include <vector>

#include "pictures/dib_file.h"
#include "platform/types.h"

// The palette for a header block: one entry per colour table entry (at most
// 256, all that a pixel can name); for a 24-bit DIB without colour table
// the fixed 256 colours of 8 reds x 8 greens x 4 blues; else none (empty).
std::vector<Colour> DibPaletteColours(const DibBlock& header_block);

// Overwrites the colour table of a header block with the 16-bit palette
// indices 0, 1, 2 ..., one per colour table entry.
void ReplaceColoursWithIndices(DibBlock& header_block);
