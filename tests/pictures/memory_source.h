// Picture bytes held in memory, read like a file.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "pictures/dib_source.h"

// Holds its own copy of the bytes, so the caller's buffer need not outlive it.
class MemorySource final : public DibSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    MemorySource(const uint8_t* data, size_t size) : bytes_(data, data + size) {}

    size_t Read(void* buffer, size_t count) override {
        // Seek may have gone beyond the end; without this check the subtraction below would wrap
        // around to a huge count.
        if (position_ >= static_cast<int64_t>(bytes_.size())) return 0;
        const size_t n = std::min(count, bytes_.size() - static_cast<size_t>(position_));
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += static_cast<int64_t>(n);
        return n;
    }
    // A negative position is refused and the old one kept. One beyond the end is accepted, and the
    // next Read returns 0.
    bool Seek(int64_t position) override {
        if (position < 0) return false;
        position_ = position;
        return true;
    }
    int64_t Tell() const override { return position_; }
    int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }

private:
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
};
