// The templates the pages are drawn on: kept when small, and at 3 read as they
// are drawn, band by band, yet the same pixels as the picture made whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/CanvasPicture.h"
#include "pages/PageDef.h"

namespace {

const gui::ControlDef& canvasOf(const pages::PageDef& page) { return *gui::findControl(page.window, page.canvas); }

// Rows of the template drawn in these pieces, put together; the largest band handed over.
struct Drawn {
    picture::Image image;
    int tallest = 0;
};
Drawn drawnInPieces(const gui::ControlDef& canvas, double scale, picture::Size size, std::initializer_list<int> cuts) {
    Drawn drawn{picture::Image(size.width, size.height)};
    int first = 0;
    for (const int end : cuts) {
        EXPECT_TRUE(gui::drawCanvasPicture(canvas, scale, first, end, [&](const picture::Image& band, int top, int rows) {
            drawn.tallest = std::max(drawn.tallest, rows);
            for (int y = std::max(top, first); y < std::min(top + rows, end); ++y)
                std::copy_n(band.row(y - top), size.width, drawn.image.row(y));
        }));
        first = end;
    }
    return drawn;
}

}  // namespace

TEST(CanvasPicture, ATemplateAt3IsReadAsItIsDrawnAndIsThePictureMadeWhole) {
    for (const pages::PageDef* page : {&pages::veloraPage(), &pages::sundokPage()}) {
        SCOPED_TRACE(page->window.name);
        const gui::ControlDef& canvas = canvasOf(*page);
        const auto whole = gui::canvasPicture(canvas, 3);
        ASSERT_NE(whole, nullptr);
        EXPECT_NE(gui::canvasPicture(canvas, 3), whole) << "made again, not kept";
        const int h = whole->height();
        // Down the page in pieces, and then once more from the top: a drawing
        // that starts above where the last one ended reads the template again.
        for (int pass = 0; pass < 2; ++pass) {
            const Drawn drawn = drawnInPieces(canvas, 3, whole->size(), {63, 64, 200, h / 2, h});
            EXPECT_LE(drawn.tallest, 64) << "never the whole template";
            EXPECT_TRUE(std::equal(whole->data(), whole->data() + std::size_t(whole->width()) * h, drawn.image.data()));
        }
    }
}

TEST(CanvasPicture, TemplatesBelow3AreKeptWhole) {
    for (const pages::PageDef* page : {&pages::veloraPage(), &pages::sundokPage()})
        for (const double scale : {1.0, 1.5, 2.0, 2.5}) {
            const auto kept = gui::canvasPicture(canvasOf(*page), scale);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(gui::canvasPicture(canvasOf(*page), scale), kept) << scale;
            int bands = 0;
            EXPECT_TRUE(gui::drawCanvasPicture(canvasOf(*page), scale, 10, 20, [&](const picture::Image& band, int top, int rows) {
                ++bands;
                EXPECT_EQ(&band, kept.get());
                EXPECT_EQ(top, 0);
                EXPECT_EQ(rows, kept->height());
            }));
            EXPECT_EQ(bands, 1);
        }
}
