// Host conditions the engine tests bring about for real: a lowered file
// size limit, a small file system of its own, work done in another process
// or as another user.
#pragma once

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

namespace enginetest {

// Lowers the largest file size this process may write, for one test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A memory file system of `size` (as mount takes it: "64k") at `where`,
// unmounted again at the end.  Mounting needs privileges: check mounted().
class ScratchMount {
public:
    ScratchMount(const std::filesystem::path& where, const std::string& size)
        : path_(where), options_("size=" + size) {
        std::filesystem::create_directories(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
    }
    ~ScratchMount() {
        // A file left open keeps the mount busy; it then goes when released.
        if (mounted_ && ::umount(path_.c_str()) != 0) ::umount2(path_.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }
    bool MakeReadOnly() {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
    }

private:
    std::filesystem::path path_;
    std::string options_;
    bool mounted_ = false;
};

// Runs `work` in a child process and hands back what it returned; nothing
// when the child could not report.  The child leaves through _exit, so no
// test machinery of this process runs twice.
template <typename Result>
std::optional<Result> ResultInChildProcess(const std::function<std::optional<Result>()>& work) {
    static_assert(std::is_trivially_copyable_v<Result>, "the result crosses a pipe as bytes");
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::optional<Result> result = work();
        const bool sent = result && ::write(channel[1], &*result, sizeof *result) == sizeof *result;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    Result result{};
    const bool received = child > 0 && ::read(channel[0], &result, sizeof result) == sizeof result;
    ::close(channel[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    if (!received) return std::nullopt;
    return result;
}

// Drops the privileges of a process running as root, so that file
// permissions apply to it; true when they apply.
inline bool BecomeUnprivileged() {
    constexpr uid_t kNobody = 65534;
    return ::geteuid() != 0 || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

}  // namespace enginetest
