/*
 * Turns a stored picture the way it is shown by copying each pixel to its new place in a second
 * image, whose size comes from turned().
 */
#include "picture/Orientation.h"

#include <utility>

namespace picture {

Image oriented(Image stored, Orientation o) {
    if (o == Orientation::Upright || stored.isNull()) return stored;
    const int w = stored.width(), h = stored.height();
    // The sides must swap for exactly the cases below that take sx from y, or sx and sy would run
    // past the edges of out.
    const Size shown = turned(stored.size(), o);
    Image out(shown.width, shown.height);
    if (out.isNull()) return out;
    // Where stored pixel (x, y) goes in the shown picture.
    for (int y = 0; y < h; ++y) {
        const Pixel* from = stored.row(y);
        for (int x = 0; x < w; ++x) {
            int sx = x, sy = y;
            switch (o) {
            case Orientation::Upright: break;
            case Orientation::Mirrored: sx = w - 1 - x; break;
            case Orientation::HalfTurn: sx = w - 1 - x, sy = h - 1 - y; break;
            case Orientation::Flipped: sy = h - 1 - y; break;
            case Orientation::Transposed: sx = y, sy = x; break;
            // A 3 by 2 picture becomes 2 by 3: stored (0, 0) goes to (1, 0), the top right corner,
            // and (2, 1) to (0, 2).
            case Orientation::QuarterClockwise: sx = h - 1 - y, sy = x; break;
            case Orientation::Transversed: sx = h - 1 - y, sy = w - 1 - x; break;
            case Orientation::QuarterAnticlockwise: sx = y, sy = w - 1 - x; break;
            }
            out.row(sy)[sx] = from[x];
        }
    }
    return out;
}

}  // namespace picture
