// The templates the pages are drawn on: read band by band for a save, never
// held whole, yet the same pixels as the picture made whole; kept whole by a
// window for the scales it paints at.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/CanvasPicture.h"
#include "pages/PageDef.h"
#include "picture/Decoders.h"
#include "picture/Resize.h"

namespace {

const gui::ControlDef& canvasOf(const pages::PageDef& page) { return *gui::findControl(page.window, page.canvas); }

// Rows of the template drawn in these pieces, put together; the largest band handed over.
struct Drawn {
    picture::Image image;
    int tallest = 0;
};
Drawn drawnInPieces(gui::CanvasRows& rows, std::initializer_list<int> cuts) {
    Drawn drawn{picture::Image(rows.size().width, rows.size().height)};
    int first = 0;
    for (const int end : cuts) {
        EXPECT_TRUE(rows.draw(first, end, [&](const picture::Image& band, int top, int count) {
            drawn.tallest = std::max(drawn.tallest, count);
            for (int y = std::max(top, first); y < std::min(top + count, end); ++y)
                std::copy_n(band.row(y - top), drawn.image.width(), drawn.image.row(y));
        }));
        first = end;
    }
    return drawn;
}

bool samePixels(const picture::Image& a, const picture::Image& b) {
    return a.size() == b.size() && std::equal(a.data(), a.data() + std::size_t(a.width()) * a.height(), b.data());
}

picture::Image decoded(std::span<const unsigned char> bytes) { return picture::decodeJpeg(bytes.data(), bytes.size()).value(); }

}  // namespace

// At every scale a page is saved at, whole or not, the template read band by
// band is the drawing the row carries at that scale, or the next larger one
// averaged down; down the page in pieces, and once more from the top.
TEST(CanvasPicture, ATemplateReadBandByBandIsThePictureMadeWhole) {
    for (const pages::PageDef* page : {&pages::veloraPage(), &pages::sundokPage()}) {
        SCOPED_TRACE(page->window.name);
        const gui::ControlDef& canvas = canvasOf(*page);
        const picture::Image at3 = decoded(canvas.picture3x);
        const struct {
            double scale;
            picture::Image whole;
        } cases[] = {
            {1, decoded(canvas.picture)},
            {1.5, picture::resized(decoded(canvas.picture2x), gui::canvasSize(canvas, 1.5))},
            {2, decoded(canvas.picture2x)},
            {2.5, picture::resized(at3, gui::canvasSize(canvas, 2.5))},
            {2.99, picture::resized(at3, gui::canvasSize(canvas, 2.99))},
            {3, at3},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.scale);
            const auto rows = gui::CanvasRows::open(canvas, c.scale);
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(rows->size(), c.whole.size());
            const int h = c.whole.height();
            for (int pass = 0; pass < 2; ++pass) {
                const Drawn drawn = drawnInPieces(*rows, {63, 64, 200, h / 2, h});
                EXPECT_LE(drawn.tallest, gui::CanvasRows::kBandRows) << "never the whole template";
                EXPECT_TRUE(samePixels(drawn.image, c.whole));
            }
            EXPECT_TRUE(samePixels(gui::canvasPicture(canvas, c.scale), c.whole));
        }
    }
}

TEST(CanvasPicture, AWindowKeepsEachScaleItPaintsAtOnce) {
    const gui::ControlDef& canvas = canvasOf(pages::veloraPage());
    gui::CanvasPictures kept;
    const auto unit = kept.at(canvas, 1);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(kept.at(canvas, 1), unit);
    const auto large = kept.at(canvas, 1.5);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, unit);
    EXPECT_EQ(large->size(), gui::canvasSize(canvas, 1.5));
    EXPECT_EQ(kept.at(canvas, 1.5), large);
    // Another window keeps its own.
    EXPECT_NE(gui::CanvasPictures().at(canvas, 1), unit);
}

// A window the person sizes paints at scale after scale, below 100 % too: it
// keeps the last few, so that a drag across many scales holds no more.
TEST(CanvasPicture, AWindowSizedThroughManyScalesKeepsOnlyTheLastFew) {
    const gui::ControlDef& canvas = canvasOf(pages::sundokPage());
    gui::CanvasPictures kept;
    std::vector<std::shared_ptr<const picture::Image>> painted;
    for (int step = 40; step <= 140; step += 4) {
        const double scale = step / 96.0;
        painted.push_back(kept.at(canvas, scale));
        ASSERT_NE(painted.back(), nullptr);
        EXPECT_EQ(painted.back()->size(), gui::canvasSize(canvas, scale)) << scale;
    }
    EXPECT_EQ(gui::canvasSize(canvas, 48 / 96.0), (picture::Size{412, 183})) << "half of 823 x 366, rounded up";
    EXPECT_EQ(kept.at(canvas, 140 / 96.0), painted.back()) << "the last is kept";
    EXPECT_NE(kept.at(canvas, 40 / 96.0), painted.front()) << "the first is long gone";
}

// A save draws the picture the window keeps for its scale, where that is of
// about a page at 2 at most (a batch decodes it once); a larger one is read
// band by band for each save and never kept.
TEST(CanvasPicture, ASaveKeepsTheTemplateOnlyUpToAPageAt2) {
    for (const pages::PageDef* page : {&pages::veloraPage(), &pages::sundokPage()}) {
        const gui::ControlDef& canvas = canvasOf(*page);
        for (const double scale : {1.0, 1.5, 2.0, 2.5, 3.0}) {
            SCOPED_TRACE(page->window.name + " at " + std::to_string(scale));
            gui::CanvasPictures kept;
            const auto rows = kept.rowsFor(canvas, scale);
            ASSERT_NE(rows, nullptr);
            const Drawn drawn = drawnInPieces(*rows, {rows->size().height});
            EXPECT_TRUE(samePixels(drawn.image, gui::canvasPicture(canvas, scale)));
            const bool small = std::size_t(rows->size().width) * rows->size().height * 4 <= gui::CanvasPictures::kKeptCanvasBytes;
            EXPECT_TRUE(small || scale > 2) << "a page at 2 at most is kept";
            EXPECT_FALSE(small && scale == 3) << "a page at 3 is never kept";
            if (small) {
                EXPECT_EQ(drawn.tallest, rows->size().height) << "the kept picture, whole";
                EXPECT_EQ(kept.rowsFor(canvas, scale)->size(), rows->size());
            } else {
                EXPECT_LE(drawn.tallest, gui::CanvasRows::kBandRows);
            }
        }
    }
}

TEST(CanvasPicture, BytesThatAreNoJpegShowNothing) {
    static const unsigned char notAPicture[] = {'n', 'o', 'p', 'e'};
    const gui::ControlDef canvas{.name = "canvas", .kind = gui::ControlKind::DrawPanel, .picture = notAPicture};
    EXPECT_FALSE(gui::canvasHasPicture(canvas));
    EXPECT_EQ(gui::CanvasRows::open(canvas, 2), nullptr);
    EXPECT_TRUE(gui::canvasPicture(canvas).isNull());
    EXPECT_EQ(gui::CanvasPictures().at(canvas, 1), nullptr);
    EXPECT_TRUE(gui::canvasHasPicture(canvasOf(pages::sundokPage())));
}
