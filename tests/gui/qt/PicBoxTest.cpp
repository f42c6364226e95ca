/*
 * Hands encoded pictures to PicBox::setPicture and compares single pixels of the result. Two views
 * are used: shot gives the widget as painted, frame included, while currentImage gives the decoded
 * picture or animation frame before it is stretched. The animation test needs a running event
 * loop, which qWaitFor provides.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "Fixtures.h"
#include "gui/qt/PicBox.h"

using gui::PicBox;

namespace {

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

base::SharedBytes bytes(fixtures::Bytes b) { return base::share(std::move(b)); }

// Converted to one fixed format so that pixels compare exactly with the opaque ARGB constants
// above.
QImage shot(PicBox& box) { return box.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

TEST(PicBox, EmptyBoxIsWhiteInsideItsFrame) {
    PicBox box;
    box.resize(357, 377);
    const fixtures::Bytes png = fixtures::png(10, 10, [](int, int) { return kRed; });
    // Four kinds of nothing: no buffer at all, an empty one, two bytes of a header, and a PNG that
    // lacks its last 20 bytes. A picture cut short must not be shown in part.
    for (const base::SharedBytes& nothing : {base::SharedBytes(), bytes({}), bytes({'B', 'M'}),
                                                 bytes(fixtures::Bytes(png.begin(), png.end() - 20))}) {
        box.setPicture(nothing);
        const QImage img = shot(box);
        EXPECT_EQ(img.pixel(0, 0), PicBox::kFrameColour);
        // The frame is one pixel wide, so in a box of 357 x 377 the inner area runs from (1, 1) to
        // (355, 375), and this is the last frame pixel.
        EXPECT_EQ(img.pixel(356, 376), PicBox::kFrameColour);
        EXPECT_EQ(img.pixel(1, 1), kWhite);
        EXPECT_EQ(img.pixel(178, 188), kWhite);
        EXPECT_EQ(img.pixel(355, 375), kWhite);
    }
}

TEST(PicBox, APictureIsStretchedOverTheWholeInnerArea) {
    PicBox box;
    box.resize(357, 377);
    // 100 x 100: red left half, blue right half.
    box.setPicture(bytes(fixtures::bmp(100, 100, [](int x, int y) { return fixtures::halves(x, y, 100); })));
    const QImage img = shot(box);
    EXPECT_EQ(img.pixel(0, 0), PicBox::kFrameColour) << "the frame stays";
    // Every corner of the inner 355 x 375 area is covered: proportions are not kept.
    EXPECT_EQ(img.pixel(1, 1), kRed);
    EXPECT_EQ(img.pixel(1, 375), kRed);
    EXPECT_EQ(img.pixel(355, 1), kBlue);
    EXPECT_EQ(img.pixel(355, 375), kBlue);
    // The split sits in the middle of the inner width, where a stretch puts it.
    EXPECT_EQ(img.pixel(170, 188), kRed);
    // Half of the inner 355 is 177.5, which after the frame puts the split near x = 178. Columns
    // 170 and 187 lie far enough to either side to miss any blended pixels.
    EXPECT_EQ(img.pixel(187, 188), kBlue);
}

TEST(PicBox, SharesThePictureItIsGivenAndANewPictureReplacesTheOld) {
    PicBox box;
    box.resize(50, 50);
    base::SharedBytes red = bytes(fixtures::bmp(4, 4, [](int, int) { return kRed; }));
    // Observes the buffer without counting as a holder, so the count of 2 below is red and the box
    // alone.
    const std::weak_ptr<const base::Bytes> watch = red;
    box.setPicture(red);
    EXPECT_EQ(red.use_count(), 2) << "the box holds the very bytes, not a copy";
    red.reset();  // the owner lets go, as the product picture does when replaced
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(shot(box).pixel(25, 25), kRed);
    // The box is by now the only holder of the red bytes, so replacing them must free them.
    box.setPicture(bytes(fixtures::bmp(4, 4, [](int, int) { return kBlue; })));
    EXPECT_TRUE(watch.expired()) << "the old picture is freed with its last holder";
    EXPECT_EQ(shot(box).pixel(25, 25), kBlue);
    box.setPicture({});
    EXPECT_EQ(shot(box).pixel(25, 25), kWhite);
}

TEST(PicBox, IconTransparencyShowsTheBoxWhite) {
    PicBox box;
    box.resize(18, 18);  // inner 16 x 16: one picture pixel per box pixel
    box.setPicture(bytes(fixtures::icon({{.size = 16, .bitsPerPixel = 32, .pixel = [](int x, int) {
                                              return x < 8 ? 0x00000000u : kBlue; }}})));
    const QImage img = shot(box);
    // Less the one-pixel frame, box column 3 is picture column 2, in the transparent half, and
    // column 14 is picture column 13, in the blue one.
    EXPECT_EQ(img.pixel(3, 8), kWhite);
    EXPECT_EQ(img.pixel(14, 8), kBlue);
}

TEST(PicBox, AGifOfSeveralFramesPlaysAndLoops) {
    PicBox box;
    box.resize(20, 20);
    const auto red = [](int, int) { return kRed; };
    const auto blue = [](int, int) { return kBlue; };
    box.setPicture(bytes(fixtures::gif({{8, 8, red, 5}, {8, 8, blue, 5}})));
    ASSERT_TRUE(box.isAnimated());
    EXPECT_EQ(box.currentImage().pixel(4, 4), kRed) << "the first frame shows at once";
    // qWaitFor processes events while it waits, so the animation can advance, and it gives up
    // after 3000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.currentImage().pixel(4, 4) == kBlue; }, 3000));
    EXPECT_EQ(shot(box).pixel(10, 10), kBlue);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.currentImage().pixel(4, 4) == kRed; }, 3000)) << "loops";

    // A new picture stops the old animation.
    box.setPicture(bytes(fixtures::bmp(4, 4, [](int, int) { return kWhite; })));
    EXPECT_FALSE(box.isAnimated());
    EXPECT_FALSE(box.frameDue()) << "no frame of the old animation can come";
    EXPECT_EQ(box.currentImage().pixel(1, 1), kWhite);
}

TEST(PicBox, AOneFrameGifStaysStill) {
    PicBox box;
    box.resize(20, 20);
    box.setPicture(bytes(fixtures::gif({{8, 8, [](int, int) { return kRed; }, 5}})));
    // Being a GIF is not enough to animate: with a single frame there is nothing to move on to.
    EXPECT_FALSE(box.isAnimated());
    EXPECT_EQ(box.currentImage().pixel(4, 4), kRed);
}
