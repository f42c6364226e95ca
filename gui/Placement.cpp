/*
 * Works out by arithmetic on rectangles where a window opens and whether a kept place can still be
 * used, and turns a rectangle into text and back. besideWindow compares the share of its size a
 * window would keep on either side of the anchor, then shrinks it and clamps it into the work
 * area.
 */
#include "gui/Placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace gui {

namespace {

// The share of its size a window keeps in a room.
double shareIn(int roomWidth, int roomHeight, int width, int height) {
    // A side without room scores 0. `width` and `height` must be positive, as they divide below:
    // 400 x 300 in a room of 300 x 600 keeps 0.75.
    if (roomWidth <= 0 || roomHeight <= 0) return 0;
    return std::min({1.0, double(roomWidth) / width, double(roomHeight) / height});
}

// std::clamp needs low <= high; where the range is turned round, `low` wins.
int clampedTo(int at, int low, int high) { return std::clamp(at, low, std::max(low, high)); }

}  // namespace

Rect besideWindow(const Rect& anchor, const Rect& work, int width, int height) {
    // Keeps a zero size out of the divisions in shareIn.
    if (width <= 0 || height <= 0) return {anchor.right(), anchor.y, 0, 0};
    const double right = shareIn(work.right() - anchor.right(), work.height, width, height);
    const double below = shareIn(work.width, work.bottom() - anchor.bottom(), width, height);
    // Right, unless it would be shown there at less than three quarters and larger below.
    const bool onRight = right >= 0.75 || right >= below;
    const double share = onRight ? right : below;
    // Here each side is cut to the work area separately, so the proportions may change.
    if (share < 0.25) {
        const int w = std::min(width, work.width), h = std::min(height, work.height);
        return {work.right() - w, clampedTo(anchor.y, work.y, work.bottom() - h), w, h};
    }
    // Rounding down keeps the window inside its room: 400 x 300 with 350 free to the right has a
    // share of 0.875 and becomes 350 x 262.
    const int w = int(std::floor(width * share)), h = int(std::floor(height * share));
    if (onRight) return {anchor.right(), clampedTo(anchor.y, work.y, work.bottom() - h), w, h};
    return {clampedTo(anchor.x, work.x, work.right() - w), anchor.bottom(), w, h};
}

bool reachable(const Rect& kept, const Rect& work) {
    // The caption's strip above it, and enough of its width to take hold of.
    constexpr int kCaption = 20, kGrip = 60;
    // Without any overlap, `right - left` is zero or negative and fails the test below. On a work
    // area from 0 to 1920, a window 400 wide at x 1870 shows 50, less than the grip, and is
    // refused.
    const int left = std::max(kept.x, work.x), right = std::min(kept.right(), work.right());
    return kept.width > 0 && kept.height > 0 && kept.y - kCaption >= work.y && kept.y <= work.bottom() &&
           right - left >= std::min(kGrip, kept.width);
}

std::string rectText(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

std::optional<Rect> rectNamed(const std::string& text) {
    int values[4] = {};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        // from_chars takes a minus sign but no leading space or plus, so "1, 2,3,4" is refused.
        const auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc()) return std::nullopt;
        const bool last = i == 3;
        // The end is tested before `*next` is read; the fourth number must finish the text, the
        // others need a comma.
        if (last ? next != end : next == end || *next != ',') return std::nullopt;
        at = last ? next : next + 1;
    }
    return Rect{values[0], values[1], values[2], values[3]};
}

}  // namespace gui
