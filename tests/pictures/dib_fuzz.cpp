// libFuzzer target: any bytes read as a picture file and converted the ways
// the picture module converts: the whole DIB with its colour table, the
// header block with palette indices and the bits behind it, the bytes as a
// packed DIB handed straight to the decoder, and the bytes through the
// platform's picture reader (PNG, JPEG, WebP, TIFF, GIF, BMP) at the picture
// area's size and unscaled, turned into the 24-bit DIB the module holds.
// Nothing may crash or touch memory outside its buffers.
#include <cstddef>
#include <cstdint>

#include "pictures/dib_file.h"
#include "pictures/dib_palette.h"
#include "pictures/photo_dib.h"
#include "platform/dib/dib_decode.h"
#include "platform/picture_reader.h"
#include "tests/pictures/memory_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dib::Image image;
    MemorySource file(data, size);
    DibBlock header = ReadDibHeader(file);
    if (!header.empty()) {
        const std::vector<Colour> palette = DibPaletteColours(header);
        ReplaceColoursWithIndices(header);
        const size_t bits_at = std::min(size, static_cast<size_t>(file.Tell()));
        dib::DecodeDibWithPalette(header, {data + bits_at, size - bits_at}, palette, image);
    }

    MemorySource again(data, size);
    const DibBlock whole = ReadWholeDib(again);
    if (!whole.empty()) dib::DecodePackedDib(whole, image);

    dib::DecodePackedDib({data, size}, image);

    for (const PictureRoom room : {PictureRoom{198, 256}, PictureRoom{}}) {
        PictureFacts facts;
        if (ReadPictureBytes({data, size}, room, image, facts) == PictureReadResult::kOk) {
            const DibBlock photo = PackedDib24(image);
            if (!photo.empty()) dib::DecodePackedDib(photo, image);
        }
    }
    return 0;
}
