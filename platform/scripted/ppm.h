// Binary PPM (P6) images of snapshots.
#pragma once

#include <string>

#include "platform/dib/dib_image.h"

namespace platform {

bool WritePpm(const std::string& path, const dib::Image& image);

}  // namespace platform
