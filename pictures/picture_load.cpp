/*
 * Turns the file named by Program().shown_picture into the picture held in PictureState.
 * LoadPictureFor drops the old picture, reads the header and lets OwnDib choose the way. DIBs it
 * accepts get a palette from their own header block and, if they can be read whole, a device
 * bitmap; the rest go to LoadThroughReader, which stores a decoded 24-bit copy. A result of 0
 * means that a message was reported and no picture is held; 1 means that PalettePresent is set and
 * DrawPicture can run.
 */
#include <span>

#include "pictures/dib_palette.h"
#include "pictures/photo_dib.h"
#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "pictures/picture_messages.h"
#include "platform/dib/dib_decode.h"
#include "platform/dib/dib_header.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "ui/program_state.h"

// Returns 0 when the header yields no colours. LoadPictureFor takes that as a failure;
// LoadThroughReader passes it on, and DibToBitmap then works without a palette.
Palette CreateDibPalette(const DibBlock& header_block) {
    const std::vector<Colour> colours = DibPaletteColours(header_block);
    return colours.empty() ? 0 : MakePalette(colours);
}

// `whole_dib` must hold header, colour table and bits without gaps. Its table is taken as RGB
// colours, unlike the one in PictureState.header_block, which may hold palette indices by then.
Bitmap DibToBitmap(const DibBlock& whole_dib, Palette palette) {
    const CursorShape previous_cursor = SetCursorShape(CursorShape::kWait);
    // A context of no window stands in for the screen's.
    const DrawContext screen = MakeMemoryContext(0);
    const Palette previous_palette = palette ? SelectPalette(screen, palette, false) : 0;
    if (palette) RealizePalette(screen);
    // The bits start after the table of 4 bytes a colour: 256 colours put them 1024 bytes behind
    // the info header.
    const size_t header_bytes = dib::kInfoHeaderSize + 4 * size_t{DibColorCount(whole_dib.data())};
    const std::span<const uint8_t> whole(whole_dib);
    const Bitmap bitmap =
        MakeBitmapFromDib(screen, whole.first(header_bytes), whole.subspan(header_bytes), DibColours::kRgb);
    if (palette) SelectPalette(screen, previous_palette, false);
    DeleteContext(screen);
    SetCursorShape(previous_cursor);
    return bitmap;
}

// Handles are zeroed once deleted, so a second call finds nothing to delete. The drawn name and
// size stay, as they describe the last painting and not the loaded file.
void FreePicture() {
    if (PictureState.palette) DeletePalette(PictureState.palette);
    if (PictureState.device_bitmap) DeleteBitmap(PictureState.device_bitmap);
    PictureState.palette = 0;
    PictureState.device_bitmap = 0;
    PictureState.header_block = {};
    PictureState.whole_dib = {};
    PictureState.palette_indices = 0;
    PictureState.facts = PictureFacts{};
    PalettePresent = 0;
}

namespace {

// A room side of 0 sets no limit: 800 x -600 fits a room of 1024 x 0. The height is widened before
// its sign is turned, because the lowest 32-bit value has no positive counterpart.
bool Fits(const dib::InfoHeader& h, PictureRoom room) {
    const int64_t height = h.height < 0 ? -int64_t{h.height} : h.height;
    return (room.width == 0 || h.width <= room.width) && (room.height == 0 || height <= room.height);
}

// The DIBs the program's own decoder draws with their palettes: 1, 4, 8 or
// 24 bits, uncompressed, RLE8 or RLE4, up to its largest size. A BMP file
// larger than the room goes through the platform's picture reader, which
// fits it in; so does any other picture.
bool OwnDib(const DibBlock& header_block, bool bmp_file, PictureRoom room) {
    if (header_block.empty()) return false;
    const dib::InfoHeader h = dib::LoadInfoHeader(header_block.data());
    // Multiplied in 64 bits, since 65536 x 65536 would already overflow 32.
    if (int64_t{h.width} * (h.height < 0 ? -int64_t{h.height} : h.height) > dib::kMaxPixels) return false;
    if (bmp_file && !Fits(h, room)) return false;
    switch (h.compression) {
        case dib::kCompressionNone:
            return h.bit_count == 1 || h.bit_count == 4 || h.bit_count == 8 || h.bit_count == 24;
        case dib::kCompressionRle8:
            return h.bit_count == 8;
        case dib::kCompressionRle4:
            return h.bit_count == 4;
        default:
            return false;
    }
}

PictureFacts OwnDibFacts(const DibBlock& header_block, int64_t file_bytes) {
    const dib::InfoHeader h = dib::LoadInfoHeader(header_block.data());
    const char* format = h.compression == dib::kCompressionNone ? "BMP" : "BMP (RLE)";
    return PictureFacts{format, h.width, h.height < 0 ? -h.height : h.height, h.bit_count, file_bytes};
}

// A picture of a format the program's own decoder does not read: decoded at
// the size of `room`, held as a 24-bit DIB with the fixed palette.
uint16_t LoadThroughReader(PictureRoom room) {
    const char* name = Program().shown_picture.c_str();
    dib::Image image;
    PictureFacts facts;
    const PictureReadResult result = ReadPictureFile(name, room, image, facts);
    if (result != PictureReadResult::kOk) {
        ShowPictureRefusal(name, result, facts);
        return 0;
    }
    PictureState.whole_dib = PackedDib24(image);
    // Gives up the decoded pixels before the device bitmap is made, so that three copies of the
    // picture are not held at once.
    image = dib::Image{};
    if (PictureState.whole_dib.empty()) {
        ShowPictureError(texts::kPictureNoMemory);
        return 0;
    }
    // The info header alone is enough here, as a 24-bit DIB from PackedDib24 is drawn from its
    // device bitmap and not in bands.
    PictureState.header_block.assign(PictureState.whole_dib.begin(),
                                     PictureState.whole_dib.begin() + dib::kInfoHeaderSize);
    PictureState.palette = CreateDibPalette(PictureState.header_block);
    PictureState.device_bitmap = DibToBitmap(PictureState.whole_dib, PictureState.palette);
    if (!PictureState.device_bitmap) {
        ShowPictureError(texts::kPictureNoBitmap);
        FreePicture();
        return 0;
    }
    PictureState.facts = facts;
    PalettePresent = 1;
    return 1;
}

}  // namespace

uint16_t LoadPicture(WindowHandle window) {
    const Rect client = ClientArea(window);
    return LoadPictureFor(PictureRoom{client.Width(), client.Height()});
}

// There is no real mode here: every picture is read whole and drawn from a
// device bitmap, or from its file in bands when it could not be read whole.
uint16_t LoadPictureFor(PictureRoom room) {
    // Done first, so a load that fails leaves no picture rather than the previous one.
    FreePicture();
    int64_t file_bytes = 0;
    bool bmp_file = false;
    {
        const std::unique_ptr<PictureFile> file = PictureFile::Open(Program().shown_picture.c_str());
        if (!file) {
            ShowPictureError(texts::kPictureCannotOpen, Program().shown_picture.c_str());
            return 0;
        }
        char magic[2] = {};
        bmp_file = file->Read(magic, sizeof magic) == sizeof magic && magic[0] == 'B' && magic[1] == 'M';
        // The test above has moved the position by up to two bytes, and the header is read from
        // the start.
        file->Seek(0);
        PictureState.header_block = ReadDibHeader(*file);
        // Relies on ReadDibHeader leaving the position at the first byte of the bits; DrawDibBands
        // seeks back to it.
        PictureState.bits_offset = static_cast<uint32_t>(file->Tell());
        file_bytes = file->Size();
    }
    if (!OwnDib(PictureState.header_block, bmp_file, room)) {
        // Drops what was read of the header, so that a refusal by the reader leaves none behind.
        PictureState.header_block = {};
        return LoadThroughReader(room);
    }
    PictureState.facts = OwnDibFacts(PictureState.header_block, file_bytes);
    PictureState.palette = CreateDibPalette(PictureState.header_block);
    if (!PictureState.palette) {
        ShowPictureError(texts::kPictureNoPalette);
        FreePicture();
        return 0;
    }
    const dib::InfoHeader header = dib::LoadInfoHeader(PictureState.header_block.data());
    if (header.bit_count != 24) {
        // Must follow CreateDibPalette, which needs the colours this overwrites.
        ReplaceColoursWithIndices(PictureState.header_block);
        PictureState.palette_indices = 1;
    }
    PalettePresent = 1;

    PictureState.whole_dib = ReadWholeDib(Program().shown_picture.c_str());
    if (PictureState.whole_dib.empty()) {
        // Uncompressed rows have a fixed length, so DrawDibBands can still read them from the file
        // in pieces. RLE rows vary in length and cannot be found that way.
        if (header.compression == dib::kCompressionNone) return 1;
        ShowPictureError(texts::kPictureRleUnreadable);
        FreePicture();
        return 0;
    }
    PictureState.device_bitmap = DibToBitmap(PictureState.whole_dib, PictureState.palette);
    if (!PictureState.device_bitmap) {
        // Its header was sound: its bits are what is wrong.
        ShowPictureRefusal(Program().shown_picture.c_str(), PictureReadResult::kDamaged, PictureState.facts);
        // Comes after the message, which is handed the facts this call resets.
        FreePicture();
        return 0;
    }
    return 1;
}
