// Where picture bytes are read from: a file opened for reading, or (in tests
// and the fuzzer) bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>

class DibSource {
public:
    virtual ~DibSource() = default;
    // Reads up to `count` bytes at the current position; returns how many
    // were read (fewer at the end of the data or on an error).
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Sets the position; false (position unchanged) for one below 0.
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Tell() const = 0;
    // The total number of bytes.
    virtual int64_t Size() const = 0;
};
