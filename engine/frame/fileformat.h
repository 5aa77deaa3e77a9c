// Layout of the engine's files and the in-memory control block of an open file.
//
// Both files of a pair start with a header area of whole 512-byte blocks:
//
//   offset  size  field
//   ------  ----  -----------------------------------------------------------
//        0     4  signature 4D 46 1A EC
//        4     4  allocated size: end of data rounded up to the growth unit
//        8     4  data start: header blocks * 512, first record or node
//       12     4  created (time value)
//       16     4  closed (time value)
//       20     2  format tag 0x302A
//       22     2  entry table offset (76)
//       24     2  entry table size (20 * entry count)
//       26     2  user data length
//       28     4  end of data
//       32     8  password check value
//       40     2  growth unit in blocks
//       42     2  unit size: record length (data file) or node size (index file)
//       44     4  free chain head: first deleted slot or first free node, 0 = none
//       48     4  record count (data file; 0 in an index file)
//       52     2  file flags (kFile... bits of engine/db.h)
//       54     2  open marks: bit 15 open, bit 14 opened shared
//       56     2  entry count n
//       58     2  reserved
//       60     4  change counter (shared mode)
//       64    12  reserved
//       76  20*n  entry table: n DictEntry records
//      ...        unused
//   ds-len  len   user data area, ending at the data start
//
// A data file's slots each start with a record header:
//
//   offset  size  record in use                 deleted slot
//        0     2  check value or 0               low half of the next deleted slot
//        2     2  0                              high half (0 = end of chain)
//        4     1  status 0x04 (| 0x20 locked)    0
//        5     1  0                              0
//        6     2  record length (variable-length files only)
//
// The header image held in memory is the authority while a file is open; it
// is written back whole, never field by field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "common/le_bytes.h"
#include "engine/db.h"

namespace hdr {
constexpr unsigned kSignature = 0;
constexpr unsigned kAllocatedSize = 4;
constexpr unsigned kDataStart = 8;
constexpr unsigned kCreated = 12;
constexpr unsigned kClosed = 16;
constexpr unsigned kFormatTag = 20;
constexpr unsigned kEntryTableOffset = 22;
constexpr unsigned kEntryTableSize = 24;
constexpr unsigned kUserDataLength = 26;
constexpr unsigned kEndOfData = 28;
constexpr unsigned kPasswordCheck = 32;
constexpr unsigned kGrowthUnit = 40;
constexpr unsigned kUnitSize = 42;
constexpr unsigned kFreeChain = 44;
constexpr unsigned kRecordCount = 48;
constexpr unsigned kFileFlags = 52;
constexpr unsigned kOpenMarks = 54;
constexpr unsigned kEntryCount = 56;
constexpr unsigned kChangeCounter = 60;
constexpr unsigned kReserved64 = 64;
constexpr unsigned kFixedSize = 76;   // the entry table follows
constexpr unsigned kInfoLength = 60;  // bytes exchanged by header info code 2
constexpr unsigned kEntrySize = 20;

constexpr uint8_t kSignatureBytes[4] = {0x4D, 0x46, 0x1A, 0xEC};
constexpr uint16_t kFormatTagValue = 0x302A;
constexpr uint16_t kMarkOpen = 0x8000;
constexpr uint16_t kMarkShared = 0x4000;
}  // namespace hdr

constexpr uint32_t kBlockSize = 512;
// Bits of a file entry's flags that are never stored.
constexpr uint16_t kStoredFlagMask = 0xD3FE;

namespace rec {
constexpr unsigned kHeaderFixed = 6;
constexpr unsigned kHeaderVariable = 8;
constexpr unsigned kLengthOffset = 6;
constexpr uint8_t kStatusInUse = 0x04;
constexpr uint8_t kStatusLocked = 0x20;
constexpr unsigned kStatusOffset = 4;
}  // namespace rec

// State bits of an open file.
constexpr uint8_t kStateModified = 0x01;
constexpr uint8_t kStateSizeChanged = 0x02;
constexpr uint8_t kStateReload = 0x04;
constexpr uint8_t kStateWriteHeader = 0x08;
constexpr uint8_t kStateAlone = 0x10;
constexpr uint8_t kStateWriteLost = 0x20;  // a page of the file could not be written back
constexpr uint8_t kStateChanged = 0x40;    // changed since it was opened

struct KeyCursor;

// In-memory state of an open file.  The header image follows the struct in
// the same memory block (imageLength bytes).
struct FileControlBlock {
    KeyCursor* keyCursors = nullptr;  // index file: one cursor per entry
    uint32_t currentPosition = 0;     // data file: physical-order cursor
    uint16_t sysSlot = 0;             // 0 = not open
    uint16_t drive = 0;
    uint16_t partner = 0;  // handle of the other file of the pair
    uint16_t mode = 0;     // file flags as they apply while open
    uint8_t state = 0;
    uint16_t keyCursorCapacity = 0;
    uint32_t growthBytes = 0;  // growth unit in bytes, whole clusters
    uint16_t imageLength = 0;
    uint16_t nameHandle = 0;
    uint16_t cursorsHandle = 0;
    const char* name = nullptr;
    uint16_t pageHead = 0, pageTail = 0;  // cached pages, in no order
    uint64_t* checkedPages = nullptr;     // index file: see checked_pages.h
    uint32_t checkedWords = 0;
    uint16_t checkedHandle = 0;
    // Where entries were last found by id, one place per id's low bits;
    // see FindEntry in frame.h.  Forgotten whenever the table may change.
    uint16_t entryHints[16] = {};

    void ForgetEntryHints() {
        for (uint16_t& hint : entryHints) hint = 0;
    }

    uint8_t* image() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* image() const { return reinterpret_cast<const uint8_t*>(this + 1); }

    uint16_t Get16(unsigned offset) const { return Load16(image() + offset); }
    uint32_t Get32(unsigned offset) const { return Load32(image() + offset); }
    void Set16(unsigned offset, uint16_t v) { Store16(image() + offset, v); }
    void Set32(unsigned offset, uint32_t v) { Store32(image() + offset, v); }

    bool isIndex() const { return (mode & kFileIndex) != 0; }
    uint32_t dataStart() const { return Get32(hdr::kDataStart); }
    uint32_t endOfData() const { return Get32(hdr::kEndOfData); }
    uint32_t allocatedSize() const { return Get32(hdr::kAllocatedSize); }
    uint16_t unitSize() const { return Get16(hdr::kUnitSize); }
    uint32_t freeChain() const { return Get32(hdr::kFreeChain); }
    uint32_t recordCount() const { return Get32(hdr::kRecordCount); }
    uint16_t entryCount() const { return Get16(hdr::kEntryCount); }

    // The entry table; entries are 4-byte aligned because the image is.
    DictEntry* entries() { return reinterpret_cast<DictEntry*>(image() + hdr::kFixedSize); }
    const DictEntry* entries() const { return reinterpret_cast<const DictEntry*>(image() + hdr::kFixedSize); }
};
static_assert(sizeof(FileControlBlock) % 8 == 0, "the header image must stay aligned");
static_assert(offsetof(DictEntry, root) == 16, "DictEntry is also its stored form");
static_assert(std::endian::native == std::endian::little, "entry tables are used in place");

// Header image length for n entries: 76 + 20 n rounded up to whole blocks.
constexpr uint16_t HeaderImageLength(uint16_t entryCount) {
    return static_cast<uint16_t>((hdr::kFixedSize + hdr::kEntrySize * entryCount + kBlockSize - 1) /
                                 kBlockSize * kBlockSize);
}
