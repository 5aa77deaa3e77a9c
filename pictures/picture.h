// Loading, drawing and releasing the one picture (PictureState): Windows
// DIB and BMP files of every kind, RLE files, PNG, JPEG, WebP, TIFF and GIF.
// Every failure shows its message (picture_messages.h) and leaves
// PictureState empty.
#pragma once

#include <cstdint>

#include "pictures/picture_state.h"
#include "platform/picture_reader.h"
#include "platform/types.h"

// Loads the shown picture for `window`, fitted into its client area: reads
// its headers, makes its palette and its device bitmap. 1 when loaded; 0
// after a message naming the file and the reason, PictureState then empty.
uint16_t LoadPicture(WindowHandle window);
// The same, fitted into `room`. A picture of the formats the program's own
// decoder reads is held as it is in the file; a larger BMP file and every
// other format are decoded at the size that fits (never enlarged) and held
// as a 24-bit DIB.
uint16_t LoadPictureFor(PictureRoom room);

// Releases the palette, the device bitmap and both blocks; clears
// PalettePresent and the palette-indices flag. Harmless when empty.
void FreePicture();

// Draws the loaded picture into `context` of `window`: at the origin, or
// centred in the client area along each side on which it is smaller. Notes
// the drawn size and name for the picture information.
void DrawPicture(WindowHandle window, DrawContext context, bool centred);

// The logical palette of a header block (see DibPaletteColours); 0 for none.
Palette CreateDibPalette(const DibBlock& header_block);

// A device bitmap of a whole DIB, with `palette` (0: none) realised; 0 when
// the DIB cannot be converted.
Bitmap DibToBitmap(const DibBlock& whole_dib, Palette palette);

// Draws an uncompressed picture that is not held in memory from its file,
// in bands of rows, skipping the bands that are not visible.
void DrawDibBands(WindowHandle window, DrawContext context);
