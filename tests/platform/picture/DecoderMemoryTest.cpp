// Watches every malloc to see what a decode asks for: libjpeg allocates with
// malloc, and a buffer it only reserves costs no resident memory, so neither
// operator new nor the resident size would show it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "Fixtures.h"
#include "platform/picture/Picture.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<std::size_t> largest{0};
void note(std::size_t size) {
    std::size_t seen = largest.load();
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    note(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    note(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    note(size);
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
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

std::size_t largestDuring(const fixtures::Bytes& b) {
    largest = 0;
    (void)picture::decodePicture(b.data(), b.size(), picture::Size(355, 375));
    return largest;
}

}  // namespace

TEST(DecoderMemory, ATinyProgressiveHeaderGetsNoHugeBuffer) {
    const fixtures::Bytes real = fixtures::progressiveJpeg(64, 64, [](int, int) { return 0xFF808080u; });
    // 10000 x 8000 at 4:2:0: 240 MB of coefficients, under libjpeg's own ceiling.
    const fixtures::Bytes tiny = headerOnly(real, 10000, 8000);
    ASSERT_LT(tiny.size(), 1000u);
    EXPECT_LT(largestDuring(tiny), 16u << 20);
    // The same header at a size a photo has still gets its buffer.
    EXPECT_GT(largestDuring(headerOnly(real, 4000, 3000)), 1u << 20);
}
