// Password check values (DES), record check values (CRC-16/XMODEM) and the
// position-keyed record cipher.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/db.h"

// The 8-byte check value stored in every header for a password (null or
// empty = no password; only the first 8 characters count).
void MakePasswordCheck(uint8_t out[8], const char* password);

// DES of FIPS 46 on single 8-byte blocks.
struct DesKeySchedule {
    uint64_t subkeys[16];
};
void DesSetKey(DesKeySchedule& schedule, const uint8_t key[8]);
// direction 1 enciphers, 0 deciphers.
void DesProcessBlock(const DesKeySchedule& schedule, uint8_t out[8], const uint8_t in[8], int direction);

// CRC-16/XMODEM continued from `value`.
uint16_t RecordCheckValue(const uint8_t* bytes, size_t length, uint16_t value);
// The record cipher keyed by the slot position; source and target may be equal.
[[nodiscard]] EngineStatus RecordCipher(uint8_t* target, const uint8_t* source, size_t length,
                                        uint32_t position, int direction);
