/*
 * Rows pass through row() and rowDone(): at full size straight into the image, otherwise into one
 * scratch row that is added to the sums of its band. The rows of a band must come together,
 * because a change of band writes the finished one out; the last band is written by image() or
 * take().
 */
#include "picture/Downscale.h"

#include <algorithm>

#include "picture/AlphaWeight.h"

namespace picture {

// Rounds down, so the result still covers the target: 1000 pixels for 300 give 3, and an image 334
// wide.
static int factorFor(int source, int target) { return target > 0 ? std::max(1, source / target) : 1; }

Downscale::Downscale(int width, int height, Size target)
    : width_(width),
      height_(height),
      fx_(target.isEmpty() ? 1 : factorFor(width, target.width)),
      fy_(target.isEmpty() ? 1 : factorFor(height, target.height)) {
    image_ = Image((width + fx_ - 1) / fx_, (height + fy_ - 1) / fy_);
    // An empty scratch_ is what tells row() and rowDone() that rows go straight into the image.
    if (image_.isNull() || (fx_ == 1 && fy_ == 1)) return;
    scratch_.resize(std::size_t(width));
    sums_.assign(std::size_t(image_.width()) * 4, 0);
}

Pixel* Downscale::row(int y) {
    if (scratch_.empty()) return image_.row(y);
    return scratch_.data();
}

void Downscale::rowDone(int y) {
    if (scratch_.empty()) return;
    if (y / fy_ != band_) {
        flushBand();
        band_ = y / fy_;
    }
    // Each output pixel's run of source pixels summed at once: no division a pixel.
    // A run's sums fit 32 bits (65535 pixels of 255 at most). Colours weigh by
    // their alpha, as in every reduction.
    const Pixel* p = scratch_.data();
    std::uint64_t* s = sums_.data();
    for (int x = 0; x < width_; s += 4) {
        const int end = std::min(width_, x + fx_);
        std::uint32_t a = 0, r = 0, g = 0, b = 0;
        for (; x < end; ++x) {
            const Pixel weighed = weighedByAlpha(p[x]);
            a += alphaOf(weighed);
            r += redOf(weighed);
            g += greenOf(weighed);
            b += blueOf(weighed);
        }
        s[0] += a;
        s[1] += r;
        s[2] += g;
        s[3] += b;
    }
    ++bandRows_;
}

void Downscale::flushBand() {
    if (band_ < 0 || bandRows_ == 0) return;
    auto* dst = image_.row(band_);
    for (int ox = 0; ox < image_.width(); ++ox) {
        // The block at the right edge may be narrower: 10 columns by 4 leave 2 for the last.
        // Adding n / 2 rounds to nearest.
        const std::uint64_t n = std::uint64_t(std::min(fx_, width_ - ox * fx_)) * std::uint64_t(bandRows_);
        std::uint64_t* s = sums_.data() + std::size_t(ox) * 4;
        dst[ox] = straightened(rgba(int((s[1] + n / 2) / n), int((s[2] + n / 2) / n), int((s[3] + n / 2) / n),
                                    int((s[0] + n / 2) / n)));
        s[0] = s[1] = s[2] = s[3] = 0;
    }
    bandRows_ = 0;
}

Image Downscale::take() {
    image();
    return std::move(image_);
}

std::pair<int, int> Downscale::bandsHolding(int first, int end) const {
    first = std::clamp(first, 0, height_);
    end = std::clamp(end, first, height_);
    if (first == end) return {first, first};
    // Whole bands, since an average is made only from the rows given: with fy_ 4 and 10 rows, [5,
    // 6) gives {4, 8} and [9, 10) gives {8, 10}.
    return {first / fy_ * fy_, std::min(height_, (end + fy_ - 1) / fy_ * fy_)};
}

const Image& Downscale::image() {
    flushBand();
    band_ = -1;
    return image_;
}

}  // namespace picture
