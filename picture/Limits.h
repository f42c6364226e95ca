#pragma once
// What a picture may cost the program, each limit written once: the decoders
// refuse by these, and the refusals word them from these.

#include <cstdint>

namespace picture {

// One decoded picture: a side and a pixel count (the pixels of a 32-bit image
// of that size stay under 160 MB).
constexpr int kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = 40'000'000;

inline bool affordable(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// What a library holds whole while it decodes, however small the box: an
// interlaced PNG over its seven passes, a lossless or transparent WebP, an
// animated WebP's canvas and the frame before it. A file of a few kilobytes
// may ask for it, so it is held to 80 MiB at `bytesPerPixel`, within the
// 100 MiB that any picture may cost beyond its own bytes.
constexpr std::int64_t kMaxHeldBytes = std::int64_t(80) << 20;

inline bool affordableHeld(std::int64_t width, std::int64_t height, int bytesPerPixel) {
    return affordable(width, height) && width * height * bytesPerPixel <= kMaxHeldBytes;
}

// A JPEG larger than this is refused even though it would be decoded scaled down.
constexpr std::int64_t kMaxJpegSourcePixels = 300'000'000;
// A JPEG of several scans (a progressive one) keeps every DCT coefficient in
// memory until its last scan: 128 bytes a block. This holds a 4:4:4 photo of
// about 16 megapixels (a 4:2:0 one of about 32), and refuses a tiny header
// that declares a huge progressive picture before anything is allocated.
constexpr std::int64_t kMaxJpegCoefficientBytes = std::int64_t(96) << 20;
// libjpeg's own ceiling: the coefficients and its smaller working buffers.
constexpr std::int64_t kMaxJpegMemory = kMaxJpegCoefficientBytes + (std::int64_t(32) << 20);
// Real encoders write a dozen scans or so; thousands of them only make a decode
// slow, each one a pass over every block of the picture.
constexpr int kMaxJpegScans = 100;

}  // namespace picture
