#pragma once
// JPEG encoding through libjpeg-turbo, without chroma subsampling so that the
// small text of a page stays crisp.

#include "base/Bytes.h"
#include "base/Outcome.h"
#include "picture/Image.h"

namespace picture {

// The JPEG bytes of an image, or why there are none.
base::Outcome<base::Bytes> encodeJpeg(const Image& image, int quality = 95);

}  // namespace picture
