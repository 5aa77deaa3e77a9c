#include <span>

#include "pictures/dib_palette.h"
#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "pictures/picture_messages.h"
#include "platform/dib/dib_header.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "ui/program_state.h"

Palette CreateDibPalette(const DibBlock& header_block) {
    const std::vector<Colour> colours = DibPaletteColours(header_block);
    return colours.empty() ? 0 : MakePalette(colours);
}

Bitmap DibToBitmap(const DibBlock& whole_dib, Palette palette) {
    const CursorShape previous_cursor = SetCursorShape(CursorShape::kWait);
    // A context of no window stands in for the screen's.
    const DrawContext screen = MakeMemoryContext(0);
    const Palette previous_palette = palette ? SelectPalette(screen, palette, false) : 0;
    if (palette) RealizePalette(screen);
    const size_t header_bytes = dib::kInfoHeaderSize + 4 * size_t{DibColorCount(whole_dib.data())};
    const std::span<const uint8_t> whole(whole_dib);
    const Bitmap bitmap =
        MakeBitmapFromDib(screen, whole.first(header_bytes), whole.subspan(header_bytes), DibColours::kRgb);
    if (palette) SelectPalette(screen, previous_palette, false);
    DeleteContext(screen);
    SetCursorShape(previous_cursor);
    return bitmap;
}

void FreePicture() {
    if (PictureState.palette) DeletePalette(PictureState.palette);
    if (PictureState.device_bitmap) DeleteBitmap(PictureState.device_bitmap);
    PictureState.palette = 0;
    PictureState.device_bitmap = 0;
    PictureState.header_block = {};
    PictureState.whole_dib = {};
    PictureState.palette_indices = 0;
    PalettePresent = 0;
}

// There is no real mode here: every picture is read whole and drawn from a
// device bitmap, or from its file in bands when it could not be read whole.
uint16_t LoadPicture(WindowHandle) {
    FreePicture();
    {
        const std::unique_ptr<PictureFile> file = PictureFile::Open(Program().shown_picture.c_str());
        if (!file) {
            ShowPictureError(texts::kPictureCannotOpen, Program().shown_picture.c_str());
            return 0;
        }
        PictureState.header_block = ReadDibHeader(*file);
        PictureState.bits_offset = static_cast<uint32_t>(file->Tell());
    }
    if (PictureState.header_block.empty()) {
        ShowPictureError(texts::kPictureNotADib, Program().shown_picture.c_str());
        return 0;
    }
    PictureState.palette = CreateDibPalette(PictureState.header_block);
    if (!PictureState.palette) {
        ShowPictureError(texts::kPictureNoPalette);
        FreePicture();
        return 0;
    }
    const dib::InfoHeader header = dib::LoadInfoHeader(PictureState.header_block.data());
    if (header.bit_count != 24) {
        ReplaceColoursWithIndices(PictureState.header_block);
        PictureState.palette_indices = 1;
    }
    PalettePresent = 1;

    PictureState.whole_dib = ReadWholeDib(Program().shown_picture.c_str());
    if (PictureState.whole_dib.empty()) {
        if (header.compression == dib::kCompressionNone) return 1;
        ShowPictureError(texts::kPictureRleUnreadable);
        FreePicture();
        return 0;
    }
    PictureState.device_bitmap = DibToBitmap(PictureState.whole_dib, PictureState.palette);
    if (!PictureState.device_bitmap) {
        ShowPictureError(texts::kPictureNoBitmap);
        FreePicture();
        return 0;
    }
    return 1;
}
