// What a picture box shows, on either system: the frame at the box's size, and
// the frame at another scale made once for a whole save.
#include <gtest/gtest.h>

#include <cstring>

#include "Fixtures.h"
#include "gui/PicturePlayer.h"
#include "picture/Picture.h"

namespace {

bool samePixels(const picture::Image& a, const picture::Image& b) {
    return a.size() == b.size() &&
           std::memcmp(a.row(0), b.row(0), std::size_t(a.stride()) * a.height() * sizeof(picture::Pixel)) == 0;
}

picture::Image decodedAt(const base::SharedBytes& bytes, picture::Size inner) {
    return picture::decodeForBox(bytes->data(), bytes->size(), inner).value();
}

}  // namespace

// A page saved at another scale than the box's is drawn band by band: every
// band takes the one frame made for that scale, and it is the picture decoded
// for that scale; a new frame or new bytes make it anew.
TEST(PicturePlayer, TheFrameAtAnotherScaleIsMadeOnceAndIsTheDecodeForIt) {
    const auto photo = base::share(fixtures::photoLike(800, 600));
    const picture::Size unit{353, 373}, large{1059, 1119};
    gui::PicturePlayer player;
    ASSERT_TRUE(player.load(photo, unit));
    EXPECT_TRUE(samePixels(player.shown().image, decodedAt(photo, unit)));
    EXPECT_TRUE(player.shown().opaque);
    EXPECT_EQ(&player.shownAt(unit), &player.shown());
    const gui::ShownFrame& first = player.shownAt(large);
    EXPECT_TRUE(samePixels(first.image, decodedAt(photo, large)));
    for (int band = 0; band < 3; ++band) {
        const gui::ShownFrame& again = player.shownAt(large);
        EXPECT_EQ(&again, &first);
        EXPECT_EQ(again.image.data(), first.image.data()) << "made again for band " << band;
    }
    const auto other = base::share(fixtures::bmp(40, 30, [](int, int) { return 0xFF00FF00u; }));
    ASSERT_TRUE(player.load(other, unit));
    EXPECT_TRUE(samePixels(player.shownAt(large).image, decodedAt(other, large)));
}

// A layer's finish is done to every frame it is given, at every scale; a
// decode the caller made already is taken when it fits the box.
TEST(PicturePlayer, EveryFrameIsFinishedAndAFittingDecodeIsTaken) {
    const auto halfClear = base::share(fixtures::png(64, 64, [](int x, int) { return x < 32 ? 0x00000000u : 0xFFFF0000u; }));
    gui::PicturePlayer flat([](picture::Image image) {
        image.fill(picture::rgba(1, 2, 3));
        return image;
    });
    ASSERT_TRUE(flat.load(halfClear, {50, 50}));
    EXPECT_EQ(flat.shown().image.pixel(0, 0), picture::rgba(1, 2, 3));
    EXPECT_EQ(flat.shownAt({100, 100}).image.pixel(99, 99), picture::rgba(1, 2, 3));
    EXPECT_TRUE(flat.shownAt({100, 100}).opaque);
    gui::PicturePlayer plain;
    ASSERT_TRUE(plain.load(halfClear, {50, 50}));
    EXPECT_FALSE(plain.shown().opaque);

    auto given = std::make_shared<const picture::Image>(picture::Image(50, 50));
    gui::PicturePlayer taking;
    ASSERT_TRUE(taking.load(halfClear, {50, 50}, given));
    EXPECT_TRUE(samePixels(taking.shown().image, *given));
    ASSERT_TRUE(taking.load(halfClear, {60, 60}, given)) << "of another size, it is passed over";
    EXPECT_TRUE(samePixels(taking.shown().image, decodedAt(halfClear, {60, 60})));
}
