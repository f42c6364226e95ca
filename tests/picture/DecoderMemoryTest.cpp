// Watches every malloc to see what a decode holds at its peak: libjpeg allocates
// with malloc, and a buffer it only reserves costs no resident memory, so neither
// operator new nor the resident size would show it. The peak of the bytes held,
// not the largest block, so that how a library splits its buffers does not count.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>

#include "Fixtures.h"
#include "picture/Picture.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<std::size_t> held{0}, peak{0};
void gained(void* p) {
    if (!p) return;
    const std::size_t now = held += malloc_usable_size(p);
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}
void lost(void* p) {
    if (p) held -= malloc_usable_size(p);
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    void* p = __libc_malloc(size);
    gained(p);
    return p;
}
void* calloc(std::size_t n, std::size_t size) {
    void* p = __libc_calloc(n, size);
    gained(p);
    return p;
}
void* realloc(void* old, std::size_t size) {
    lost(old);
    void* p = __libc_realloc(old, size);
    gained(p ? p : old);  // a failed realloc keeps the old block
    return p;
}
void free(void* p) {
    lost(p);
    __libc_free(p);
}
}

namespace {

// Cuts a JPEG after the header of its first scan and writes a new size into its frame.
fixtures::Bytes headerOnly(fixtures::Bytes b, unsigned width, unsigned height) {
    fixtures::setJpegSize(b, width, height);
    std::size_t end = 0;
    fixtures::firstScanHeader(b, &end);
    b.resize(end);
    return b;
}

// What a decode holds at its peak, above what was held before it.
std::size_t peakDuring(const fixtures::Bytes& b) {
    const std::size_t before = held;
    peak = before;
    (void)picture::decodePicture(b.data(), b.size(), picture::Size(355, 375));
    return peak - before;
}

}  // namespace

TEST(DecoderMemory, ATinyProgressiveHeaderGetsNoHugeBuffer) {
    const fixtures::Bytes real = fixtures::progressiveJpeg(64, 64, [](int, int) { return 0xFF808080u; });
    // 10000 x 8000 at 4:2:0: 240 MB of coefficients, under libjpeg's own ceiling.
    const fixtures::Bytes tiny = headerOnly(real, 10000, 8000);
    ASSERT_LT(tiny.size(), 1000u);
    EXPECT_LT(peakDuring(tiny), 16u << 20);
    // The same header at a size a photo has still gets its coefficients (tens of megabytes):
    // the watch sees what a decode holds.
    EXPECT_GT(peakDuring(headerOnly(real, 4000, 3000)), 16u << 20);
}

TEST(DecoderMemory, APngOrLossyWebpIsAveragedDownAsItsRowsArrive) {
    // 2400 x 1600: 15 MB of pixels at full size; the box's share is under 1 MB.
    const fixtures::PixelFn grain = [](int x, int y) { return 0xFF000000u | std::uint32_t((x * 7) ^ (y * 13)); };
    const fixtures::Bytes png = fixtures::pngOf(2400, 1600, grain, {.colour = fixtures::PngColour::Rgb});
    const fixtures::Bytes webp = fixtures::webp(2400, 1600, grain, false, 50);
    EXPECT_LT(peakDuring(png), 3u << 20);
    EXPECT_LT(peakDuring(webp), 6u << 20);
    // An interlaced PNG fills every row over seven passes: it is held whole, and the watch sees it.
    EXPECT_GT(peakDuring(fixtures::pngOf(2400, 1600, grain, {.colour = fixtures::PngColour::Rgb, .interlaced = true})),
              15u << 20);
}
