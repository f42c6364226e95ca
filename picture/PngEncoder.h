#pragma once
// PNG encoding through libpng: 24-bit RGB, every pixel as it is, the page's
// text without the ringing of a JPEG.

#include <memory>

#include "base/Bytes.h"
#include "base/Outcome.h"
#include "picture/Image.h"
#include "picture/RowEncoder.h"

namespace picture {

// How hard zlib works, and which row filters libpng may choose among
// (PNG_FILTER_* flags, adaptively per row when more than one).
struct PngCompression {
    int level;
    int filters;
};
// Chosen by measuring both pages with a studio shot and a photo (see kPagePng).
extern const PngCompression kPagePng;

// Whether the PNG keeps the image's alpha: a page is opaque and saved without
// it; a pasted cutout keeps its see-through parts.
enum class PngAlpha { Dropped, Kept };

// An encoder of PNG files, fed rows a band at a time.
std::unique_ptr<RowEncoder> pngEncoder(PngCompression compression = kPagePng, PngAlpha alpha = PngAlpha::Dropped);

// The PNG bytes of an image, or why there are none.
base::Outcome<base::Bytes> encodePng(const Image& image, PngCompression compression = kPagePng,
                                     PngAlpha alpha = PngAlpha::Dropped);

}  // namespace picture
