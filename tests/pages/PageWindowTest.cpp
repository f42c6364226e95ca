// The page windows as a person uses them, the same on either system: this
// source is compiled into the tests of both window layers, which differ only
// in the gestures of tests/support/WindowLayer.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "gui/Scale.h"
#include "gui/Services.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "picture/Resize.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/SameColours.h"
#include "tests/support/TypedFigures.h"
#include "tests/support/WindowLayer.h"

namespace {

const pages::PageDef* const kPages[] = {&pages::veloraPage(), &pages::sundokPage()};

// A page window shown, filled with the figures and the product picture, for
// as long as it lives.
class ShownPage {
public:
    ShownPage(const pages::PageDef& page, bool typed, base::Bytes picture) : page_(page) {
        pages::setFigureSource(testing_support::typedFigures(typed));
        pages::productPicture().replace(std::move(picture));
        const base::Done loaded = gui::loadWindow(page.window, gui::Modality::Modeless);
        EXPECT_TRUE(loaded) << loaded.why();
        testing_support::pumpMessages();
    }
    ~ShownPage() {
        gui::unloadWindow(page_.window.name);
        testing_support::pumpMessages();
        pages::productPicture().release();
        pages::setFigureSource(nullptr);
    }
    ShownPage(const ShownPage&) = delete;
    ShownPage& operator=(const ShownPage&) = delete;

    const std::string& window() const { return page_.window.name; }
    const std::string& canvas() const { return page_.canvas; }
    picture::Image at(double scale = 1) const { return gui::captureControl(window(), canvas(), scale).value(); }

private:
    const pages::PageDef& page_;
};

base::Bytes photo() { return fixtures::photoLike(800, 600); }

}  // namespace

// A right click on the page offers 复制图片 and 保存图片…, and the same at twice
// the size; the first, and Ctrl+C, put the page on the clipboard, and the
// third the page drawn at 2. Nothing chosen, nothing is copied.
TEST(PageWindow, APageIsCopiedFromItsMenuAndWithCtrlC) {
    for (const pages::PageDef* page : kPages) {
        SCOPED_TRACE(page->window.name);
        const ShownPage shown(*page, true, photo());
        const picture::Image unit = shown.at();
        ASSERT_FALSE(unit.isNull());
        std::vector<std::string> offered;
        int choice = -1;
        gui::setMenuHook([&](const std::vector<std::string>& items) {
            offered = items;
            return choice;
        });
        testing_support::clearClipboard();
        testing_support::rightClick(shown.window(), shown.canvas());
        EXPECT_EQ(offered, (std::vector<std::string>{"复制图片", "保存图片…", "复制高清图（2 倍）", "保存高清图（2 倍）…"}));
        EXPECT_TRUE(gui::clipboardPicture().isNull());
        choice = 2;
        testing_support::rightClick(shown.window(), shown.canvas());
        const picture::Image sharp = gui::clipboardPicture();
        EXPECT_EQ(sharp.size(), (picture::Size{2 * unit.width(), 2 * unit.height()}));
        EXPECT_TRUE(testing_support::sameColours(sharp, shown.at(2))) << "复制高清图";
        choice = 0;
        testing_support::rightClick(shown.window(), shown.canvas());
        EXPECT_TRUE(testing_support::sameColours(gui::clipboardPicture(), unit)) << "复制图片";
        testing_support::clearClipboard();
        testing_support::pressCtrlC(shown.window());
        EXPECT_TRUE(testing_support::sameColours(gui::clipboardPicture(), unit)) << "Ctrl+C";
        gui::setMenuHook(nullptr);
    }
}

// A page is drawn at any scale from 1 to 3: its size times the scale, which
// averaged down is the page at 100 % up to what drawing text at another size
// changes (see kSamePageTile); and drawing it larger changes nothing of the
// page at 100 %. The measure has teeth: the page without its figures, or four
// pixels to the right (a label placed by the unscaled rule is further off),
// differs by more.
TEST(PageWindow, APageAtAnyScaleAveragedDownIsThePageAt100) {
    using testing_support::differenceOf;
    using testing_support::softened;
    constexpr int kSlack = testing_support::kSamePageSlack;
    for (const pages::PageDef* page : kPages) {
        SCOPED_TRACE(page->window.name);
        const gui::ControlDef& canvas = *gui::findControl(page->window, page->canvas);
        picture::Image unit, bare;
        {
            const ShownPage shown(*page, true, photo());
            unit = shown.at();
            ASSERT_FALSE(unit.isNull());
            const picture::Image softUnit = softened(unit);
            for (const double scale : {1.25, 1.5, 2.0, 3.0}) {
                SCOPED_TRACE(scale);
                const picture::Image large = shown.at(scale);
                ASSERT_EQ(large.size(), (picture::Size{gui::scaledLength(canvas.width, scale),
                                                       gui::scaledLength(canvas.height, scale)}));
                const testing_support::Difference d =
                    differenceOf(softened(picture::resized(large, unit.size())), softUnit, {}, kSlack);
                std::printf("%s at %.2f: mean %.2f, worst tile %.2f at %d,%d\n", page->window.name.c_str(), scale,
                            d.mean, d.worstTile, d.tileX, d.tileY);
                EXPECT_LT(d.mean, testing_support::kSamePageMean);
                EXPECT_LT(d.worstTile, testing_support::kSamePageTile) << "the tile at " << d.tileX << "," << d.tileY;
            }
            EXPECT_TRUE(testing_support::sameColours(shown.at(), unit)) << "the page at 100 % after the larger ones";
        }
        {
            const ShownPage shown(*page, false, photo());
            bare = shown.at();
        }
        picture::Image shifted(unit.width(), unit.height());
        for (int y = 0; y < unit.height(); ++y)
            for (int x = 0; x < unit.width(); ++x) shifted.row(y)[x] = unit.pixel(std::max(0, x - 4), y);
        const picture::Image softUnit = softened(unit);
        const double withoutFigures = differenceOf(softened(bare), softUnit, {}, kSlack).worstTile;
        const double fourOff = differenceOf(softened(shifted), softUnit, {}, kSlack).worstTile;
        std::printf("%s without its figures: worst tile %.2f; four pixels off: %.2f\n", page->window.name.c_str(),
                    withoutFigures, fourOff);
        EXPECT_GT(withoutFigures, testing_support::kSamePageTile) << "no figures";
        EXPECT_GT(fourOff, testing_support::kSamePageTile) << "four pixels off";
    }
}

// A cut-out lies on the box's white; bytes that are no whole picture leave the box white.
TEST(PageWindow, ACutOutLiesOnTheBoxWhiteAndBrokenBytesLeaveItWhite) {
    const pages::PageDef& page = pages::veloraPage();
    // A see-through left half, a green right half.
    const base::Bytes cutOut = fixtures::png(20, 20, [](int x, int) { return x < 10 ? 0x00FF0000u : 0xFF00FF00u; });
    {
        const ShownPage shown(page, false, cutOut);
        EXPECT_TRUE(gui::showsPicture(page.window.name, page.pictureBox));
        const picture::Image shot = shown.at();
        EXPECT_EQ(shot.pixel(60, 250) & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_EQ(shot.pixel(300, 250) & 0xFFFFFFu, 0x00FF00u);
    }
    const ShownPage shown(page, false, base::Bytes(cutOut.begin(), cutOut.end() - 30));
    EXPECT_FALSE(gui::showsPicture(page.window.name, page.pictureBox));
    EXPECT_EQ(shown.at().pixel(300, 250) & 0xFFFFFFu, 0xFFFFFFu);
}
