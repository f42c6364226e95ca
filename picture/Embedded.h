#pragma once
// What a picture file carries beside its pixels and the program honours: the
// way up its camera saw it (EXIF orientation) and the colours its pixels mean
// (an ICC profile). Read from the container alone, before any pixel; anything
// broken, cut or absurd in it is passed over, never a reason to refuse.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/PictureFormat.h"

namespace picture {

// EXIF's eight ways of storing a picture: 1 as shown, 2 mirrored, 3 turned half
// round, 4 upside down, 5 mirrored across the main diagonal, 6 to be turned a
// quarter clockwise (a phone held upright), 7 across the other diagonal, 8 to
// be turned a quarter anticlockwise.
enum class Orientation { Upright = 1, Mirrored, HalfTurn, Flipped, Transposed, QuarterClockwise, Transversed, QuarterAnticlockwise };

// Whether the stored picture lies on its side: its width is the shown height.
constexpr bool liesOnItsSide(Orientation o) { return int(o) >= 5; }

struct Embedded {
    Orientation orientation = Orientation::Upright;
    std::vector<std::uint8_t> iccProfile;  // empty: sRGB, as anything without one
};

// A profile larger than this is no real one (they are a few kilobytes, a
// printer's a few hundred): passed over.
constexpr std::size_t kMaxIccProfileBytes = std::size_t(4) << 20;

Embedded readEmbedded(const std::uint8_t* data, std::size_t size, PictureFormat format);

// The Orientation tag of an EXIF block (a TIFF header and its first directory);
// Upright when there is none or it cannot be read.
Orientation exifOrientation(const std::uint8_t* tiff, std::size_t size);

}  // namespace picture
