#pragma once
// JPEG encoding through libjpeg-turbo, without chroma subsampling so that the
// small text of a page stays crisp.

#include <memory>

#include "base/Bytes.h"
#include "base/Outcome.h"
#include "picture/Image.h"
#include "picture/RowEncoder.h"

namespace picture {

// An encoder of JPEG files at this quality, fed rows a band at a time.
std::unique_ptr<RowEncoder> jpegEncoder(int quality = 95);

// The JPEG bytes of an image, or why there are none.
base::Outcome<base::Bytes> encodeJpeg(const Image& image, int quality = 95);

}  // namespace picture
