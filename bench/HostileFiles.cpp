// Writes the hostile and the large pictures that hostile_pictures.sh loads
// into the real program: each one once froze or bloated it.
#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures.h"

using fixtures::Bytes;

namespace {

// A progressive header of that size, then empty scans up to `total` bytes.
Bytes scanBomb(unsigned width, unsigned height, std::size_t total) {
    // A small real picture supplies valid tables and a scan header; the bytes from sos to cut are
    // that header, without the coded data after it.
    const Bytes real = fixtures::progressiveJpeg(64, 64, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0xFF0000FFu; });
    std::size_t cut = 0;
    const std::size_t sos = fixtures::firstScanHeader(real, &cut);
    Bytes b(real.begin(), real.begin() + long(cut));
    fixtures::setJpegSize(b, width, height);
    while (b.size() + (cut - sos) + 2 < total) b.insert(b.end(), real.begin() + long(sos), real.begin() + long(cut));
    // The end marker takes the two bytes the loop left free, so a padded file stays just under
    // total. With a total of 0 no header is repeated.
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
}

// The right edge in the header stays 0, so the picture is one pixel wide while each line unpacks
// to 65535 bytes: about 34 MB of file for 1 GiB of line data.
Bytes longPcxLines() {
    Bytes b(128, 0);
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8, b[65] = 1;
    b[10] = 0xFF, b[11] = 0x3F;  // 16384 lines
    b[66] = 0xFF, b[67] = 0xFF;  // of 65535 bytes
    for (int y = 0; y < 16384; ++y)
        for (int left = 65535; left > 0; left -= 63) {
            // A run holds at most 63 bytes, its count in the low six bits. A line takes 1040 full
            // runs and a last one of 15, written as 0xCF.
            b.push_back(std::uint8_t(0xC0 | (left < 63 ? left : 63)));
            b.push_back(std::uint8_t(y));
        }
    // Marks the 256-colour palette that ends the file: 768 bytes, three a colour.
    b.push_back(0x0C);
    for (int i = 0; i < 768; ++i) b.push_back(std::uint8_t(i));
    return b;
}

// A 40-megapixel logical screen and ten thousand one-pixel frames.
Bytes tinyFrames() {
    fixtures::GifFile file{.width = 16384, .height = 2441, .palette = {0xFFFF0000u, 0xFF0000FFu}, .loopCount = 0};
    // The steps wrap at the screen's edges, so each pixel stays inside it: frame 443 is at left 7,
    // as 16391 % 16384. The index function captures i by value because it outlives the iteration.
    for (int i = 0; i < 10000; ++i)
        file.images.push_back({.left = (i * 37) % 16384, .top = (i * 11) % 2441, .width = 1, .height = 1,
                               .index = [i](int, int) { return i % 2; }, .delayCs = 2});
    return fixtures::gifOf(file);
}

// A short write counts as failure, as does a file that can't be opened.
bool write(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) std::fclose(f);
    if (!ok) std::perror(path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Red follows x and green follows y, repeating every 256 pixels: (300, 10) gives 0xFF2C0A00.
    const auto gradient = [](int x, int y) { return 0xFF000000u | std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8; };
    Bytes bmp40 = fixtures::bmp(16384, 2441, gradient);
    Bytes big = bmp40;
    big.resize(256u << 20, 0);  // a bitmap padded out to the largest file that is read
    Bytes tiny = scanBomb(15000, 8000, 0);
    // The pixel data stays that of 16 x 8; the header alone claims 10^12 pixels.
    Bytes millionSquare = fixtures::pngOf(16, 8, gradient);
    fixtures::setPngSize(millionSquare, 1'000'000, 1'000'000);
    std::vector<fixtures::WebpFrame> frames;
    // Adding i to the square's parity swaps both colours at each frame, so the whole picture
    // changes every time.
    for (int i = 0; i < 60; ++i)
        frames.push_back({[i](int x, int y) { return (x / 100 + y / 100 + i) % 2 ? 0xFFD02020u : 0xFF2040C0u; }, 40});
    // The chain stops at the first file that fails, leaving the later ones unwritten, and the exit
    // code is then 1.
    const bool ok = write(dir + "/scan-bomb-64k.jpg", scanBomb(15000, 8000, 64 << 10)) &&
                    write(dir + "/scan-bomb-1m.jpg", scanBomb(4000, 3000, 1 << 20)) &&
                    write(dir + "/tiny-huge-header.jpg", tiny) &&
                    write(dir + "/photo-12mp-progressive.jpg", fixtures::progressiveJpeg(4000, 3000, gradient)) &&
                    write(dir + "/bitmap-40mp.bmp", bmp40) && write(dir + "/file-256mib.bmp", big) &&
                    write(dir + "/pcx-long-lines.pcx", longPcxLines()) &&
                    write(dir + "/gif-10000-tiny-frames.gif", tinyFrames()) &&
                    write(dir + "/png-zlib-bomb-40mp.png", fixtures::zeroPng(16384, 2441, false)) &&
                    write(dir + "/png-zlib-bomb-289mp.png", fixtures::zeroPng(17000, 17000, false)) &&
                    write(dir + "/png-interlaced-21mp.png", fixtures::zeroPng(4096, 5120, true)) &&
                    write(dir + "/png-million-square-header.png", millionSquare) &&
                    write(dir + "/photo-12mp.png", fixtures::pngOf(4000, 3000, gradient, {.colour = fixtures::PngColour::Rgb})) &&
                    write(dir + "/webp-lossy-48mp.webp", fixtures::webp(8000, 6000, gradient, false, 50)) &&
                    write(dir + "/webp-lossless-12mp.webp", fixtures::webp(4000, 3000, gradient, true)) &&
                    write(dir + "/webp-animation-60-frames.webp", fixtures::webpAnimation(1600, 1200, frames));
    return ok ? 0 : 1;
}
