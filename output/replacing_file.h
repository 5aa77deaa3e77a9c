// A file that takes the place of another only once it is complete: it is
// written under a temporary name in the same folder and renamed over the
// target at Commit, so that a failure leaves the previous file as it was.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class ReplacingFile {
public:
    // `target` is the disk name (UTF-8). Open fails for a target that exists
    // and is no ordinary file or cannot be written, and when the temporary
    // file cannot be made.
    explicit ReplacingFile(std::string target) : target_(std::move(target)) {}
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Open();
    // Errors are kept until Commit.
    void Write(std::string_view bytes);
    // Puts the complete file in the target's place; false, with the target
    // untouched and the temporary file gone, when any write or the rename failed.
    bool Commit();

private:
    void Discard();

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};
