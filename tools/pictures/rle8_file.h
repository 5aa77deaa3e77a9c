// Writes an IndexedImage as a BMP file compressed with RLE8.
#pragma once

#include <string>
#include <vector>

#include "tools/pictures/indexed_image.h"

// RLE8 data of the picture, bottom row first: runs of 3 or more equal
// pixels encoded, other pixels in absolute runs (a lone one or two as runs
// of 1), each row closed by an end of line, the last by an end of bitmap.
std::vector<uint8_t> EncodeRle8(const IndexedImage& image);

// The whole file: 14-byte file header, 40-byte information header, the
// palette and the RLE8 data. False when the file cannot be written.
bool WriteRle8File(const std::string& path, const IndexedImage& image,
                   const std::vector<PaletteColour>& palette);
