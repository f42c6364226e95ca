#pragma once
// A picture's colours, from the ICC profile it carries to sRGB: the colours
// the pages are drawn in and shown with. A camera's Adobe RGB or a phone's
// Display P3 photo keeps the colours it was taken with instead of looking
// washed out. Little CMS does the converting.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/Image.h"

namespace picture {

class ToSrgb {
public:
    // What the profile describes, and so which pixels it converts.
    enum class Input { Rgb, Grey, Cmyk };

    // Null for a profile Little CMS refuses or one of another kind (Lab, a
    // device link, ...): the picture is then shown as its numbers say, as
    // browsers do. The photos of one camera or phone carry one profile, and
    // a conversion takes milliseconds to make: the last few made are kept,
    // for any thread.
    static std::shared_ptr<const ToSrgb> forProfile(const std::vector<std::uint8_t>& profile);
    ~ToSrgb();
    ToSrgb(const ToSrgb&) = delete;
    ToSrgb& operator=(const ToSrgb&) = delete;

    Input input() const { return input_; }
    // RGB pixels, or grey ones (red = green = blue), converted in place; alpha
    // is kept. Does nothing to an image of a CMYK profile.
    void convert(Image& image) const;
    // A row of CMYK samples, 0 meaning no ink (or 255, `inverted`, as Adobe's
    // JPEGs store them), into opaque pixels.
    void convertCmyk(const std::uint8_t* cmyk, Pixel* out, int count, bool inverted) const;

    struct Transforms;

private:
    static std::unique_ptr<ToSrgb> made(const std::vector<std::uint8_t>& profile);
    ToSrgb(Input input, std::unique_ptr<Transforms> transforms);
    Input input_;
    std::unique_ptr<Transforms> transforms_;
};

}  // namespace picture
