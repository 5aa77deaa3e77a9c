/*
 * Turns DIB and BMP data into blocks of one layout, so that later code need not tell the header
 * forms apart. ReadDibHeader checks and completes the header, widens the colour table and leaves
 * the source at the bits; ReadWholeDib relies on that position and on the completed image size to
 * append them. A failure yields an empty block and does not restore the source's position.
 */
#include "pictures/dib_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/le_bytes.h"
#include "pictures/picture_file.h"
#include "platform/dib/dib_header.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kBitsOffsetField = 10;  // within the file header

// A bits offset may lie behind the end of the data; the floor of 0 keeps the difference from
// turning into a huge unsigned count.
int64_t Remaining(const DibSource& file) { return std::max<int64_t>(0, file.Size() - file.Tell()); }

bool ReadExactly(DibSource& file, void* buffer, size_t count) { return file.Read(buffer, count) == count; }

// The image size a header gives, or the size of its uncompressed rows when
// it gives none; held to 32 bits, as the field is.
uint32_t ImageSize(const dib::InfoHeader& h) {
    if (h.size_image != 0) return h.size_image;
    // A negative height marks rows stored top down, so -200 counts as 200 rows. It is widened
    // before the sign change because the lowest 32-bit value has no positive counterpart.
    const int64_t height = h.height < 0 ? -int64_t{h.height} : h.height;
    const uint64_t bytes = dib::RowBytes(h.width, h.bit_count) * static_cast<uint64_t>(height);
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
}

}  // namespace

uint32_t DibColorCount(const uint8_t* header) {
    return dib::ColourCount(Load32(header) == dib::kCoreHeaderSize ? dib::LoadCoreHeader(header)
                                                                   : dib::LoadInfoHeader(header));
}

DibBlock ReadDibHeader(DibSource& file) {
    const int64_t noted = file.Tell();
    uint8_t file_header[kFileHeaderSize];
    if (!ReadExactly(file, file_header, sizeof file_header)) return {};
    uint32_t bits_offset = 0;
    if (file_header[0] == 'B' && file_header[1] == 'M') {
        bits_offset = Load32(file_header + kBitsOffsetField);
    } else {
        // Without "BM" the bytes just read already belong to the information header, so they are
        // read again.
        file.Seek(noted);
    }

    uint8_t raw[dib::kInfoHeaderSize];
    if (!ReadExactly(file, raw, sizeof raw)) return {};
    const uint32_t header_size = Load32(raw);
    const bool core = header_size == dib::kCoreHeaderSize;
    if (!core && header_size != dib::kInfoHeaderSize) return {};
    dib::InfoHeader header = core ? dib::LoadCoreHeader(raw) : dib::LoadInfoHeader(raw);
    // 40 bytes were read but a core header has 12, so the position goes back by 28 to the start of
    // the colour table.
    if (core) file.Seek(file.Tell() - (dib::kInfoHeaderSize - dib::kCoreHeaderSize));
    header.size_image = ImageSize(header);
    if (header.colours_used == 0) header.colours_used = dib::ColourCount(header);

    // The colour table must lie in the file: a count from a damaged header
    // must not decide how much memory is taken.
    const uint32_t count = header.colours_used;
    const uint64_t entry_bytes = core ? 3 : 4;
    if (uint64_t{count} * entry_bytes > static_cast<uint64_t>(Remaining(file))) return {};

    DibBlock block;
    try {
        // Room for the widened table from the start: 256 core entries fill 768 bytes when read and
        // 1024 once widened.
        block.assign(dib::kInfoHeaderSize + size_t{count} * 4, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    dib::StoreInfoHeader(header, block.data());
    uint8_t* table = block.data() + dib::kInfoHeaderSize;
    if (!ReadExactly(file, table, count * entry_bytes)) return {};
    if (core) {
        // Widen the 3-byte entries in place, from the last down to the first.
        for (uint32_t i = count; i-- > 0;) {
            // Going upwards would destroy entries not yet moved: entry 1 goes to bytes 4 to 7,
            // while entry 2 still lies at 6 to 8. Source and target of one entry can overlap too,
            // hence memmove.
            std::memmove(table + 4 * size_t{i}, table + 3 * size_t{i}, 3);
            table[4 * size_t{i} + 3] = 0;
        }
    }
    // The offset counts from the start of the file header, which need not be the start of the
    // source.
    if (bits_offset != 0) file.Seek(noted + bits_offset);
    return block;
}

DibBlock ReadWholeDib(DibSource& file) {
    DibBlock block = ReadDibHeader(file);
    if (block.empty()) return {};
    const dib::InfoHeader header = dib::LoadInfoHeader(block.data());
    // Bounded by what the source still holds, so a damaged size field cannot ask for gigabytes.
    const size_t bits = static_cast<size_t>(std::min<int64_t>(header.size_image, Remaining(file)));
    const size_t start = block.size();
    try {
        block.resize(start + bits);
    } catch (const std::bad_alloc&) {
        return {};
    }
    size_t done = 0;
    while (done < bits) {
        const size_t n = file.Read(block.data() + start + done, std::min(kReadPiece, bits - done));
        if (n == 0) break;
        done += n;
    }
    // Cuts off what a short read left unfilled; the header's image size stays as it was and can
    // then exceed the bits held.
    block.resize(start + done);
    return block;
}

DibBlock ReadWholeDib(const char* file_name) {
    const std::unique_ptr<PictureFile> file = PictureFile::Open(file_name);
    if (!file) return {};
    return ReadWholeDib(*file);
}
