/*
 * Writes a file under a mkstemp name and swaps it in by rename. Open makes the temporary file,
 * Write appends through a stdio buffer and merely notes an error, and Commit flushes, closes and
 * renames. temporary_ is non-empty while there is a file to remove, so Discard, reached from
 * failures and the destructor, may run more than once.
 */
#include "output/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kStreamBuffer = 1 << 16;
constexpr mode_t kNewFileMode = 0666;

// The mode a file created by open() would get under the process's umask.
mode_t CreatedFileMode() {
    // umask can be read only by setting it, so the second call puts it back; a mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open() {
    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    // A rename needs write permission on the folder, not on the target, so a read-only target has
    // to be refused here.
    if (exists && (!S_ISREG(existing.st_mode) || access(target_.c_str(), W_OK) != 0)) return false;
    std::vector<char> name(target_.begin(), target_.end());
    for (char c : std::string_view(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) return false;
    temporary_ = name.data();
    // The new file keeps the permissions of the one it replaces.
    fchmod(descriptor, exists ? existing.st_mode & 07777 : CreatedFileMode());
    file_ = fdopen(descriptor, "wb");
    if (!file_) {
        close(descriptor);
        Discard();
        return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, kStreamBuffer);
    return true;
}

void ReplacingFile::Write(std::string_view bytes) {
    if (file_ && !failed_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        failed_ = true;
}

bool ReplacingFile::Commit() {
    if (!file_) return false;
    const bool written = !failed_ && std::fflush(file_) == 0;
    // Closed even after a failed write, so that the stream is released either way.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}
