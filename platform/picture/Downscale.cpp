/*
 * Shrinks a picture by whole-number factors while it is being decoded, so the full-size image is
 * never held. The decoder fills row(y), calls rowDone(y), and finally take(). Rows may come
 * upwards or downwards, but those of one output row must follow each other.
 */
#include "platform/picture/Downscale.h"

#include <algorithm>

namespace picture {

// Rounded down so the result still covers the target: 1000 into 300 gives 3, hence 334 pixels.
static int factorFor(int source, int target) { return target > 0 ? std::max(1, source / target) : 1; }

Downscale::Downscale(int width, int height, Size target)
    : width_(width),
      height_(height),
      fx_(target.isEmpty() ? 1 : factorFor(width, target.width)),
      fy_(target.isEmpty() ? 1 : factorFor(height, target.height)) {
    image_ = Image((width + fx_ - 1) / fx_, (height + fy_ - 1) / fy_);
    if (image_.isNull() || (fx_ == 1 && fy_ == 1)) return;
    scratch_.resize(std::size_t(width));
    sums_.assign(std::size_t(image_.width()) * 4, 0);
}

Pixel* Downscale::row(int y) {
    // No scratch row means no shrinking, and the decoder writes straight into the image.
    if (scratch_.empty()) return image_.row(y);
    return scratch_.data();
}

void Downscale::rowDone(int y) {
    if (scratch_.empty()) return;
    if (y / fy_ != band_) {
        flushBand();
        band_ = y / fy_;
    }
    std::uint64_t* sum = sums_.data();
    for (int x = 0; x < width_; ++x) {
        const Pixel p = scratch_[std::size_t(x)];
        std::uint64_t* s = sum + std::size_t(x / fx_) * 4;
        s[0] += alphaOf(p);
        s[1] += redOf(p);
        s[2] += greenOf(p);
        s[3] += blueOf(p);
    }
    ++bandRows_;
}

void Downscale::flushBand() {
    if (band_ < 0 || bandRows_ == 0) return;
    auto* dst = image_.row(band_);
    for (int ox = 0; ox < image_.width(); ++ox) {
        // Blocks at the right or bottom edge may be smaller, so the real pixel count divides;
        // adding n / 2 rounds to nearest.
        const std::uint64_t n = std::uint64_t(std::min(fx_, width_ - ox * fx_)) * std::uint64_t(bandRows_);
        std::uint64_t* s = sums_.data() + std::size_t(ox) * 4;
        dst[ox] = rgba(int((s[1] + n / 2) / n), int((s[2] + n / 2) / n), int((s[3] + n / 2) / n),
                        int((s[0] + n / 2) / n));
        s[0] = s[1] = s[2] = s[3] = 0;
    }
    bandRows_ = 0;
}

Image Downscale::take() {
    // The last band has no following row to trigger its flush.
    flushBand();
    band_ = -1;
    return std::move(image_);
}

}  // namespace picture
