#pragma once
// From the bytes of a picture file to an image: the format is told from the
// first bytes, and only the formats of PictureFormat are decoded.

#include "platform/picture/Image.h"
#include <cstddef>
#include <cstdint>

#include "platform/picture/PictureFormat.h"

namespace picture {

// A null image when the bytes are no picture the program shows. `target` is
// the area the picture will fill (see decodeJpeg).
Image decodePicture(const std::uint8_t* data, std::size_t size, Size target = {});

}  // namespace picture
