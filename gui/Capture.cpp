#include <algorithm>
#include <cmath>
#include <numeric>

#include "gui/CaptureBands.h"
#include "gui/Services.h"

namespace gui {

int bandRows(double scale, int about) {
    // scale = whole / parts in lowest terms, parts up to 100: a scale in
    // hundredths, or a step of DPI (in 96ths). Anything finer is taken as its
    // hundredths, whose bands then start on a row of the tables only nearly.
    int step = 0;
    for (int parts = 1; parts <= 100 && step == 0; ++parts) {
        const double whole = scale * parts;
        if (std::abs(whole - std::round(whole)) <= 1e-9) step = int(std::round(whole));
    }
    if (step == 0) {
        const int hundredths = int(std::lround(scale * 100));
        step = hundredths / std::gcd(hundredths, 100);
    }
    return std::max(step, about / step * step);
}

base::Done captureInBands(picture::Size size, double scale, picture::RowEncoder& into, const DrawBand& draw) {
    if (base::Done begun = into.begin(size); !begun) return begun;
    const int rows = std::min(bandRows(scale, kCaptureBandRows), size.height);
    picture::Image band(size.width, rows);
    if (band.isNull()) return base::problem(base::Problem::Kind::TooLarge, "内存不足，无法截取页面。");
    for (int top = 0; top < size.height; top += rows) {
        const int count = std::min(rows, size.height - top);
        if (!draw(band, top, count)) return base::failure("无法截取页面。");
        if (base::Done added = into.add(band, count); !added) return added;
    }
    return {};
}

// The picture whole, from the same bands a save draws: a page copied and the
// same page saved are the same pixels at every scale.
base::Outcome<picture::Image> captureControl(const std::string& window, const std::string& control, double scale) {
    picture::ImageRows whole;
    if (base::Done drawn = captureControlRows(window, control, scale, whole); !drawn) return drawn.problem();
    if (base::Outcome<base::Bytes> finished = whole.finish(); !finished) return finished.problem();
    return whole.take();
}

}  // namespace gui
