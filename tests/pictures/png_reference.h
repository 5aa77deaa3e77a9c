// Reads a PNG reference picture into the decoder's image form.
#pragma once

#include <string>

#include "platform/dib/dib_image.h"

// False when the file cannot be read as a PNG.
bool ReadPngReference(const std::string& path, dib::Image& image);
