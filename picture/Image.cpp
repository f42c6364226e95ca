/*
 * Gives images their pixel memory and does the whole-buffer work on it: filling, and testing for
 * opacity. Construction yields either the full buffer or a null image of 0 x 0.
 */
#include "picture/Image.h"

#include <algorithm>
#include <cstdint>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace picture {

template <>
void* PixelAllocator<Pixel>::allocatePixels(std::size_t bytes) {
    void* p = ::operator new(bytes);
#if defined(__linux__)
    // The 2 MiB pages that lie wholly inside the buffer.
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    // The start rounds up and the end down: 8 MiB beginning 1 MiB past a boundary leaves 6 MiB to
    // advise.
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(p) + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kLargePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);  // a hint, nothing more
#endif
    return p;
}

template <>
void PixelAllocator<Pixel>::freePixels(void* p, std::size_t) { ::operator delete(p); }

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) return;
    try {
        pixels_.resize(std::size_t(width) * std::size_t(height));
    } catch (const std::bad_alloc&) {
        return;
    }
    // Set only once the resize has succeeded, so a failed allocation keeps 0 x 0.
    width_ = width;
    height_ = height;
}

void Image::fill(Pixel p) { std::fill(pixels_.begin(), pixels_.end(), p); }

bool Image::isOpaque() const {
    // all_of is true of an empty range, hence the null test.
    return !isNull() && std::all_of(pixels_.begin(), pixels_.end(), [](Pixel p) { return alphaOf(p) == 255; });
}

}  // namespace picture
