#pragma once
// Decoders of the product picture formats, each to a 32-bit image. They trust
// nothing in the bytes: every offset and length is checked, and dimensions the
// program cannot afford are refused before anything is allocated. Bytes that
// cannot be shown give the reason why (Refusal.h).

#include "picture/Image.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "picture/Animation.h"
#include "picture/Downscale.h"
#include "picture/Refusal.h"

namespace picture {

// What one decoded picture may cost: a side and a pixel count (the pixels of a
// 32-bit image of that size stay under 160 MB).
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

// `target` is the area the picture will fill: a large picture is decoded only
// as large as needed to cover it (a JPEG at the smallest DCT scale that does,
// the others through Downscale). An empty target decodes at full size.
Decoded decodeBmp(const std::uint8_t* data, std::size_t size, Size target = {});
Decoded decodeJpeg(const std::uint8_t* data, std::size_t size, Size target = {});
Decoded decodeIcon(const std::uint8_t* data, std::size_t size, Size target = {});  // icons and cursors
Decoded decodePcx(const std::uint8_t* data, std::size_t size, Size target = {});
// Through libpng and libwebp. A WebP animation gives its first frame.
Decoded decodePng(const std::uint8_t* data, std::size_t size, Size target = {});
Decoded decodeWebp(const std::uint8_t* data, std::size_t size, Size target = {});
std::unique_ptr<Animation> openWebpAnimation(const std::uint8_t* data, std::size_t size, Size target = {});
bool isWebpAnimation(const std::uint8_t* data, std::size_t size);

// Pixels of a device-independent bitmap, shared by bitmaps and icons. `palette`
// holds `paletteSize` colours as 0xAARRGGBB; an index past it draws black.
struct DibLayout {
    int width = 0, height = 0;  // height positive; `bottomUp` tells the row order
    int bitsPerPixel = 0;
    bool bottomUp = true;
    // Where the colours of a 16- or 32-bit pixel (read little-endian) sit: each a
    // run of adjacent bits, none shared (see validBitFields).
    std::uint32_t redMask = 0x00FF0000, greenMask = 0x0000FF00, blueMask = 0x000000FF;
};
// Three masks that are each one run of 1 to 32 adjacent bits within a pixel of
// `bitsPerPixel`, and share no bit.
bool validBitFields(std::uint32_t red, std::uint32_t green, std::uint32_t blue, int bitsPerPixel);
// Runs on each decoded row, before it is handed on: an icon applies its mask there.
using RowFinish = std::function<void(int y, Pixel* row)>;
bool readDibPixels(const std::uint8_t* pixels, std::size_t available, const DibLayout& layout,
                   const Pixel* palette, int paletteSize, Downscale& out, const RowFinish& finish = {});
std::int64_t dibStride(int width, int bitsPerPixel);

}  // namespace picture
