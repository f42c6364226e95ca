#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "gui/Skin.h"

using namespace gui;

namespace {

constexpr SkinScheme kSchemes[] = {SkinScheme::Blue, SkinScheme::OliveGreen, SkinScheme::Silver};

// Relative luminance, as the contrast of colours on a screen is judged.
double luminance(Rgb c) {
    const auto linear = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr Rgb kWhite{255, 255, 255};

}  // namespace

TEST(Skin, EverySchemeIsLegibleAndShowsPointerAndPress) {
    for (const SkinScheme scheme : kSchemes) {
        SCOPED_TRACE(int(scheme));
        const ColorScheme& s = colorScheme(scheme);
        // The tick on the white box reads as text does; a frame stands out from a white field.
        EXPECT_GE(contrast(s.mark, kWhite), 4.5);
        EXPECT_GE(contrast(s.frame, kWhite), 2.0);
        // The frame under the pointer or of the focused control is plainly darker.
        EXPECT_GE(contrast(s.hoverFrame, kWhite), contrast(s.frame, kWhite) * 1.3);
        // A pressed button is darker on the whole, its light at the bottom where the face has it at the top.
        EXPECT_LT(luminance(s.pressedTop) + luminance(s.pressedBottom), luminance(s.faceTop) + luminance(s.faceBottom));
        EXPECT_GT(luminance(s.faceTop), luminance(s.faceBottom));
        EXPECT_LT(luminance(s.pressedTop), luminance(s.pressedBottom));
    }
}

TEST(Skin, TheThreeSchemesDiffer) {
    std::set<std::tuple<int, int, int>> frames;
    for (const SkinScheme s : kSchemes)
        frames.insert({colorScheme(s).frame.r, colorScheme(s).frame.g, colorScheme(s).frame.b});
    EXPECT_EQ(frames.size(), 3u);
}

// The tick is one stroke that falls from the left to its lowest point and
// rises to the top right, inside the box.
TEST(Skin, TheTickIsOneStrokeDownThenUpToTheRight) {
    std::vector<std::pair<int, int>> ink;  // x, y
    for (int y = 0; y < kTickSize; ++y) {
        ASSERT_EQ(std::string(kTick[y]).size(), std::size_t(kTickSize)) << "row " << y;
        for (int x = 0; x < kTickSize; ++x) {
            ASSERT_TRUE(kTick[y][x] == '#' || kTick[y][x] == '.') << x << "," << y;
            if (kTick[y][x] == '#') ink.push_back({x, y});
        }
    }
    ASSERT_GE(ink.size(), 8u);
    // Connected, a pixel touching the next at a side or a corner.
    std::set<std::pair<int, int>> reached{ink.front()}, frontier{ink.front()};
    while (!frontier.empty()) {
        std::set<std::pair<int, int>> next;
        for (const auto& [x, y] : frontier)
            for (const auto& p : ink)
                if (std::abs(p.first - x) <= 1 && std::abs(p.second - y) <= 1 && reached.insert(p).second) next.insert(p);
        frontier = std::move(next);
    }
    EXPECT_EQ(reached.size(), ink.size()) << "one stroke";
    int lowest = 0, leftmost = kTickSize, rightmost = -1, topOfRight = kTickSize;
    for (const auto& [x, y] : ink) lowest = std::max(lowest, y), leftmost = std::min(leftmost, x);
    for (const auto& [x, y] : ink) rightmost = std::max(rightmost, x);
    for (const auto& [x, y] : ink)
        if (x == rightmost) topOfRight = std::min(topOfRight, y);
    int bottomX = 0;
    for (const auto& [x, y] : ink)
        if (y == lowest) bottomX = x;
    EXPECT_LT(bottomX, kTickSize / 2) << "the lowest point is left of the middle";
    EXPECT_GT(bottomX, leftmost) << "the short arm falls to it";
    EXPECT_LT(topOfRight, lowest - 3) << "the long arm rises to the top right";
    // The box holds the tick inside its one-pixel frame.
    EXPECT_EQ(kCheckBoxSize, kTickSize + 2);
}
