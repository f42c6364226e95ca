/*
 * Lays out the whole file in one zero-filled buffer: the headers are written field by field at
 * fixed offsets, then the pixel rows are copied in behind them.
 */
#include "snapshot/Bitmap.h"

#include <cstring>

namespace snapshot {

static void put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}

// Shifting out the lowest byte first gives the little-endian order the format needs on any
// processor: 54 becomes 36 00 00 00 in hexadecimal.
static void put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

std::vector<std::uint8_t> encodeBitmap(const picture::Image& picture) {
    if (picture.isNull()) return {};
    const picture::Image& rgb = picture;
    const int width = rgb.width(), height = rgb.height();
    // A row 3 pixels wide holds 9 bytes of colour and takes (72 + 31) / 32 * 4 = 12.
    const std::uint32_t stride = bitmapStride(width);
    const std::uint32_t imageSize = stride * std::uint32_t(height);
    // The zero fill supplies the row padding and the header fields that are not written below.
    std::vector<std::uint8_t> file(kBitmapPixelOffset + imageSize, 0);
    std::uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, std::uint32_t(file.size()));
    put32(h + 10, kBitmapPixelOffset);
    put32(h + 14, 40);  // the information header
    put32(h + 18, std::uint32_t(width));
    put32(h + 22, std::uint32_t(height));  // positive: bottom row first
    put16(h + 26, 1);
    put16(h + 28, 24);
    put32(h + 30, 0);  // uncompressed
    put32(h + 34, imageSize);
    // Resolutions, colours used and important colours stay 0.
    for (int y = 0; y < height; ++y) {
        // With a height of 3, stored row 0 comes from picture row 2.
        const auto* src = rgb.row(height - 1 - y);
        std::uint8_t* dst = file.data() + kBitmapPixelOffset + std::size_t(stride) * y;
        for (int x = 0; x < width; ++x) {
            dst[3 * x] = std::uint8_t(picture::blueOf(src[x]));
            dst[3 * x + 1] = std::uint8_t(picture::greenOf(src[x]));
            dst[3 * x + 2] = std::uint8_t(picture::redOf(src[x]));
        }
    }
    return file;
}

}  // namespace snapshot
