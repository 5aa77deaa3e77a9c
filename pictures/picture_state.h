// The one loaded picture of the program. Whoever loads last owns it: the
// main window's title, a record dialog's picture control or the picture box
// each load their picture again before they draw it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/dib_file.h"
#include "platform/picture_reader.h"
#include "platform/types.h"

struct PictureStateData {
    Palette palette = 0;
    // Header and colour table; the table holds palette indices when
    // palette_indices is set.
    DibBlock header_block;
    DibBlock whole_dib;
    Bitmap device_bitmap = 0;
    // File offset of the loaded file's bits.
    uint32_t bits_offset = 0;
    uint16_t palette_indices = 0;
    // Set by DrawPicture for the picture information.
    uint16_t drawn_width = 0;
    uint16_t drawn_height = 0;
    std::string drawn_name;
    // What the loaded file holds: its format, size, colour depth and length.
    PictureFacts facts;
};

extern PictureStateData PictureState;

// Set while a picture and its palette are ready to be drawn; the main
// window's palette handling tests it, a failed load clears it.
extern uint16_t PalettePresent;
