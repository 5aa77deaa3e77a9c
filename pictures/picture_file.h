// A picture file opened for reading; closed when the object goes.
#pragma once

#include <memory>

#include "pictures/dib_source.h"

class PictureFile final : public DibSource {
public:
    // Opens the file the program names `path` (CP1252; letter case resolved
    // as platform/files.h does) for reading; null when it cannot be opened.
    static std::unique_ptr<PictureFile> Open(const char* path);
    ~PictureFile() override;
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    size_t Read(void* buffer, size_t count) override;
    bool Seek(int64_t position) override;
    int64_t Tell() const override { return position_; }
    int64_t Size() const override { return size_; }

private:
    PictureFile(int fd, int64_t size) : fd_(fd), size_(size) {}
    int fd_;
    int64_t size_;
    int64_t position_ = 0;
};
