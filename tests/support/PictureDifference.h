#pragma once
// How far two pictures of one size are from showing the same page, for pages
// drawn at another scale and averaged back: text drawn at another size has its
// strokes a pixel apart where hinting sets them, which a per-pixel comparison
// would take for another page.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "picture/Image.h"

namespace testing_support {

// A part of a picture left out of a comparison.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The picture seen a little out of focus: each pixel the mean of the 5 x 5
// around it. A stroke's edge that hinting puts a pixel over, or a stem set one
// pixel dark instead of two half-dark, comes out the same; where a text is and
// how much ink it has do not.
inline picture::Image softened(const picture::Image& image) {
    picture::Image out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int v = std::max(0, y - 2); v <= std::min(image.height() - 1, y + 2); ++v)
                for (int u = std::max(0, x - 2); u <= std::min(image.width() - 1, x + 2); ++u, ++n) {
                    const picture::Pixel p = image.pixel(u, v);
                    r += picture::redOf(p), g += picture::greenOf(p), b += picture::blueOf(p);
                }
            out.row(y)[x] = picture::rgba(r / n, g / n, b / n, 255);
        }
    return out;
}

// Differences of two pictures of one size, per channel: the mean over all, and
// the worst 16 x 16 tile's mean, which a label drawn elsewhere or blurred stands
// out in. `slack` lets each tile take the best of `b` moved up to that many
// pixels either way.
struct Difference {
    double mean = 0, worstTile = 0;
    int tileX = 0, tileY = 0;
};
inline Difference differenceOf(const picture::Image& a, const picture::Image& b, const std::vector<Area>& skipped = {},
                               int slack = 0) {
    constexpr int kTile = 16;
    const auto channels = [](picture::Pixel p, picture::Pixel q) {
        return std::abs(picture::redOf(p) - picture::redOf(q)) + std::abs(picture::greenOf(p) - picture::greenOf(q)) +
               std::abs(picture::blueOf(p) - picture::blueOf(q));
    };
    const auto kept = [&](int x, int y) {
        return std::none_of(skipped.begin(), skipped.end(), [&](const Area& r) { return r.contains(x, y); });
    };
    Difference d;
    double all = 0;
    long counted = 0;
    for (int ty = 0; ty < a.height(); ty += kTile)
        for (int tx = 0; tx < a.width(); tx += kTile) {
            double best = -1;
            int n = 0;
            for (int dy = -slack; dy <= slack; ++dy)
                for (int dx = -slack; dx <= slack; ++dx) {
                    double sum = 0;
                    n = 0;
                    for (int y = ty; y < std::min(ty + kTile, a.height()); ++y)
                        for (int x = tx; x < std::min(tx + kTile, a.width()); ++x) {
                            if (!kept(x, y)) continue;
                            const int bx = std::clamp(x + dx, 0, b.width() - 1), by = std::clamp(y + dy, 0, b.height() - 1);
                            sum += channels(a.pixel(x, y), b.pixel(bx, by));
                            ++n;
                        }
                    if (dx == 0 && dy == 0) all += sum, counted += n;
                    if (n > 0 && (best < 0 || sum < best)) best = sum;
                }
            if (n > 0 && best / (3.0 * n) > d.worstTile) d = {0, best / (3.0 * n), tx, ty};
        }
    d.mean = counted ? all / (3.0 * counted) : 0;
    return d;
}

// Averaged down to 100 %, a page drawn at another scale differs from the page
// at 100 % by what drawing text at another size changes and the JPEG
// template's noise. Hinting at 100 % sets each horizontal stroke on a whole
// pixel, so a dense bold glyph (盒 of a long title) has its strokes up to a
// pixel from where they fall at 3: compared out of focus, with a pixel of
// slack, such a tile differs by 19 at most (the whole page by under 1) where
// Qt draws it; GDI hints Velora's 45-pixel bold price at 1.25 to 31 in one
// tile. The limit leaves room for another version's hinting. A page four
// pixels off differs by over 42, one without its figures by more still.
inline constexpr double kSamePageMean = 1.5, kSamePageTile = 34.0;
inline constexpr int kSamePageSlack = 1;

}  // namespace testing_support
