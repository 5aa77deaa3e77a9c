// Reading picture files of the formats collectors' cameras, scanners and
// image programs write: PNG, JPEG, WebP, TIFF, GIF (its first frame) and BMP
// of every header kind (V4 and V5 with bit fields and alpha included). Both
// backends read through the same decoders, so tests see what the program
// shows.
//
// A picture comes back upright (a photo's EXIF orientation applied), its
// alpha laid over black, and no larger than the room it is read for: it is
// decoded at that size where the format allows it (JPEG), so a photo of many
// megapixels is never held whole. It is never enlarged.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/dib/dib_image.h"

enum class PictureReadResult : uint8_t {
    kOk,
    kCannotOpen,     // no ordinary file that can be opened for reading
    kUnknownFormat,  // no reader knows the bytes
    kTooLarge,       // its size, as its header gives it, exceeds kMaxPicturePixels
    kDamaged,        // broken, cut short or decoded with errors
};

// The most pixels a picture may have in its file, whatever size it is read at.
inline constexpr int64_t kMaxPicturePixels = int64_t{100} * 1000 * 1000;

// What the file holds, as the picture information tells it.
struct PictureFacts {
    std::string format;  // "PNG", "JPEG", "WebP", "TIFF", "GIF", "BMP"
    int width = 0;       // as the file holds it, turned upright, before any scaling
    int height = 0;
    int depth = 0;  // bits per pixel of the stored colours
    int64_t file_bytes = 0;
};

// The room a picture is read for, in pixels; a side of 0 sets no limit.
struct PictureRoom {
    int width = 0;
    int height = 0;
};

// Reads the file the program names `name` (CP1252, letter case resolved as
// files.h does). On kOk `image` holds the picture fitted into `room`; on any
// other result it is empty. `facts` is filled as far as the file was read.
PictureReadResult ReadPictureFile(const char* name, PictureRoom room, dib::Image& image, PictureFacts& facts);
// The same for bytes in memory (file_bytes is their count).
PictureReadResult ReadPictureBytes(std::span<const uint8_t> bytes, PictureRoom room, dib::Image& image,
                                   PictureFacts& facts);
