// Turns the bits of a DIB into an Image: 1, 4, 8 and 24 bits per pixel,
// uncompressed (bottom-up, or top-down for a negative height), RLE8 and RLE4.
//
// Invariants, whatever the input holds: nothing outside `bits`, `colours` or
// the image is ever read or written; the image starts black, so pixels the
// data never reaches (skipped by a delta, after an early end of line or end
// of bitmap, or behind truncated RLE data) stay black; a run or absolute run
// is cut at the end of its row and never spills into the next one.
#pragma once

#include <cstdint>
#include <span>

#include "platform/dib/dib_header.h"
#include "platform/dib/dib_image.h"

namespace dib {

// Largest picture accepted: each side and the whole area.
inline constexpr int32_t kMaxSide = 32767;
inline constexpr int64_t kMaxPixels = int64_t{1} << 24;

enum class DecodeResult {
    kOk,
    kBadHeader,    // planes not 1, width or height out of range
    kUnsupported,  // bit count, compression or top-down RLE not supported
    kTooLarge,     // more than kMaxPixels
    kShortData,    // uncompressed bits shorter than the picture needs
};

// Decodes `bits` as described by `header` (a 40-byte form header; its image
// size field is not used). `colours` gives the colour of each pixel index;
// a pixel whose index lies beyond it is black. On any result but kOk the
// image is left empty.
DecodeResult DecodeBits(const InfoHeader& header, std::span<const uint32_t> colours,
                        std::span<const uint8_t> bits, Image& image);

// Decodes a packed DIB: a 40-byte or 12-byte header, its colour table (RGB
// entries) and the bits right behind it.
DecodeResult DecodePackedDib(std::span<const uint8_t> packed, Image& image);

// Decodes a DIB given in two parts, as the graphics services take it:
// `header` is a 40-byte information header followed by its colour table of
// 4-byte RGB entries, `bits` the rows.
DecodeResult DecodeDib(std::span<const uint8_t> header, std::span<const uint8_t> bits, Image& image);
// The same for a colour table of 16-bit indices into `palette` (entries
// 0xRRGGBB; the top byte is ignored).
DecodeResult DecodeDibWithPalette(std::span<const uint8_t> header, std::span<const uint8_t> bits,
                                  std::span<const uint32_t> palette, Image& image);

}  // namespace dib
