// Checks on the bytes of a picture file that its decoder does not make: a
// BMP or a GIF cut short still decodes, with the missing part made up, and a
// PNG cut behind its pixel data decodes as if whole.
#pragma once

#include <cstdint>
#include <span>

namespace picture_checks {

enum class Kind : uint8_t { kUnknown, kBmp, kGif, kJpeg, kPng, kTiff, kWebp };

// The format the first bytes announce.
Kind KindOf(std::span<const uint8_t> bytes);

// False when a BMP's bits, as its headers give their place and size, end
// behind the data.
bool BmpComplete(std::span<const uint8_t> bytes);

// False when a PNG ends before its closing IEND chunk does.
bool PngComplete(std::span<const uint8_t> bytes);

// False when a GIF ends before the data of its first picture does.
bool GifFirstFrameComplete(std::span<const uint8_t> bytes);

// The bits per pixel a BMP's header gives; 0 when the header is short.
int BmpBitCount(std::span<const uint8_t> bytes);
// The width and height a BMP's header gives (a height counts rows either
// way up); false when the header is short.
bool BmpSize(std::span<const uint8_t> bytes, int64_t& width, int64_t& height);
// The bits per pixel of a GIF's global colour table; 0 when it has none.
int GifBitsPerPixel(std::span<const uint8_t> bytes);

}  // namespace picture_checks
