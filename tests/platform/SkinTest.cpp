/*
 * Checks the constants for drawing the skin: the frame colours of the schemes and the size of the
 * tick bitmap.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Skin.h"

using namespace platform;

TEST(Skin, TheBlueSchemeFramesInTheColourOfTheTables) {
    EXPECT_EQ(colorScheme(SkinScheme::Blue).frame, (Rgb{123, 158, 189}));
}

TEST(Skin, TheThreeSchemesDiffer) {
    // A set drops equal colours, so it reaches three entries only if no two schemes share a frame.
    std::set<std::tuple<int, int, int>> frames;
    for (SkinScheme s : {SkinScheme::Blue, SkinScheme::OliveGreen, SkinScheme::Silver})
        frames.insert({colorScheme(s).frame.r, colorScheme(s).frame.g, colorScheme(s).frame.b});
    EXPECT_EQ(frames.size(), 3u);
}

TEST(Skin, TheTickIsNineRowsOfNine) {
    for (const char* row : kTick) EXPECT_EQ(std::string(row).size(), std::size_t(kTickSize));
    EXPECT_EQ(kCheckBoxSize, kTickSize + 2);
}
