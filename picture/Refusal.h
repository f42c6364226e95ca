#pragma once
// What a decoder gives back: the image, or why the bytes show nothing, in a few
// words that a message puts after "不能显示：". The reasons decoders share are
// made here, so that every format says the same thing the same way.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Outcome.h"
#include "picture/Image.h"

namespace picture {

using Decoded = base::Outcome<Image>;

// The file ends before its picture does.
base::Problem cutShort();
// Its data contradicts itself.
base::Problem damaged();
// A size past what the program decodes: the size, and the limit it passed
// (by default a side of kMaxSide or kMaxPixels).
base::Problem tooLarge(std::uint64_t width, std::uint64_t height, const std::string& limit = "");
// A size past a count of pixels.
base::Problem tooManyPixels(std::uint64_t width, std::uint64_t height, std::int64_t maxPixels);
// A count of pixels as a message words it: "4000 万像素", "3 亿像素".
std::string pixelCount(std::int64_t pixels);
// What a library must hold whole past its budget of kMaxHeldBytes.
base::Problem tooLargeToHold(std::uint64_t width, std::uint64_t height, const std::string& what);
// A kind of picture the format has, which the program does not show: what it is.
base::Problem notShown(const std::string& what);

// Bytes of no format the program shows: which one they are, when the file
// says (TIFF, HEIC, AVIF, a 16-colour PCX, ...), and which ones it shows.
base::Problem notAPictureShown(const std::uint8_t* data, std::size_t size);

}  // namespace picture
