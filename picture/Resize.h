#pragma once
// A picture brought to the exact size of the box it fills, stretched (its
// proportions are the box's). Each side is scaled on its own: down by
// averaging the source pixels that each output pixel covers, in proportion to
// how much of each it covers; up by blending the two nearest. Transparent
// pixels weigh by their alpha, so their colour never bleeds into an edge.
// Whole numbers throughout: the same pixels on every system.

#include "picture/Image.h"

namespace picture {

// A null image when the target is empty or its memory cannot be had; a copy
// of the source when it has the target's size already.
Image resized(const Image& source, Size target);

}  // namespace picture
