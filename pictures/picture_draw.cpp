/*
 * Paints the picture PictureState holds, in one of two ways. A device bitmap is copied in one go;
 * without one, the rows are read from the shown file again and drawn band by band, using the
 * header block, bits offset and palette that loading left behind. A load must therefore come
 * first, and DrawPicture draws nothing while PalettePresent is clear. Palettes and bitmaps
 * selected on the way are put back before their contexts are deleted or go back to the caller.
 */
#include <algorithm>
#include <new>
#include <span>

#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "pictures/picture_messages.h"
#include "platform/dib/dib_header.h"
#include "platform/graphics.h"
#include "platform/windows.h"
#include "ui/program_state.h"

namespace {

// Bands are lowered in these steps while memory is short, down to this height.
constexpr int kBandStep = 20;
// A picture lower than this is still tried once, at its full height.
constexpr int kMinBandRows = 50;

// Offset that centres `size` in `room` when it is smaller, else 0.
int CentredOffset(int room, int size) { return size < room ? (room - size) / 2 : 0; }

// The bitmap has to be selected into a memory context to serve as a copy source, and is deselected
// again before that context is deleted.
void CopyBitmap(DrawContext target, Bitmap bitmap, int x, int y, int width, int height) {
    const DrawContext memory = MakeMemoryContext(target);
    const Bitmap previous = SelectBitmap(memory, bitmap);
    CopyArea(target, x, y, width, height, memory, 0, 0);
    SelectBitmap(memory, previous);
    DeleteContext(memory);
}

// What a band of rows needs: its buffer, a bitmap and a context to copy from.
struct BandResources {
    std::vector<uint8_t> rows;
    Bitmap bitmap = 0;
    DrawContext memory = 0;
    Bitmap previous_bitmap = 0;

    // On failure it may leave a bitmap or context behind, so the caller has to call Release before
    // trying again. The caller also sets `previous_bitmap`, when it selects the band's bitmap.
    bool Obtain(DrawContext like, int width, int band_rows, size_t row_bytes) {
        bitmap = MakeCompatibleBitmap(like, width, band_rows);
        if (bitmap) memory = MakeMemoryContext(like);
        if (!memory) return false;
        try {
            rows.assign(static_cast<size_t>(band_rows) * row_bytes, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    void Release() {
        if (memory) {
            SelectBitmap(memory, previous_bitmap);
            DeleteContext(memory);
        }
        if (bitmap) DeleteBitmap(bitmap);
        *this = BandResources{};
    }
};

}  // namespace

void DrawPicture(WindowHandle window, DrawContext context, bool centred) {
    const Rect client = ClientArea(window);
    // Recorded before the test below, so the name changes even when nothing is drawn.
    PictureState.drawn_name = Program().shown_picture;
    SetBackgroundMode(context, BackgroundMode::kTransparent);
    if (!PalettePresent) return;
    const Palette previous = SelectPalette(context, PictureState.palette, false);
    RealizePalette(context);
    if (PictureState.device_bitmap) {
        const Size size = BitmapSize(PictureState.device_bitmap);
        PictureState.drawn_width = static_cast<uint16_t>(size.width);
        PictureState.drawn_height = static_cast<uint16_t>(size.height);
        const int x = centred ? CentredOffset(client.Width(), size.width) : 0;
        const int y = centred ? CentredOffset(client.Height(), size.height) : 0;
        CopyBitmap(context, PictureState.device_bitmap, x, y, size.width, size.height);
    } else if (Program().shown_picture[0] != '\0') {
        DrawDibBands(window, context);
    }
    SelectPalette(context, previous, false);
}

void DrawDibBands(WindowHandle window, DrawContext context) {
    const std::unique_ptr<PictureFile> file = PictureFile::Open(Program().shown_picture.c_str());
    if (!file || PictureState.header_block.empty()) return;
    const dib::InfoHeader header = dib::LoadInfoHeader(PictureState.header_block.data());
    const bool top_down = header.height < 0;
    const int width = header.width;
    const int height = top_down ? -header.height : header.height;
    const size_t row_bytes = dib::RowBytes(width, header.bit_count);

    BandResources band;
    int band_rows = height;
    bool obtained = false;
    // The full height is tried first, whatever it is, then lower bands: 130 rows give 130, 110,
    // 90, 70 and 50, while 40 rows are tried once and given up. A height of zero is not tried.
    while (band_rows > 0 && (band_rows >= kMinBandRows || band_rows == height)) {
        obtained = band.Obtain(context, width, band_rows, row_bytes);
        if (obtained) break;
        band.Release();
        band_rows -= kBandStep;
    }
    if (!obtained) {
        if (FocusedWindow() == window)
            ShowPictureError(texts::kPictureNoMemory);
        else
            Beep();
        return;
    }

    band.previous_bitmap = SelectBitmap(band.memory, band.bitmap);
    const Palette previous_memory_palette = SelectPalette(band.memory, PictureState.palette, false);
    const Palette previous_palette = SelectPalette(context, PictureState.palette, false);
    const DibColours colours = PictureState.palette_indices ? DibColours::kPaletteIndices : DibColours::kRgb;
    // The header of a band: the picture's, with the band's rows as its height.
    DibBlock band_header(PictureState.header_block);
    file->Seek(PictureState.bits_offset);
    // Bands go in the file's order: from the bottom up, or from the top down
    // for a top-down picture.
    for (int done = 0; done < height;) {
        const int rows = std::min(band_rows, height - done);
        // With 130 rows in bands of 50, a bottom-up picture gets the tops 80, 30 and 0; the last
        // band has 30 rows, copied from row 20 of the band bitmap.
        const int top = top_down ? done : height - done - rows;
        const size_t bytes = static_cast<size_t>(rows) * row_bytes;
        // A hidden band still has to move the file position on, as the next band is read from
        // where this one ends.
        if (!AreaVisible(context, Rect{0, top, width, top + rows})) {
            file->Seek(file->Tell() + static_cast<int64_t>(bytes));
            done += rows;
            continue;
        }
        // After a short read the rest is zeros rather than rows of the band before.
        std::fill(band.rows.begin(), band.rows.end(), 0);
        file->Read(band.rows.data(), bytes);
        dib::InfoHeader rows_header = header;
        // The sign keeps the row order; the number covers this band only.
        rows_header.height = top_down ? -rows : rows;
        dib::StoreInfoHeader(rows_header, band_header.data());
        if (!PutDibRows(band.memory, band.bitmap, band_header, std::span(band.rows).first(bytes), colours)) {
            ShowPictureError(texts::kPictureScansFailed);
            break;
        }
        // The band's rows lie at the bottom of the band bitmap.
        if (!CopyArea(context, 0, top, width, rows, band.memory, 0, band_rows - rows)) {
            ShowPictureError(texts::kPictureCopyFailed);
            break;
        }
        done += rows;
    }
    // Errors in the loop break out of it instead of returning, so that this cleanup runs for them
    // too.
    SelectPalette(context, previous_palette, false);
    SelectPalette(band.memory, previous_memory_palette, false);
    band.Release();
}
