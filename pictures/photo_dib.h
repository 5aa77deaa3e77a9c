// A picture read by the platform's picture reader, as the picture module
// holds every picture: a packed DIB, here of 24 bits.
#pragma once

#include "pictures/dib_file.h"
#include "platform/dib/dib_image.h"

// A 40-byte information header and the rows from the bottom up, each padded
// to 4 bytes; none (empty) when memory is short.
DibBlock PackedDib24(const dib::Image& image);
