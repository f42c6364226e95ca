/*
 * Checks picture::resized on small pictures whose right answer can be worked out by hand. A source
 * is drawn from a function of x and y, resized, and compared channel by channel, and a failure
 * names the sizes or the case. The tests go from a flat colour that must not change, through
 * averages and blends, to the way alpha weighs colour, and end with the calls that need no
 * resampling. They share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "picture/Resize.h"

using picture::Image;
using picture::Pixel;
using picture::Size;

namespace {

// Calls the function once for each pixel, row by row from the top left.
Image made(int width, int height, const std::function<Pixel(int, int)>& pixel) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.row(y)[x] = pixel(x, y);
    return image;
}

// Eleven characters hold "0x", eight digits and the terminator.
std::string hex(Pixel p) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(p));
    return text;
}

// Each channel within `tolerance` of the expected pixel's.
::testing::AssertionResult near(Pixel got, Pixel want, int tolerance = 1) {
    using namespace picture;
    // Alpha is compared like the colours, so two fully transparent pixels with different colours
    // don't match.
    for (auto channel : {alphaOf, redOf, greenOf, blueOf})
        if (std::abs(channel(got) - channel(want)) > tolerance)
            return ::testing::AssertionFailure() << hex(got) << " where " << hex(want);
    return ::testing::AssertionSuccess();
}

std::string named(Size from, Size to) {
    return std::to_string(from.width) + "x" + std::to_string(from.height) + " to " + std::to_string(to.width) + "x" +
           std::to_string(to.height);
}

}  // namespace

TEST(Resize, AFlatColourStaysExactlyThatColourAtEverySize) {
    // Shrinking, enlarging, both at once, one side kept, and shrinks by far more
    // than the decoder leaves (many source pixels to each output pixel).
    const struct {
        // The sides are scaled independently: 2 x 600 to 355 x 1 enlarges the width while it
        // averages 600 rows into one.
        Size from, to;
    } cases[] = {
        {{500, 375}, {355, 375}}, {{10, 10}, {3, 7}}, {{3, 2}, {17, 9}},   {{1, 1}, {5, 4}},
        {{1000, 3}, {7, 3}},      {{3, 1000}, {3, 7}}, {{2, 600}, {355, 1}}, {{355, 375}, {600, 450}},
    };
    // The second colour loses precision when weighed by its alpha: red 200 becomes 200 x 77 / 255
    // = 60.4, and a stored 60 comes back as 198.7.
    for (Pixel colour : {picture::rgba(200, 30, 90), picture::rgba(10, 250, 128, 77)}) {
        for (const auto& c : cases) {
            const Image out = picture::resized(made(c.from.width, c.from.height, [&](int, int) { return colour; }), c.to);
            ASSERT_EQ(out.size(), c.to) << named(c.from, c.to);
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    // Opaque, exactly; see-through, a colour weighed by an alpha of 77 in
                    // 8 bits comes back within 255 / 77 / 2 and a rounding.
                    ASSERT_TRUE(near(out.pixel(x, y), colour, picture::alphaOf(colour) == 255 ? 0 : 3))
                        << named(c.from, c.to) << " at " << x << "," << y;
        }
    }
}

TEST(Resize, EachOutputPixelAveragesWhatItCoversOrBlendsItsNeighbours) {
    const Pixel black = picture::rgba(0, 0, 0), white = picture::rgba(255, 255, 255);
    auto grey = [](int v) { return picture::rgba(v, v, v); };
    // Shrinking weighs by coverage. From 3 pixels to 2, each output covers one and a half: the
    // first takes the whole white one and half a black one, 255 / 1.5 = 170. Enlarging blends
    // between centres. From 2 to 3, the middle output lies halfway, at 127.5, while the outer ones
    // fall beyond the source centres and keep the end colours.
    const struct {
        const char* name;
        Image source;
        Size to;
        std::vector<Pixel> want;  // row by row
    } cases[] = {
        {"halved: pairs averaged", made(4, 1, [&](int x, int) { return x < 2 ? black : white; }), {2, 1}, {black, white}},
        {"a third: one white in three", made(3, 1, [&](int x, int) { return x == 1 ? white : black; }), {1, 1}, {grey(85)}},
        {"two thirds: a pixel and a half each",
         made(3, 1, [&](int x, int) { return x == 0 ? white : black; }),
         {2, 1},
         {grey(170), black}},
        {"enlarged: the middle between the two", made(2, 1, [&](int x, int) { return x == 0 ? black : white; }), {3, 1},
         {black, grey(128), white}},
        {"down a column as across a row", made(1, 4, [&](int, int y) { return y < 2 ? black : white; }), {1, 2}, {black, white}},
        {"a checker of 2 x 2 into one grey", made(2, 2, [&](int x, int y) { return (x + y) % 2 ? white : black; }), {1, 1},
         {grey(128)}},
        // A panorama's strip into a box: 46 columns to a pixel, then 600.
        {"stripes, 46 to a pixel", made(2 * 46, 1, [&](int x, int) { return x % 2 ? white : black; }), {2, 1},
         {grey(128), grey(128)}},
        {"stripes, 600 to a pixel", made(1200, 2, [&](int x, int) { return x % 2 ? white : black; }), {2, 1},
         {grey(128), grey(128)}},
    };
    for (const auto& c : cases) {
        const Image out = picture::resized(c.source, c.to);
        ASSERT_EQ(out.size(), c.to) << c.name;
        // The expected list sets how many pixels are read, so it must hold exactly width x height
        // entries: a shorter one leaves pixels unchecked, a longer one reads outside the image.
        // For a 1 x 2 result, entry 1 is pixel (0, 1).
        for (int i = 0; i < int(c.want.size()); ++i)
            EXPECT_TRUE(near(out.pixel(i % c.to.width, i / c.to.width), c.want[std::size_t(i)])) << c.name << ", pixel " << i;
    }
}

TEST(Resize, ASeeThroughPixelLendsNoColourToItsNeighbours) {
    // Transparent red beside opaque blue: the edge is half-transparent blue,
    // never purple, shrunk or enlarged.
    const Image source = made(4, 2, [](int x, int) { return x < 2 ? picture::rgba(255, 0, 0, 0) : picture::rgba(0, 0, 255); });
    // One size averages the whole picture, one shrinks both sides, and one enlarges both.
    for (Size to : {Size{1, 1}, Size{3, 1}, Size{7, 3}}) {
        const Image out = picture::resized(source, to);
        ASSERT_EQ(out.size(), to);
        for (int y = 0; y < to.height; ++y)
            for (int x = 0; x < to.width; ++x) {
                const Pixel p = out.pixel(x, y);
                // A fully transparent pixel shows no colour, so its channels may hold anything.
                if (picture::alphaOf(p) == 0) continue;
                // An average that ignored alpha would give a red of about 128 at 1 x 1.
                EXPECT_LE(picture::redOf(p), 1) << named(source.size(), to) << " at " << x;
                EXPECT_GE(picture::blueOf(p), 254) << named(source.size(), to) << " at " << x;
            }
    }
    // Half the pixels are opaque, so alpha is 255 / 2, rounded to 128, while blue stays at 255
    // because the transparent half has no weight.
    EXPECT_TRUE(near(picture::resized(source, {1, 1}).pixel(0, 0), picture::rgba(0, 0, 255, 128)));
}

TEST(Resize, TheSameSizeIsACopyAndNoSizeIsNothing) {
    // Each pixel has its own colour, so a shifted or swapped one is noticed. With an alpha of 200,
    // the exact comparison below also catches a copy that loses precision by weighing colours and
    // back.
    const Image source = made(5, 3, [](int x, int y) { return picture::rgba(x * 40, y * 80, 7, 200); });
    const Image same = picture::resized(source, source.size());
    ASSERT_EQ(same.size(), source.size());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(same.pixel(x, y), source.pixel(x, y));
    // One side of zero is enough to give a null image, whatever the other is.
    EXPECT_TRUE(picture::resized(source, {0, 10}).isNull());
    EXPECT_TRUE(picture::resized(Image(), {10, 10}).isNull());
}
