/*
 * Guards the order of calls around the format's own steps: begin, then add until the rows are
 * complete, then finish. Also holds the encoder that rebuilds an image from its bands, and the
 * helper that sends a whole image through as one band.
 */
#include "picture/RowEncoder.h"

#include <cstring>

namespace picture {

base::Done RowEncoder::begin(Size size) {
    if (state_ != State::New) return base::failure("图片的行对不上：编码已经开始。");
    if (size.isEmpty()) return base::failure("没有可编码的图片。");
    size_ = size;
    base::Done started = start(size);
    state_ = started ? State::Open : State::Closed;
    return started;
}

base::Done RowEncoder::add(const Image& band, int rows) {
    if (state_ != State::Open) return base::failure("图片的行对不上：编码没有开始，或已经结束。");
    // A band refused here leaves the encoder open, so a correct one may follow. With height 10 and
    // 8 rows taken, 3 more are refused because only 2 remain.
    if (band.width() != size_.width || rows < 0 || rows > band.height() || rows > size_.height - next_)
        return base::failure("图片的行对不上。");
    base::Done encoded = encode(band, rows);
    if (!encoded) state_ = State::Closed;
    next_ += rows;
    return encoded;
}

base::Outcome<base::Bytes> RowEncoder::finish() {
    // Finishing too early does not close the encoder: the missing rows can still be added.
    if (state_ != State::Open || next_ < size_.height) return base::failure("图片不完整。");
    state_ = State::Closed;
    return end();
}
base::Done ImageRows::start(Size size) {
    image_ = Image(size.width, size.height);
    next_ = 0;
    if (image_.isNull()) return base::problem(base::Problem::Kind::TooLarge, "内存不足，放不下整张图片。");
    return {};
}

base::Done ImageRows::encode(const Image& band, int rows) {
    // add() has already checked width and row count, so each copy stays inside the image.
    for (int y = 0; y < rows; ++y)
        std::memcpy(image_.row(next_ + y), band.row(y), std::size_t(image_.width()) * sizeof(Pixel));
    next_ += rows;
    return {};
}

base::Outcome<base::Bytes> ImageRows::end() { return base::Bytes(); }

// Needs an encoder not yet begun, since begin refuses any other.
base::Outcome<base::Bytes> encodeWith(RowEncoder& encoder, const Image& image) {
    if (image.isNull()) return base::failure("没有可编码的图片。");
    if (base::Done begun = encoder.begin(image.size()); !begun) return begun.problem();
    if (base::Done added = encoder.add(image, image.height()); !added) return added.problem();
    return encoder.finish();
}

}  // namespace picture
