#pragma once
// An encoder fed a picture's rows from the top, a band at a time, so that a
// page drawn large is never held whole: the capture draws a band, the encoder
// takes it, and the band is drawn again further down.

#include <memory>

#include "base/Bytes.h"
#include "base/Outcome.h"
#include "picture/Image.h"

namespace picture {

// The order and the shape of what an encoder is given are checked here, once
// for every format: a format's own steps only ever see rows that fit.
class RowEncoder {
public:
    virtual ~RowEncoder() = default;
    // The picture's size, before any row; an empty size is refused. An
    // encoder makes one file: once it has finished or failed, it takes no more.
    base::Done begin(Size size);
    // The picture's next `rows` rows: the top rows of `band`, which is as wide
    // as the picture. Refused before begin, after a failure, for a band of
    // another width or fewer rows, and for rows past the picture's last.
    base::Done add(const Image& band, int rows);
    // The file, once all the rows have come; a failure when some are missing.
    base::Outcome<base::Bytes> finish();

private:
    virtual base::Done start(Size size) = 0;
    virtual base::Done encode(const Image& band, int rows) = 0;
    virtual base::Outcome<base::Bytes> end() = 0;

    enum class State { New, Open, Closed };  // Closed: finished, or failed
    State state_ = State::New;
    Size size_;
    int next_ = 0;
};

// An encoder that makes no file: the picture put back together from its rows.
class ImageRows final : public RowEncoder {
public:
    Image take() { return std::move(image_); }

private:
    base::Done start(Size size) override;
    base::Done encode(const Image& band, int rows) override;
    base::Outcome<base::Bytes> end() override;  // no bytes: the picture is take()'s

    Image image_;
    int next_ = 0;
};

// The bytes of a whole image through an encoder.
base::Outcome<base::Bytes> encodeWith(RowEncoder& encoder, const Image& image);

}  // namespace picture
