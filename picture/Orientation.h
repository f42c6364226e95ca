#pragma once
// A picture turned and mirrored from the way it is stored to the way it is
// shown (EXIF's orientation, see Embedded.h).

#include "picture/Embedded.h"
#include "picture/Image.h"

namespace picture {

// The size the stored picture shows at, and the size to store for a shown one:
// the same swap either way.
constexpr Size turned(Size size, Orientation o) { return liesOnItsSide(o) ? Size{size.height, size.width} : size; }

// The stored picture as shown: the image itself when upright, else a new one;
// a null image when its memory cannot be had.
Image oriented(Image stored, Orientation o);

}  // namespace picture
