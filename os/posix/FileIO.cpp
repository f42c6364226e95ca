#include "os/FileIO.h"
#include "os/Paths.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "os/posix/Owned.h"
#include "os/posix/StopSignals.h"

namespace os {

using posix::Descriptor;

base::Outcome<base::Bytes> readWholeFile(const std::string& path, std::uint64_t cap) {
    // Non-blocking open: a FIFO without a writer must not stall the caller.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return readProblem(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return readProblem(errno);
    if (S_ISDIR(st.st_mode)) return fileError(FileError::IsAFolder);
    if (!S_ISREG(st.st_mode)) return fileError(FileError::NotAFile);
    if (st.st_size == 0) return fileError(FileError::Empty);
    if (static_cast<std::uint64_t>(st.st_size) > cap) return fileTooLarge(cap);
    base::Bytes bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && got == 0) return readProblem(errno);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got == 0) return fileError(FileError::Empty);
    bytes.resize(got);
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

// A new, empty file with a short name of its own in the folder `dir`, whatever
// the length of the name being saved. `mode` goes through the umask as for any new file.
Descriptor createTemporary(int dir, mode_t mode, std::string& name) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::minstd_rand random(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            std::uint32_t(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process's id in the name tells a later run whether the file may still be written.
        name = ".mockshot-" + std::to_string(::getpid()) + "-";
        for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        Descriptor fd(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd || errno != EEXIST) return fd;
    }
    return Descriptor();
}

bool writeAll(int fd, const base::Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename within the folder `dir` that fails with EEXIST instead of replacing
// a file that is there: the kernel's own check where the file system has one,
// else a hard link (which never replaces either), else a check just before the rename.
int renameKeeping(int dir, const std::string& from, const std::string& to) {
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) == 0) {
        ::unlinkat(dir, from.c_str(), 0);
        return 0;
    }
    if (errno == EEXIST) return -1;
    struct stat st {};
    if (::fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(dir, from.c_str(), dir, to.c_str());
}

}  // namespace

namespace {

// Whether the process may still write its temporaries: alive, and a mockshot
// (an id the system gave again to another program is no longer ours).
bool liveMockshot(pid_t pid) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (std::getline(comm, name)) return name.starts_with("mockshot");
    return true;  // alive, and nothing tells whose: keep its files
}

}  // namespace

// Removes the temporary files in `folder` whose process `mayGo` says may lose them.
static int removeTemporaries(const std::string& folder, const std::function<bool(pid_t)>& mayGo) {
    posix::DirectoryStream dir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* e = dir.next()) {
        const std::string name = e->d_name;
        if (!name.starts_with(".mockshot-")) continue;
        const std::size_t dash = name.find('-', 10);
        if (dash == std::string::npos || dash == 10 || dash - 10 > 9 ||
            name.find_first_not_of("0123456789", 10) != dash)
            continue;  // an older name without its process: nothing tells whether it is in use
        const pid_t pid = pid_t(std::stol(name.substr(10, dash - 10)));
        const std::string path = resolvePath(folder, name);
        struct stat st {};
        if (pid <= 0 || !mayGo(pid) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        removed += ::unlink(path.c_str()) == 0;
    }
    return removed;
}

int removeLeftTemporaries(const std::string& folder) {
    return removeTemporaries(folder, [](pid_t pid) { return !liveMockshot(pid); });
}

int removeTemporariesOf(const std::string& folder, std::uint64_t process) {
    return removeTemporaries(folder, [process](pid_t pid) { return std::uint64_t(pid) == process; });
}

base::Done writeFileAtomic(const std::string& path, const base::Bytes& bytes, Existing existing, Durability durability) {
    std::string target = path;
    if (target.empty() || target.back() == '/') return fileError(FileError::NameEmpty);
    if (!followLinks(target)) return fileProblem(errno);
    const std::string folder = folderOf(target);

    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return fileProblem(EISDIR);
    if (replacing && existing == Existing::Keep) return fileKept();
    if (replacing) {
        // No write bit at all is a read-only file, even for a user (root) whom
        // the system would let write it.
        if (S_ISREG(old.st_mode) && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
            return fileError(FileError::ReadOnlyFile);
    }

    const posix::StopSignalsWait stopsWait;
    // Every step is taken in the folder as it was opened: if it is moved away
    // meanwhile, the page lands whole in it or nothing of it is left there.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir && errno == EACCES) dir = Descriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return refusedByFolder(fileProblem(errno));
    const std::string name = target.substr(target.rfind('/') + 1);
    std::string temp;
    Descriptor fd = createTemporary(dir.get(), replacing ? 0600 : 0666, temp);
    if (!fd) return refusedByFolder(fileProblem(errno));
    auto fail = [&](int err) {
        fd.reset();
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return fileProblem(err);
    };
    if (replacing && S_ISREG(old.st_mode)) {
        // The replacement keeps the mode of the file it replaces, and its owner
        // where the system lets us (a user cannot give a file away: that is fine).
        const int owned = ::fchown(fd.get(), old.st_uid, old.st_gid);
        (void)owned;
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0) return fail(errno);
    }
    const bool synced = durability == Durability::Synced;
    if (!writeAll(fd.get(), bytes) || (synced && ::fsync(fd.get()) != 0)) return fail(errno);
    // A deferred file starts on its way to the disk now, without waiting: the
    // run's one sync at its end then finds little left to write.
    if (!synced) ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    if (!fd.closeChecked()) return fail(errno);
    if ((existing == Existing::Keep ? renameKeeping(dir.get(), temp, name)
                                    : ::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str())) != 0)
        return fail(errno);
    // The rename itself lasts only once the folder is on disk too. The file is
    // in place by now: a failure here says it may not last through a power cut.
    // (A file system that cannot sync a folder, EINVAL, keeps its names as it can.)
    if (synced && ::fsync(dir.get()) != 0 && errno != EINVAL) return fileProblem(errno);
    return {};
}

base::Done syncWritten(const std::vector<std::string>& paths) {
    // One sync of each file system holding them: the files and the folders'
    // entries at once, however many pages a run made.
    std::vector<dev_t> synced;
    std::vector<std::string> folders;
    for (std::string path : paths) {
        if (!followLinks(path)) return fileProblem(errno);  // a page written through a link lies where it leads
        std::string folder = folderOf(path);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
        const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat about {};
        if (!dir || ::fstat(dir.get(), &about) != 0) return fileProblem(errno);
        folders.push_back(std::move(folder));
        if (std::find(synced.begin(), synced.end(), about.st_dev) != synced.end()) continue;
        if (::syncfs(dir.get()) != 0) return fileProblem(errno);
        synced.push_back(about.st_dev);
    }
    return {};
}

}  // namespace os
