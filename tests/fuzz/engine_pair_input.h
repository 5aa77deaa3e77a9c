// A file pair packed into one byte string, as the engine fuzzer reads it and
// its seed generator writes it: 4 bytes little-endian length of the data
// file, the data file's bytes, then the index file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace enginefuzz {

struct PairBytes {
    std::vector<uint8_t> data, index;
};

inline PairBytes Unpack(const uint8_t* bytes, size_t size) {
    PairBytes pair;
    if (size < 4) return pair;
    size_t dataLength = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<size_t>(bytes[3]) << 24;
    if (dataLength > size - 4) dataLength = size - 4;
    pair.data.assign(bytes + 4, bytes + 4 + dataLength);
    pair.index.assign(bytes + 4 + dataLength, bytes + size);
    return pair;
}

inline std::vector<uint8_t> Pack(const PairBytes& pair) {
    std::vector<uint8_t> out;
    const size_t n = pair.data.size();
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    out.insert(out.end(), pair.data.begin(), pair.data.end());
    out.insert(out.end(), pair.index.begin(), pair.index.end());
    return out;
}

}  // namespace enginefuzz
