#include "picture/Image.h"

#include <algorithm>
#include <new>

namespace picture {

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) return;
    try {
        pixels_.resize(std::size_t(width) * std::size_t(height));
    } catch (const std::bad_alloc&) {
        return;
    }
    width_ = width;
    height_ = height;
}

void Image::fill(Pixel p) { std::fill(pixels_.begin(), pixels_.end(), p); }

bool Image::isOpaque() const {
    return !isNull() && std::all_of(pixels_.begin(), pixels_.end(), [](Pixel p) { return alphaOf(p) == 255; });
}

}  // namespace picture
