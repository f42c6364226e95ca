#pragma once
// How every reduction of a picture weighs see-through pixels: colours are
// weighted by their alpha before they are summed, and the sum's colour divided
// by its alpha after. The colour a transparent pixel happens to hold (black, in
// most cutouts) then counts for nothing, and never darkens an edge.

#include <algorithm>
#include <cstdint>

#include "picture/Image.h"

namespace picture {

// Colour channels times alpha / 255, rounded.
constexpr Pixel weighedByAlpha(Pixel p) {
    const std::uint32_t a = std::uint32_t(alphaOf(p));
    if (a == 255) return p;
    auto weighed = [a](int c) { return Pixel((std::uint32_t(c) * a + 127) / 255); };
    return Pixel(a) << 24 | weighed(redOf(p)) << 16 | weighed(greenOf(p)) << 8 | weighed(blueOf(p));
}

// The inverse: colour channels divided by alpha, rounded; clear when alpha is 0.
constexpr Pixel straightened(Pixel p) {
    const std::uint32_t a = std::uint32_t(alphaOf(p));
    if (a == 255) return p;
    if (a == 0) return 0;
    auto straight = [a](int c) { return int(std::min<std::uint32_t>(255, (std::uint32_t(c) * 255 + a / 2) / a)); };
    return rgba(straight(redOf(p)), straight(greenOf(p)), straight(blueOf(p)), int(a));
}

}  // namespace picture
