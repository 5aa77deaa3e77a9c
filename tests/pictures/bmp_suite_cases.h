// What becomes of every file of the BMP suite: loaded (and, where the suite
// has a reference picture, converted pixel-exact against it), or refused
// with the message it ends in.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "pictures/picture_messages.h"

struct SuiteCase {
    const char* file;
    const char* reference;  // PNG under ref/, or null
    const char* message;    // the message of a refused file, or null when it loads
};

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
    // Good files outside our formats: larger headers, 16 and 32 bits.
    {"g/pal8v4.bmp", nullptr, texts::kPictureNotADib},
    {"g/pal8v5.bmp", nullptr, texts::kPictureNotADib},
    {"g/rgb16.bmp", nullptr, texts::kPictureNoPalette},
    {"g/rgb16bfdef.bmp", nullptr, texts::kPictureNoPalette},
    {"g/rgb16-565.bmp", nullptr, texts::kPictureNoPalette},
    {"g/rgb16-565pal.bmp", nullptr, texts::kPictureNoBitmap},  // has a palette, but 16 bits
    {"g/rgb32.bmp", nullptr, texts::kPictureNoPalette},
    {"g/rgb32bf.bmp", nullptr, texts::kPictureNoPalette},
    {"g/rgb32bfdef.bmp", nullptr, texts::kPictureNoPalette},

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
    // Questionable files outside our formats are refused: larger headers,
    // 2, 16, 32 and 64 bits.
    {"q/pal1huffmsb.bmp", nullptr, texts::kPictureNotADib},
    {"q/pal2.bmp", nullptr, texts::kPictureNoBitmap},  // 2 bits: palette, but no conversion
    {"q/pal2color.bmp", nullptr, texts::kPictureNoBitmap},
    {"q/pal8os2v2.bmp", nullptr, texts::kPictureNotADib},
    {"q/pal8os2v2-16.bmp", nullptr, texts::kPictureNotADib},
    {"q/pal8os2v2-sz.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgb16-231.bmp", nullptr, texts::kPictureNoPalette},
    {"q/rgb16-3103.bmp", nullptr, texts::kPictureNoPalette},
    {"q/rgb16faketrns.bmp", nullptr, texts::kPictureNoPalette},
    {"q/rgba16-1924.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgba16-4444.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgba16-5551.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgb24jpeg.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgb24png.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgb24lprof.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgb24rle24.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgb32-111110.bmp", nullptr, texts::kPictureNoPalette},
    {"q/rgb32-7187.bmp", nullptr, texts::kPictureNoPalette},
    {"q/rgb32-xbgr.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgb32fakealpha.bmp", nullptr, texts::kPictureNoPalette},
    {"q/rgb32h52.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgba32-1.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgba32-1010102.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgba32-2.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgba32-61754.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgba32-81284.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgba32abf.bmp", nullptr, texts::kPictureNoPalette},
    {"q/rgba32h56.bmp", nullptr, texts::kPictureNotADib},
    {"q/rgba64.bmp", nullptr, texts::kPictureNoPalette},

    // Bad files. Refused where the damage is in what we read.
    {"b/badbitcount.bmp", nullptr, texts::kPictureNoBitmap},  // its palette is fine
    {"b/badheadersize.bmp", nullptr, texts::kPictureNotADib},
    {"b/badpalettesize.bmp", nullptr, texts::kPictureNotADib},  // colour table beyond the file
    {"b/badplanes.bmp", nullptr, texts::kPictureNoBitmap},
    {"b/badwidth.bmp", nullptr, texts::kPictureNoBitmap},
    {"b/reallybig.bmp", nullptr, texts::kPictureNoBitmap},
    {"b/rgb16-880.bmp", nullptr, texts::kPictureNoPalette},
    {"b/rletopdown.bmp", nullptr, texts::kPictureNoBitmap},
    {"b/shortfile.bmp", nullptr, texts::kPictureNoBitmap},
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
