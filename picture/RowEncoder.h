#pragma once
// An encoder fed a picture's rows from the top, a band at a time, so that a
// page drawn large is never held whole: the capture draws a band, the encoder
// takes it, and the band is drawn again further down.

#include <memory>

#include "base/Bytes.h"
#include "base/Outcome.h"
#include "picture/Image.h"

namespace picture {

class RowEncoder {
public:
    virtual ~RowEncoder() = default;
    // The picture's size, before any row.
    virtual base::Done begin(Size size) = 0;
    // The picture's next `rows` rows: the top rows of `band`, which is as wide as the picture.
    virtual base::Done add(const Image& band, int rows) = 0;
    // The file, once all the rows have come; a failure when some are missing.
    virtual base::Outcome<base::Bytes> finish() = 0;
};

// An encoder that makes no file: the picture put back together from its rows.
class ImageRows final : public RowEncoder {
public:
    base::Done begin(Size size) override;
    base::Done add(const Image& band, int rows) override;
    base::Outcome<base::Bytes> finish() override;  // no bytes: the picture is take()'s
    Image take() { return std::move(image_); }

private:
    Image image_;
    int next_ = 0;
};

// The bytes of a whole image through an encoder.
base::Outcome<base::Bytes> encodeWith(RowEncoder& encoder, const Image& image);

}  // namespace picture
