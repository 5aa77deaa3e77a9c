/*
 * Tests whether a text occurs in one of a record's text fields, regardless of case. The
 * constructor folds the search text once; the first record tested yields the fields' offsets, and
 * later records are searched directly at those places without asking the engine again. Each field
 * is searched on its own, so a text running across two fields is not found.
 */
#include "stamps/record_text_match.h"

#include <cstring>

#include "common/codepages.h"
#include "stamps/stamp_entry.h"

namespace {

// Cp1252Lower of every byte, made once.
const std::array<uint8_t, 256>& FoldTable() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> folded{};
        for (size_t byte = 0; byte < folded.size(); ++byte)
            folded[byte] = static_cast<uint8_t>(codepage::Cp1252Lower(static_cast<char>(byte)));
        return folded;
    }();
    return table;
}

}  // namespace

RecordTextMatch::RecordTextMatch(std::string_view text) {
    const auto& fold = FoldTable();
    // The cast to uint8_t matters: a CP1252 letter above 127 may be a negative char and would
    // index outside the table.
    for (const char c : text) folded_ += static_cast<char>(fold[static_cast<uint8_t>(c)]);
}

EngineStatus RecordTextMatch::LearnPlaces(uint16_t handle, const RecordBuffer& record) {
    const auto* base = static_cast<const uint8_t*>(record.data);
    for (const StampField& field : StampFields()) {
        // Number fields hold binary values, not characters, so they take no part in the search.
        if (field.kind == StampFieldKind::kNumber) continue;
        RecordBuffer value{0, nullptr, 0, 0, 0};
        const EngineStatus status = DbGetField(handle, field.id, const_cast<RecordBuffer*>(&record), &value);
        if (status != kDbOk) return status;
        // The engine gives where the field begins; its width is the field table's.
        const auto offset = static_cast<size_t>(static_cast<const uint8_t*>(value.data) - base);
        // Refuses a field that would reach past the record, as the search later reads the field's
        // full width.
        if (offset + field.width > record.length) return kDbIllegalParameter;
        places_.push_back(FieldPlace{offset, field.width});
    }
    return kDbOk;
}

bool RecordTextMatch::FieldHolds(const uint8_t* bytes, size_t size) const {
    const void* end = std::memchr(bytes, 0, size);
    // Bytes behind the terminating zero are not part of the text; a field without one is searched
    // over its full width.
    if (end != nullptr) size = static_cast<size_t>(static_cast<const uint8_t*>(end) - bytes);
    if (folded_.size() > size) return false;
    const auto& fold = FoldTable();
    // Needs a non-empty search text, which Matches ensures by returning early.
    const auto first = static_cast<uint8_t>(folded_[0]);
    // A text of 3 in a field of 5 is tried at 0, 1 and 2, so at + k stays inside the field.
    for (size_t at = 0; at + folded_.size() <= size; ++at) {
        if (fold[bytes[at]] != first) continue;
        size_t k = 1;
        while (k < folded_.size() && fold[bytes[at + k]] == static_cast<uint8_t>(folded_[k])) ++k;
        if (k == folded_.size()) return true;
    }
    return false;
}

bool RecordTextMatch::Matches(uint16_t handle, const RecordBuffer& record, EngineStatus& failure) {
    failure = kDbOk;
    if (folded_.empty()) return true;
    // A false result alone is ambiguous: the caller must look at failure to tell an engine error
    // from a record that does not match.
    if (places_.empty() && (failure = LearnPlaces(handle, record)) != kDbOk) return false;
    const auto* bytes = static_cast<const uint8_t*>(record.data);
    for (const FieldPlace& place : places_)
        if (FieldHolds(bytes + place.offset, place.size)) return true;
    return false;
}
