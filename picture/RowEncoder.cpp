#include "picture/RowEncoder.h"

#include <cstring>

namespace picture {

base::Done ImageRows::begin(Size size) {
    image_ = Image(size.width, size.height);
    next_ = 0;
    if (image_.isNull()) return base::problem(base::Problem::Kind::TooLarge, "内存不足，放不下整张图片。");
    return {};
}

base::Done ImageRows::add(const Image& band, int rows) {
    if (image_.isNull() || band.width() != image_.width() || rows > band.height() || rows > image_.height() - next_)
        return base::failure("图片的行对不上。");
    for (int y = 0; y < rows; ++y)
        std::memcpy(image_.row(next_ + y), band.row(y), std::size_t(image_.width()) * sizeof(Pixel));
    next_ += rows;
    return {};
}

base::Outcome<base::Bytes> ImageRows::finish() {
    if (image_.isNull() || next_ < image_.height()) return base::failure("图片不完整。");
    return base::Bytes();
}

base::Outcome<base::Bytes> encodeWith(RowEncoder& encoder, const Image& image) {
    if (image.isNull()) return base::failure("没有可编码的图片。");
    if (base::Done begun = encoder.begin(image.size()); !begun) return begun.problem();
    if (base::Done added = encoder.add(image, image.height()); !added) return added.problem();
    return encoder.finish();
}

}  // namespace picture
