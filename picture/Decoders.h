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
#include "picture/Limits.h"
#include "picture/Refusal.h"
#include "picture/ToSrgb.h"

namespace picture {

// `target` is the area the picture will fill: a large picture is decoded only
// as large as needed to cover it (a JPEG at the smallest DCT scale that does,
// the others through Downscale). An empty target decodes at full size.
Decoded decodeBmp(const std::uint8_t* data, std::size_t size, Size target = {});
// A device-independent bitmap as the clipboard holds one (a bitmap file
// without its file header). A 32-bit one whose V4 or V5 header has an alpha
// mask of the top byte keeps its see-through parts, unless every pixel's alpha
// is 0, as programs that leave that byte empty write it.
Decoded decodeClipboardBitmap(const std::uint8_t* dib, std::size_t size);
// A CMYK JPEG's colours go through `cmyk` when it is given (see JpegReader).
Decoded decodeJpeg(const std::uint8_t* data, std::size_t size, Size target = {}, const ToSrgb* cmyk = nullptr);
Decoded decodeIcon(const std::uint8_t* data, std::size_t size, Size target = {});  // icons and cursors
Decoded decodePcx(const std::uint8_t* data, std::size_t size, Size target = {});
// Through libpng and libwebp. A WebP animation gives its first frame.
// A PNG's gAMA is applied unless a colour profile will be (`gammaApplies` false).
Decoded decodePng(const std::uint8_t* data, std::size_t size, Size target = {}, bool gammaApplies = true);
Decoded decodeWebp(const std::uint8_t* data, std::size_t size, Size target = {});
// Through libheif, where the program is built with it (kShowsHeif): HEIC and
// AVIF stills, 8 to 12 bits, with alpha; an image sequence's still, if it has one.
Decoded decodeHeif(const std::uint8_t* data, std::size_t size, Size target = {});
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
