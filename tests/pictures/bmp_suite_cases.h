// What becomes of every file of the BMP suite: loaded (and, where the suite
// has a reference picture, converted pixel-exact against it), or refused
// with the reason its message gives.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "pictures/picture_messages.h"

struct SuiteCase {
    const char* file;
    const char* reference;   // PNG under ref/, or null
    const char* reason;      // why a refused file cannot be shown, or null when it loads
    bool by_reader = false;  // read by the platform's picture reader, not the program's own decoder
    // How far a channel may differ from the reference: 16-bit colours are
    // widened to 8 bits by another rounding than the suite's.
    int tolerance = 0;
};

// b/reallybig.bmp claims 3000000 x 2000000 pixels.
inline constexpr char kReallyBigReason[] =
    "Sie ist mit 3000000 x 2000000 Bildpunkten zu gro\xDF (h\xF6"
    "chstens 100 Millionen).";

inline constexpr SuiteCase kSuiteCases[] = {
    // Good files in our formats.
    {"g/pal1.bmp", "pal1.png", nullptr},
    {"g/pal1wb.bmp", "pal1.png", nullptr},
    {"g/pal1bg.bmp", "pal1bg.png", nullptr},
    {"g/pal4.bmp", "pal4.png", nullptr},
    {"g/pal4gs.bmp", "pal4gs.png", nullptr},
    {"g/pal4rle.bmp", "pal4.png", nullptr},
    {"g/pal8.bmp", "pal8.png", nullptr},
    {"g/pal8-0.bmp", "pal8.png", nullptr},
    {"g/pal8gs.bmp", "pal8gs.png", nullptr},
    {"g/pal8rle.bmp", "pal8.png", nullptr},
    {"g/pal8w124.bmp", "pal8w124.png", nullptr},
    {"g/pal8w125.bmp", "pal8w125.png", nullptr},
    {"g/pal8w126.bmp", "pal8w126.png", nullptr},
    {"g/pal8topdown.bmp", "pal8.png", nullptr},
    {"g/pal8nonsquare.bmp", "pal8nonsquare-e.png", nullptr},  // pixels as stored
    {"g/pal8os2.bmp", "pal8.png", nullptr},
    {"g/rgb24.bmp", "rgb24.png", nullptr},
    {"g/rgb24pal.bmp", "rgb24.png", nullptr},
    // Good files the platform's picture reader reads: V4 and V5 headers, 16
    // and 32 bits with bit fields.
    {"g/pal8v4.bmp", "pal8.png", nullptr, true},
    {"g/pal8v5.bmp", "pal8.png", nullptr, true},
    {"g/rgb16.bmp", "rgb16.png", nullptr, true, 8},
    {"g/rgb16bfdef.bmp", "rgb16.png", nullptr, true, 8},
    {"g/rgb16-565.bmp", "rgb16-565.png", nullptr, true, 8},
    {"g/rgb16-565pal.bmp", "rgb16-565.png", nullptr, true, 8},  // has a palette, but 16 bits
    {"g/rgb32.bmp", "rgb24.png", nullptr, true},
    {"g/rgb32bf.bmp", "rgb24.png", nullptr, true},
    {"g/rgb32bfdef.bmp", "rgb24.png", nullptr, true},

    // Questionable files with one sound reading load: a palette of a single
    // entry, short (core header) or of more than 256 entries, unused bytes
    // before the bits, wrong file size fields. Pixels that RLE data leaves
    // undefined are black, as the suite's "-b" references show.
    {"q/pal1p1.bmp", "pal1p1.png", nullptr},
    {"q/pal4rletrns.bmp", "pal4rletrns-b.png", nullptr},
    {"q/pal4rlecut.bmp", "pal4rlecut-b.png", nullptr},
    {"q/pal8rletrns.bmp", "pal8rletrns-b.png", nullptr},
    {"q/pal8rlecut.bmp", "pal8rlecut-b.png", nullptr},
    {"q/pal8offs.bmp", "pal8.png", nullptr},
    {"q/pal8oversizepal.bmp", "pal8.png", nullptr},
    {"q/pal8os2sp.bmp", "pal8.png", nullptr},
    {"q/pal8os2-sz.bmp", "pal8.png", nullptr},
    {"q/pal8os2-hs.bmp", "pal8.png", nullptr},
    {"q/pal8os2v2-40sz.bmp", "pal8.png", nullptr},
    {"q/rgb24largepal.bmp", "rgb24.png", nullptr},
    // Questionable files of other kinds: those with bit fields, alpha and
    // OS/2 headers load (bit fields of unusual widths are widened to 8 bits
    // otherwise than the suite's references do, so they are not compared);
    // Huffman, 2-bit, 64-bit, embedded JPEG or PNG and 24-bit RLE are refused.
    {"q/pal1huffmsb.bmp", nullptr, texts::kPictureReasonDamaged},
    {"q/pal2.bmp", nullptr, texts::kPictureReasonDamaged},  // 2 bits: palette, but no conversion
    {"q/pal2color.bmp", nullptr, texts::kPictureReasonDamaged},
    {"q/pal8os2v2.bmp", "pal8.png", nullptr, true},
    {"q/pal8os2v2-16.bmp", nullptr, texts::kPictureReasonDamaged},
    {"q/pal8os2v2-sz.bmp", "pal8.png", nullptr, true},
    {"q/rgb16-231.bmp", nullptr, nullptr, true},
    {"q/rgb16-3103.bmp", nullptr, nullptr, true},
    {"q/rgb16faketrns.bmp", nullptr, nullptr, true},
    {"q/rgba16-1924.bmp", nullptr, nullptr, true},
    {"q/rgba16-4444.bmp", nullptr, nullptr, true},
    {"q/rgba16-5551.bmp", nullptr, nullptr, true},
    {"q/rgb24jpeg.bmp", nullptr, texts::kPictureReasonDamaged},
    {"q/rgb24png.bmp", nullptr, texts::kPictureReasonDamaged},
    {"q/rgb24lprof.bmp", "rgb24.png", nullptr, true},
    {"q/rgb24rle24.bmp", nullptr, texts::kPictureReasonDamaged},
    {"q/rgb32-111110.bmp", nullptr, nullptr, true},
    {"q/rgb32-7187.bmp", nullptr, nullptr, true},
    {"q/rgb32-xbgr.bmp", "rgb24.png", nullptr, true},
    {"q/rgb32fakealpha.bmp", "rgb24.png", nullptr, true},
    {"q/rgb32h52.bmp", nullptr, texts::kPictureReasonDamaged},
    {"q/rgba32-1.bmp", "rgba32.png", nullptr, true},
    {"q/rgba32-1010102.bmp", nullptr, nullptr, true},
    {"q/rgba32-2.bmp", "rgba32.png", nullptr, true},
    {"q/rgba32-61754.bmp", nullptr, nullptr, true},
    {"q/rgba32-81284.bmp", nullptr, nullptr, true},
    {"q/rgba32abf.bmp", nullptr, texts::kPictureReasonDamaged},
    {"q/rgba32h56.bmp", nullptr, texts::kPictureReasonDamaged},
    {"q/rgba64.bmp", nullptr, texts::kPictureReasonDamaged},

    // Bad files. Refused where the damage is in what is read.
    {"b/badbitcount.bmp", nullptr, texts::kPictureReasonDamaged},  // its palette is fine
    {"b/badheadersize.bmp", nullptr, texts::kPictureReasonDamaged},
    {"b/badpalettesize.bmp", nullptr, texts::kPictureReasonDamaged},  // colour table beyond the file
    {"b/badplanes.bmp", nullptr, texts::kPictureReasonDamaged},
    {"b/badwidth.bmp", nullptr, texts::kPictureReasonDamaged},
    {"b/reallybig.bmp", nullptr, kReallyBigReason},
    {"b/rgb16-880.bmp", "rgb16-880.png", nullptr, true},
    {"b/rletopdown.bmp", nullptr, texts::kPictureReasonDamaged},
    {"b/shortfile.bmp", nullptr, texts::kPictureReasonDamaged},
    // Loaded where the damage lies in fields we do not use (densities, the
    // file and image size fields: the bits are read as far as the file
    // holds them), in pixel indices beyond the palette (black), or in RLE
    // data the decoder's rules read safely: runs cut at the end of their
    // row, deltas past the right edge drop the rest of the row, deltas
    // above the top end the picture.
    {"b/baddens1.bmp", nullptr, nullptr},
    {"b/baddens2.bmp", nullptr, nullptr},
    {"b/badbitssize.bmp", nullptr, nullptr},
    {"b/badfilesize.bmp", nullptr, nullptr},
    {"b/pal8badindex.bmp", nullptr, nullptr},
    {"b/badrle.bmp", nullptr, nullptr},
    {"b/badrle4.bmp", nullptr, nullptr},
    {"b/badrlebis.bmp", nullptr, nullptr},
    {"b/badrle4bis.bmp", nullptr, nullptr},
    {"b/badrleter.bmp", nullptr, nullptr},
    {"b/badrle4ter.bmp", nullptr, nullptr},
};

// A test name from the file name: "g/pal8-0.bmp" gives "g_pal8_0_bmp".
inline std::string SuiteCaseName(const testing::TestParamInfo<SuiteCase>& info) {
    std::string name = info.param.file;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}
