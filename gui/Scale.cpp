/*
 * Both searches step down through multiples of 1/96 and return the first that fits, measured with
 * scaledLength so that the test rounds as the drawing does.
 */
#include "gui/Scale.h"


namespace gui {

double fittingScale(int width, int height, double screen, int roomWidth, int roomHeight) {
    const auto fits = [&](double scale) {
        return scaledLength(width, scale) <= roomWidth && scaledLength(height, scale) <= roomHeight;
    };
    if (screen <= 1 || fits(screen)) return screen;
    // Starts at the largest step strictly below the screen's: 1.5 is step 144, so 143 comes first.
    for (int step = int(std::ceil(screen * 96)) - 1; step > 96; --step)
        if (fits(step / 96.0)) return step / 96.0;
    return 1;
}

double scaleToFit(int width, int height, int roomWidth, int roomHeight) {
    const int least = int(std::lround(kMinFitScale * 96));
    // Tries steps 288 down to 25; step 24 is the fallback.
    for (int step = int(std::lround(kMaxScale * 96)); step > least; --step)
        if (scaledLength(width, step / 96.0) <= roomWidth && scaledLength(height, step / 96.0) <= roomHeight)
            return step / 96.0;
    return kMinFitScale;
}

}  // namespace gui
