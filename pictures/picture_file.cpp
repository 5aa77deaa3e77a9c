/*
 * Reads a regular file through a descriptor that the object owns from Open to its destructor. The
 * read position is kept in the object and handed to pread, so Seek is plain bookkeeping and makes
 * no system call.
 */
#include "pictures/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

std::unique_ptr<PictureFile> PictureFile::Open(const char* path) {
    const int fd = ::open(DiskName(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // A directory opens for reading too, but is no picture file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<PictureFile>(new PictureFile(fd, st.st_size));
}

PictureFile::~PictureFile() { ::close(fd_); }

size_t PictureFile::Read(void* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        // A read may deliver less than asked, so it is repeated until the count is reached, the
        // file ends or an error occurs; the caller sees the last two as a short count.
        const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, count - done, position_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
        position_ += n;
    }
    return done;
}

bool PictureFile::Seek(int64_t position) {
    if (position < 0) return false;
    position_ = position;
    return true;
}
