#pragma once
// What a PNG or WebP picture costs grows with its pixels, up to the decoders'
// limits, where the bench measures it (a 40-megapixel WebP in 0.12 s, a
// 100-megapixel PNG in about 0.9 s). Built for fuzzing the decoders run twenty
// to a hundred times slower (a 3.9-megapixel lossless WebP scaled to the box:
// 1.3 s), so a picture declaring more pixels than this is left to the bench and
// the hostile-file tests, and a second stays a finding: time that grows faster
// than the pixels do.
#include <cstddef>
#include <cstdint>

#include <webp/decode.h>

#include "picture/PictureFormat.h"

constexpr std::uint64_t kMaxFuzzedPixels = 1'000'000;

// The pixels a PNG or a WebP file's header declares (an animation's canvas);
// 0 for other files, or a header that says none. libwebp also takes a bare
// VP8 or VP8L chunk without its RIFF header, so WebP is asked of any bytes.
// (Two 32-bit sides multiply within 64 unsigned bits.)
inline std::uint64_t declaredPixels(const std::uint8_t* data, std::size_t size) {
    if (picture::recognise(data, size) == picture::PictureFormat::Png) {
        if (size < 24) return 0;
        const auto big = [&](std::size_t at) {
            return std::uint64_t(data[at]) << 24 | std::uint64_t(data[at + 1]) << 16 | std::uint64_t(data[at + 2]) << 8 | data[at + 3];
        };
        return big(16) * big(20);
    }
    WebPBitstreamFeatures f;
    return WebPGetFeatures(data, size, &f) == VP8_STATUS_OK ? std::uint64_t(f.width) * std::uint64_t(f.height) : 0;
}
