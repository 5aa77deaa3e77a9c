// The text search's test of one record: does a text (letter case ignored,
// CP1252) stand in any of its text fields?  The record's bytes are read in
// place, where the engine says each field lies, so that a walk over a whole
// file costs little more than reading it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/db.h"

class RecordTextMatch {
public:
    explicit RecordTextMatch(std::string_view text);

    // True when `record` of the pair `handle` holds the text.  The fields'
    // places are asked of the engine at the first record: every record of a
    // file has the same layout.  A failure of that is put into `failure`.
    bool Matches(uint16_t handle, const RecordBuffer& record, EngineStatus& failure);

private:
    struct FieldPlace {
        size_t offset;
        size_t size;
    };
    EngineStatus LearnPlaces(uint16_t handle, const RecordBuffer& record);
    bool FieldHolds(const uint8_t* bytes, size_t size) const;

    std::string folded_;
    std::vector<FieldPlace> places_;
};
