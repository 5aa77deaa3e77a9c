/*
 * Patches single bytes of a .ZBK file in place, without the engine. ChangeByte reads one byte,
 * passes it through a function and writes it back at the same offset; the two public functions
 * work out the offset and the change.
 */
#include "tests/support/record_damage.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/db.h"

namespace testing_program {

namespace {

// Changes one byte of `base`.ZBK.
void ChangeByte(const std::string& base, std::streamoff at, char (*change)(char)) {
    std::fstream file(base + ".ZBK", std::ios::in | std::ios::out | std::ios::binary);
    char byte = 0;
    file.seekg(at);
    file.get(byte);
    // Going from reading to writing on an fstream needs a seek; this one also steps back over the
    // byte just read.
    file.seekp(at);
    file.put(change(byte));
    ASSERT_TRUE(file.good()) << base;
}

}  // namespace

void KeepCheckValues(const std::string& base) {
    constexpr std::streamoff kFileFlags = 52;
    ChangeByte(base, kFileFlags, [](char flags) { return static_cast<char>(flags | kFileCheckValue); });
}

void DamageRecord(const std::string& base, int slot, RecordDamage damage) {
    // The stamp record's slots: a 6-byte record header, then its 130 bytes.
    constexpr std::streamoff kFirstSlot = 512, kSlotSize = 6 + 130, kStatusByte = 4, kKennungByte = 6 + 4;
    // Slot 3 starts at 512 + 3 * 136 = 920, so its status byte is at 924 and its Kennung byte at
    // 930.
    const std::streamoff slot_start = kFirstSlot + slot * kSlotSize;
    if (damage == RecordDamage::kLockBit) {
        ChangeByte(base, slot_start + kStatusByte,
                   [](char status) { return static_cast<char>(status | 0x20); });
    } else {
        ChangeByte(base, slot_start + kKennungByte, [](char byte) { return static_cast<char>(byte ^ 0x01); });
    }
}

}  // namespace testing_program
