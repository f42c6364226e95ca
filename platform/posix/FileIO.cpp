#include "platform/FileIO.h"
#include "platform/System.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

const char* const kFileExists = "文件已存在，没有替换它。";

static std::string describeReadError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "文件不存在。";
    case EACCES:
    case EPERM: return "没有读取它的权限。";
    case ELOOP: return "符号链接太多或成环。";
    case EIO: return "读写设备时出错。";
    default: return std::strerror(error);
    }
}

Bytes readWholeFile(const std::string& path, std::uint64_t cap, std::string* why) {
    // Non-blocking open: a FIFO without a writer must not stall the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = describeReadError(errno);
        return {};
    }
    Bytes bytes;
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (why) {
        if (!statted) *why = describeReadError(errno);
        else if (S_ISDIR(st.st_mode)) *why = "这是一个文件夹。";
        else if (!S_ISREG(st.st_mode)) *why = "这不是普通文件。";
        else if (st.st_size == 0) *why = "文件是空的。";
        else if (static_cast<std::uint64_t>(st.st_size) > cap)
            *why = "文件太大（超过 " + std::to_string(cap >> 20) + " MiB）。";
    }
    if (statted && S_ISREG(st.st_mode) && st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) <= cap) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && why && got == 0) *why = describeReadError(errno);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
                        std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}


namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, dangling or not,
// so that a save replaces the file a link points at and leaves the link alone.
bool followLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string target(std::size_t(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return false;
        target.resize(std::size_t(n));
        path = !target.empty() && target[0] == '/' ? target : folderOf(path) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

// A new, empty file with a short name of its own in `folder`, whatever the
// length of the name being saved. `mode` goes through the umask as for any new file.
int createTemporary(const std::string& folder, mode_t mode, std::string& name) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::minstd_rand random(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            std::uint32_t(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process's id in the name tells a later run whether the file may still be written.
        name = folder + "/.mockshot-" + std::to_string(::getpid()) + "-";
        for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Ctrl+C, a hang-up or a kill while a temporary file exists would leave it
// behind, so those signals wait until every save under way is done. A signal
// sent to the process may be taken by any of its threads, not just the one
// saving, so a mask on this thread is not enough: a handler holds the signal
// for the whole process and raises it again once the last save ends.
class StopSignalsWait {
public:
    StopSignalsWait() {
        static std::once_flag installed;
        std::call_once(installed, [] {
            struct sigaction wait {};
            wait.sa_handler = &StopSignalsWait::arrived;
            wait.sa_flags = SA_RESTART;
            sigfillset(&wait.sa_mask);
            for (const int s : kStopSignals) {
                struct sigaction before {};
                // A signal the program ignores or handles itself is left to it.
                if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_DFL) ::sigaction(s, &wait, nullptr);
            }
        });
        ++underWay_;
    }
    ~StopSignalsWait() {
        if (--underWay_ == 0)
            if (const int s = held_.load()) stopNow(s);
    }
    StopSignalsWait(const StopSignalsWait&) = delete;
    StopSignalsWait& operator=(const StopSignalsWait&) = delete;

private:
    static constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

    // Held first, then the count read: a save that ends between the two sees the
    // held signal itself, so one side or the other always raises it.
    static void arrived(int s) {
        const int saved = errno;
        held_.store(s);
        if (underWay_.load() == 0) stopNow(s);
        errno = saved;
    }
    static void stopNow(int s) {
        ::signal(s, SIG_DFL);
        ::raise(s);
    }

    static inline std::atomic<int> underWay_{0};
    static inline std::atomic<int> held_{0};
};

// A rename that fails with EEXIST instead of replacing a file that is there:
// the kernel's own check where the file system has one, else a hard link
// (which never replaces either), else a check just before the rename.
int renameKeeping(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return -1;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

namespace {

// Whether the process may still write its temporaries: alive, and a mockshot
// (an id the system gave again to another program is no longer ours).
bool liveMockshot(pid_t pid) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    char comm[32] = {};
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "r")) {
        const bool read = std::fgets(comm, sizeof comm, f) != nullptr;
        std::fclose(f);
        if (read) return std::strncmp(comm, "mockshot", 8) == 0;
    }
    return true;  // alive, and nothing tells whose: keep its files
}

}  // namespace

int removeLeftTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!name.starts_with(".mockshot-")) continue;
        const std::size_t dash = name.find('-', 10);
        if (dash == std::string::npos || dash == 10 || dash - 10 > 9 ||
            name.find_first_not_of("0123456789", 10) != dash)
            continue;  // an older name without its process: nothing tells whether it is in use
        const pid_t pid = pid_t(std::stol(name.substr(10, dash - 10)));
        const std::string path = resolvePath(folder, name);
        struct stat st {};
        if (pid <= 0 || liveMockshot(pid) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        removed += ::unlink(path.c_str()) == 0;
    }
    ::closedir(dir);
    return removed;
}

std::string writeFileAtomic(const std::string& path, const Bytes& bytes, Existing existing) {
    std::string target = path;
    if (target.empty() || target.back() == '/') return "文件名是空的。";
    if (!followLinks(target)) return describeError(errno);
    const std::string folder = folderOf(target);

    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return describeError(EISDIR);
    if (replacing && existing == Existing::Keep) return kFileExists;
    if (replacing) {
        // No write bit at all is a read-only file, even for a user (root) whom
        // the system would let write it.
        if (S_ISREG(old.st_mode) && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
            return "文件是只读的，没有替换它。";
    }

    const StopSignalsWait stopsWait;
    std::string temp;
    const int fd = createTemporary(folder, replacing ? 0600 : 0666, temp);
    if (fd < 0) return describeError(errno);
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return describeError(err);
    };
    if (replacing && S_ISREG(old.st_mode)) {
        // The replacement keeps the mode of the file it replaces, and its owner
        // where the system lets us (a user cannot give a file away: that is fine).
        const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        (void)owned;
        if (::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return describeError(err);
    }
    if ((existing == Existing::Keep ? renameKeeping(temp, target) : ::rename(temp.c_str(), target.c_str())) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return err == EEXIST ? kFileExists : describeError(err);
    }
    // The rename itself lasts only once the folder is on disk too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace platform
