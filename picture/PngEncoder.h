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

// An encoder of PNG files, fed rows a band at a time.
std::unique_ptr<RowEncoder> pngEncoder(PngCompression compression = kPagePng);

// The PNG bytes of an image (alpha dropped), or why there are none.
base::Outcome<base::Bytes> encodePng(const Image& image, PngCompression compression = kPagePng);

}  // namespace picture
