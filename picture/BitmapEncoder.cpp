#include "picture/BitmapEncoder.h"

namespace picture {

namespace {

void put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}

void put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

// The DIB written at `at` of `out`, which has room for it.
void writeDib(const Image& picture, std::vector<std::uint8_t>& out, std::size_t at) {
    const int width = picture.width(), height = picture.height();
    const std::uint32_t stride = bitmapStride(width);
    std::uint8_t* h = out.data() + at;
    put32(h, kBitmapInfoHeader);
    put32(h + 4, std::uint32_t(width));
    put32(h + 8, std::uint32_t(height));  // positive: bottom row first
    put16(h + 12, 1);
    put16(h + 14, 24);
    put32(h + 16, 0);  // uncompressed
    put32(h + 20, stride * std::uint32_t(height));
    // Resolutions, colours used and important colours stay 0.
    for (int y = 0; y < height; ++y) {
        const Pixel* src = picture.row(height - 1 - y);
        std::uint8_t* dst = out.data() + at + kBitmapInfoHeader + std::size_t(stride) * std::size_t(y);
        for (int x = 0; x < width; ++x) {
            dst[3 * x] = std::uint8_t(blueOf(src[x]));
            dst[3 * x + 1] = std::uint8_t(greenOf(src[x]));
            dst[3 * x + 2] = std::uint8_t(redOf(src[x]));
        }
    }
}

std::size_t dibSize(const Image& picture) {
    return kBitmapInfoHeader + std::size_t(bitmapStride(picture.width())) * std::size_t(picture.height());
}

}  // namespace

std::vector<std::uint8_t> encodeDib(const Image& picture) {
    if (picture.isNull()) return {};
    std::vector<std::uint8_t> dib(dibSize(picture), 0);
    writeDib(picture, dib, 0);
    return dib;
}

base::Outcome<base::Bytes> encodeBitmapFile(const Image& picture) {
    if (picture.isNull()) return base::failure("没有可编码的图片。");
    std::vector<std::uint8_t> file(kBitmapFileHeader + dibSize(picture), 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file.data() + 2, std::uint32_t(file.size()));
    put32(file.data() + 10, kBitmapFileHeader + kBitmapInfoHeader);
    writeDib(picture, file, kBitmapFileHeader);
    return file;
}

}  // namespace picture
