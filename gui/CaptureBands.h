#pragma once
// The band loop both window layers save a page with: a page of `size` at
// `scale` drawn by `draw(band, top, rows)` (rows [top, top + rows) into the
// top of `band`; false when it cannot) and handed to an encoder band by band.

#include <functional>

#include "base/Outcome.h"
#include "picture/RowEncoder.h"

namespace gui {

// Rows of a band, about: at 64 rows a page at 3 takes 750 KB a band and 25 passes.
inline constexpr int kCaptureBandRows = 64;

// The rows of a band of a page drawn at `scale` and saved a band at a time:
// about `about` rows, and a whole number of rows of the tables too, so that each
// band starts on a pixel of both (at 2.5, 65 rows are 26 of the tables). A page
// is saved at a scale in hundredths (the commands refuse a finer one, and the
// windows save at 1 and 2) or in steps of DPI; never as one band.
int bandRows(double scale, int about);

using DrawBand = std::function<bool(picture::Image& band, int top, int rows)>;
base::Done captureInBands(picture::Size size, double scale, picture::RowEncoder& into, const DrawBand& draw);

}  // namespace gui
