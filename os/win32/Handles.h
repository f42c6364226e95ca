#pragma once
// Owners of the system's kernel handles: each is closed where its owner goes
// out of scope, so that no path can leak one or close it twice.

#include <utility>
#include <windows.h>

namespace os::win32 {

// A handle closed with CloseHandle, or, for a find handle, with FindClose.
// Null and INVALID_HANDLE_VALUE both mean none: the system's calls return one or the other.
template <BOOL(WINAPI* Close)(HANDLE)>
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE h) : h_(h) {}
    OwnedHandle(OwnedHandle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.h_, nullptr));
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { reset(); }

    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ && h_ != INVALID_HANDLE_VALUE; }
    // For a call that hands out a handle through a pointer; what was held is closed first.
    HANDLE* out() {
        reset();
        return &h_;
    }
    void reset(HANDLE h = nullptr) {
        if (*this) Close(h_);
        h_ = h;
    }
    // Closes what is held and says whether the system closed it: a file's last
    // writes can fail only here. Nothing is held afterwards either way.
    bool closeChecked() {
        const bool closed = !*this || Close(h_);
        h_ = nullptr;
        return closed;
    }

private:
    HANDLE h_ = nullptr;
};

using Handle = OwnedHandle<CloseHandle>;
using FindHandle = OwnedHandle<FindClose>;

}  // namespace os::win32
