#pragma once
// A decoded picture, without any toolkit: 32-bit pixels 0xAARRGGBB (straight
// alpha), rows `stride` pixels apart. A null image (no pixels) means nothing
// to show. A system's layer wraps or converts it at its edge.

#include <cstdint>
#include <vector>

namespace picture {

using Pixel = std::uint32_t;

constexpr Pixel rgba(int r, int g, int b, int a = 255) {
    return Pixel(a & 0xFF) << 24 | Pixel(r & 0xFF) << 16 | Pixel(g & 0xFF) << 8 | Pixel(b & 0xFF);
}
constexpr int alphaOf(Pixel p) { return int(p >> 24); }
constexpr int redOf(Pixel p) { return int((p >> 16) & 0xFF); }
constexpr int greenOf(Pixel p) { return int((p >> 8) & 0xFF); }
constexpr int blueOf(Pixel p) { return int(p & 0xFF); }

// Where a picture's pixels are kept. A page at 2 or 3 is 8 to 18 MB: taken
// fresh from the system in 4 KiB pages, the first touch of each costs a fault
// (25 ms for 8 MB on a virtual machine), so a large buffer asks for the
// system's 2 MiB pages where it has them (Linux); elsewhere it is plain memory.
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { freePixels(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const { return true; }

    static void* allocatePixels(std::size_t bytes);
    static void freePixels(void* p, std::size_t bytes);
};

struct Size {
    int width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const Size&) const = default;
};

class Image {
public:
    Image() = default;
    // Allocates width x height clear pixels (0, transparent black); a null
    // image when the memory cannot be had.
    Image(int width, int height);

    bool isNull() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_; }  // in pixels
    Size size() const { return {width_, height_}; }

    Pixel* row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const Pixel* row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    Pixel pixel(int x, int y) const { return row(y)[x]; }
    Pixel* data() { return pixels_.data(); }
    const Pixel* data() const { return pixels_.data(); }
    void fill(Pixel p);
    // Whether every pixel's alpha is 255 (a null image is not).
    bool isOpaque() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Pixel, PixelAllocator<Pixel>> pixels_;
};

}  // namespace picture
