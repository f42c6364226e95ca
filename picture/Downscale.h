#pragma once
// Collects the rows of a decoded picture into an image no larger than the box
// it will be stretched into needs: whole blocks of source pixels are averaged
// into one, so a 40-megapixel bitmap shown in a small box never exists at full
// size in memory. With no target, or a picture no larger than twice the target,
// the image is the picture itself.

#include "picture/Image.h"
#include <cstdint>
#include <utility>
#include <vector>

namespace picture {

class Downscale {
public:
    // `width` x `height` must already be affordable.
    Downscale(int width, int height, Size target);

    bool ok() const { return !image_.isNull(); }
    // Where the decoder writes source row `y` (width pixels, 0xAARRGGBB), then
    // calls rowDone(y). Rows may come top-down or bottom-up.
    Pixel* row(int y);
    void rowDone(int y);
    Image take();

    // For a picture whose rows change in place, an animation's canvas: the
    // rows to give again, whole bands of them, when rows [first, end) changed;
    // then image() is the picture as it is now, and the Downscale goes on.
    std::pair<int, int> bandsHolding(int first, int end) const;
    const Image& image();

private:
    void flushBand();

    int width_, height_, fx_, fy_;
    Image image_;
    std::vector<Pixel> scratch_;
    std::vector<std::uint64_t> sums_;  // four channels an output pixel of the band being collected
    int band_ = -1;
    int bandRows_ = 0;
};

}  // namespace picture
