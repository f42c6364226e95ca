#pragma once
// The scales a page is drawn at, and the one rule for a length at a scale.

#include <cmath>

namespace gui {

// The scales a page is drawn at: 100 % up to 3 times its size.
inline constexpr double kMinScale = 1.0, kMaxScale = 3.0;
// A length of the tables drawn at `scale` times its size, in whole pixels:
// rounded half up, the one rule of every system.
inline int scaledLength(int length, double scale) { return int(std::floor(length * scale + 0.5)); }

// The scale a page window's client area (`width` x `height` at 100 %) is drawn
// at on a screen of scale `screen`, where `room` device pixels each way are
// free for it: the screen's where it fits, else the largest that fits, in
// steps of 1/96 (a step of DPI); never below 100 %, even where that does not fit.
double fittingScale(int width, int height, double screen, int roomWidth, int roomHeight);

// The smallest scale a resizable page window draws its page at: below it a
// page says nothing a person could read.
inline constexpr double kMinFitScale = 0.25;
// The largest scale, in steps of 1/96 from kMinFitScale to kMaxScale, at which
// a page (`width` x `height` at 100 %) fits `room` device pixels each way;
// kMinFitScale where even that does not fit.
double scaleToFit(int width, int height, int roomWidth, int roomHeight);

}  // namespace gui
