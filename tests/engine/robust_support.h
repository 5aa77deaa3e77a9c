// Helpers of the fault, damage, repair and crash tests: stamp records, the
// records of a pair as a comparable set, and the integrity checks in one call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/check/integrity.h"
#include "engine/db.h"
#include "tests/engine/test_support.h"

namespace enginetest {

constexpr uint16_t kDataEntryId = field::kDataFile;
constexpr uint16_t kCatalogueKeyId = field::kKatalognummer;
constexpr uint16_t kKennungKeyId = field::kKennung;
constexpr uint16_t kStampRecordBytes = kStampRecordLength;

// A stamp record: catalogue number, Kennung and Erhaltung; the rest zero.
// A numbered Kennung such as "K12".
inline std::string NumberedKennung(int n) {
    std::string kennung(1, 'K');
    kennung += std::to_string(n);
    return kennung;
}

inline std::string StampRecord(uint32_t number, const std::string& kennung, char erhaltung) {
    std::string bytes(kStampRecordBytes, '\0');
    std::memcpy(bytes.data(), &number, sizeof number);
    std::memcpy(bytes.data() + 4, kennung.data(), std::min<size_t>(kennung.size(), 8));
    bytes[12] = erhaltung;
    return bytes;
}

using RecordSet = std::multiset<std::string>;

// Inserts a record; its position is returned through `position` when given.
inline EngineStatus InsertStamp(uint16_t handle, const std::string& bytes, uint32_t* position = nullptr) {
    std::string copy = bytes;
    RecordBuffer record{0, copy.data(), static_cast<uint16_t>(copy.size()), 0, 0};
    EngineStatus status = DbInsert(handle, &record);
    if (position != nullptr) *position = record.position;
    return status;
}

// Every record of the pair in physical order; a failing step other than
// the end is a test failure.
inline RecordSet RecordsOf(uint16_t handle) {
    RecordSet records;
    std::string bytes(kStampRecordBytes, '\0');
    EXPECT_EQ(DbRewind(handle, kDataEntryId), kDbOk);
    for (;;) {
        RecordBuffer record{0, bytes.data(), kStampRecordBytes, 0, 0};
        EngineStatus status = DbStep(handle, kDataEntryId, &record, 1);
        if (status == kDbNotFound) break;
        EXPECT_EQ(status, kDbOk);
        if (status != kDbOk) break;
        records.insert(bytes);
    }
    return records;
}

// All three integrity checks; empty when the pair is consistent.
inline IntegrityReport CheckPair(uint16_t handle) {
    IntegrityReport report;
    CheckDataFile(handle, report);
    CheckIndexFile(handle, report);
    CheckPairKeys(handle, report);
    return report;
}

inline void CopyFile(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace enginetest
