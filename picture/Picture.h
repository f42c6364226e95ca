#pragma once
// From the bytes of a picture file to an image: the format is told from the
// first bytes, and only the formats of PictureFormat are decoded.

#include "picture/Image.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Bytes.h"
#include "picture/PictureFormat.h"
#include "picture/Refusal.h"

namespace picture {

// The image, or why the bytes are no picture the program shows. `target` is
// the area the picture will fill (see decodeJpeg).
Decoded decodePicture(const std::uint8_t* data, std::size_t size, Size target = {});

// The picture as a box of this size shows it: of that very size (decoded at a
// scale near it, then resized), unless the memory for that cannot be had.
Decoded decodeForBox(const std::uint8_t* data, std::size_t size, Size box);

// Starts decoding on a thread of its own, for a decode that is sure to follow
// while other work goes on: the next decodeForBox of these very bytes (the
// same buffer) at this target takes that result instead of decoding again.
// One decode is held ahead at a time; a new one replaces it.
void decodeAhead(base::SharedBytes bytes, Size target);

// Decodes these bytes at this target, unless one of the last few such decodes
// was of this very buffer, and keeps the result so that decodeForBox of the
// buffer takes it: the rows of a sheet often share one photo. What is kept is
// bounded: kKeptDecodes images of about the box's size, and their files' bytes
// up to kKeptBytes in all (a larger file is decoded and not kept). Returns why
// the picture cannot be shown, when it cannot.
base::Done keepDecoded(base::SharedBytes bytes, Size target);
constexpr std::size_t kKeptDecodes = 4;
constexpr std::size_t kKeptBytes = 128u << 20;

}  // namespace picture
