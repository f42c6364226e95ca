#pragma once
// Owners of the system's descriptors and directory streams: each is closed
// where its owner goes out of scope, so that no path can leak one or close it twice.

#include <dirent.h>
#include <unistd.h>
#include <utility>

namespace os::posix {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Closes now and tells whether the close succeeded: a write may fail only there.
    bool closeChecked() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

class DirectoryStream {
public:
    explicit DirectoryStream(const char* path) : dir_(::opendir(path)) {}
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;
    ~DirectoryStream() {
        if (dir_) ::closedir(dir_);
    }
    explicit operator bool() const { return dir_ != nullptr; }
    // The next entry, or null at the end.
    const dirent* next() { return ::readdir(dir_); }

private:
    DIR* dir_;
};

}  // namespace os::posix
