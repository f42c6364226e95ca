#pragma once
// From the bytes of a picture file to an image: the format is told from the
// first bytes, and only the formats of PictureFormat are decoded.

#include "picture/Image.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/PictureFormat.h"
#include "picture/Refusal.h"

namespace picture {

// The image, or why the bytes are no picture the program shows. `target` is
// the area the picture will fill (see decodeJpeg).
Decoded decodePicture(const std::uint8_t* data, std::size_t size, Size target = {});

// The picture as a box of this size shows it: of that very size (decoded at a
// scale near it, then resized), unless the memory for that cannot be had.
// Nothing is kept here: a caller that comes back to a picture keeps its decode.
Decoded decodeForBox(const std::uint8_t* data, std::size_t size, Size box);

}  // namespace picture
