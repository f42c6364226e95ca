// Pages drawn larger: the same page at every scale, drawn afresh, never enlarged.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "TemplateArt.h"
#include "gui/CaptureBands.h"
#include "gui/Scale.h"
#include "gui/Services.h"
#include "gui/qt/Capture.h"
#include "gui/qt/LiveWindow.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "picture/Resize.h"
#include "tests/support/CollectedRows.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/TypedFigures.h"

namespace {

using testing_support::Area;
using testing_support::differenceOf;
using testing_support::Difference;
using testing_support::softened;

// A page filled with figures as a user types them, a photo, and a title as long as the page takes.
struct Filled {
    bool figures = true;
    bool photo = true;
};

base::Bytes sampleProduct() {
    std::ifstream in(MOCKSHOT_SOURCE_DIR "/docs/sample-product.jpg", std::ios::binary);
    return base::Bytes(std::istreambuf_iterator<char>(in), {});
}

// What the page's canvas shows, drawn at `scale`.
// The same page drawn whole at once, and the bands it is saved in.
struct Banded {
    picture::Image whole;
    testing_support::CollectedRows rows;
};

// What the page's canvas shows, drawn at `scale`; with `banded`, drawn whole too.
picture::Image pageAt(const pages::PageDef& page, double scale, Filled filled = {}, Banded* banded = nullptr) {
    pages::setFigureSource(testing_support::typedFigures(filled.figures));
    if (filled.photo) pages::productPicture().replace(sampleProduct());
    else pages::productPicture().release();
    EXPECT_TRUE(gui::loadWindow(page.window, gui::Modality::Modeless));
    picture::Image shot = gui::captureControl(page.window.name, page.canvas, scale).value();
    if (banded) {
        // Drawn whole, and how the bands came.
        banded->whole =
            gui::toImage(gui::grabControl(gui::liveWindow(page.window.name)->controlAs<QWidget>(page.canvas), scale));
        EXPECT_TRUE(gui::captureControlRows(page.window.name, page.canvas, scale, banded->rows));
    }
    gui::unloadWindow(page.window.name);
    pages::productPicture().release();
    pages::setFigureSource(nullptr);
    return shot;
}

const gui::ControlDef& canvasOf(const pages::PageDef& page) { return *gui::findControl(page.window, page.canvas); }

// A rectangle of the tables in the canvas's pixels at 100 %: a label of the window lies over the canvas.
QRect inCanvas(const pages::PageDef& page, const gui::ControlDef& c) {
    const gui::ControlDef& canvas = canvasOf(page);
    return c.parent.empty() ? QRect(c.x - canvas.x, c.y - canvas.y, c.width, c.height) : QRect(c.x, c.y, c.width, c.height);
}

// The same at a scale, each edge rounded as the program rounds it.
QRect scaled(const QRect& r, double scale) {
    const int left = gui::scaledLength(r.x(), scale), top = gui::scaledLength(r.y(), scale);
    return QRect(left, top, gui::scaledLength(r.x() + r.width(), scale) - left,
                 gui::scaledLength(r.y() + r.height(), scale) - top);
}

const pages::PageDef* const kPages[] = {&pages::veloraPage(), &pages::sundokPage()};

// The template art at a scale as the program draws its template: a whole
// scale as drawn, another averaged down from the next whole one.
picture::Image artAt(const pages::PageDef& page, double scale) {
    const bool velora = &page == &pages::veloraPage();
    const int whole = int(std::ceil(scale));
    const picture::Image drawn = gui::toImage(velora ? templates::drawVelora(whole) : templates::drawSundok(whole));
    const gui::ControlDef& canvas = canvasOf(page);
    const picture::Size size{gui::scaledLength(canvas.width, scale), gui::scaledLength(canvas.height, scale)};
    return drawn.size() == size ? drawn : picture::resized(drawn, size);
}

}  // namespace

// Nothing of a page drawn larger is the page at 100 % enlarged: outside the
// labels and the picture box it is the template art drawn at that scale, and
// the template at 100 % enlarged is not.
TEST(PageScale, ThePageAtAScaleIsTheTemplateArtDrawnAtThatScale) {
    constexpr double kTileLimit = 8.0;  // the JPEG's loss on the densest text of the templates
    for (const pages::PageDef* page : kPages) {
        std::vector<QRect> covered;
        for (const gui::ControlDef& c : page->window.controls)
            if (c.kind == gui::ControlKind::TransLabel || c.kind == gui::ControlKind::PicBox) covered.push_back(inCanvas(*page, c));
        for (const double scale : {1.5, 2.0, 3.0}) {
            SCOPED_TRACE(page->window.name + " at " + std::to_string(scale));
            std::vector<Area> skipped;
            for (const QRect& r : covered) {
                const QRect grown = scaled(r, scale).adjusted(-2, -2, 2, 2);
                skipped.push_back({grown.x(), grown.y(), grown.width(), grown.height()});
            }
            const picture::Image shown = pageAt(*page, scale, {.figures = false, .photo = false});
            const picture::Image art = artAt(*page, scale);
            ASSERT_EQ(shown.size(), art.size());
            const Difference d = differenceOf(shown, art, skipped);
            std::printf("%s at %.2f against the art: worst tile %.2f at %d,%d\n", page->window.name.c_str(), scale,
                        d.worstTile, d.tileX, d.tileY);
            EXPECT_LT(d.worstTile, kTileLimit) << "the tile at " << d.tileX << "," << d.tileY;
            const picture::Image enlarged = picture::resized(pageAt(*page, 1, {.figures = false, .photo = false}), shown.size());
            EXPECT_GT(differenceOf(enlarged, art, skipped).worstTile, kTileLimit) << "the page at 100 % enlarged";
        }
    }
}

// The figures are drawn at the scale in their labels' rectangles scaled: all
// their ink lies there (a pixel of antialiasing aside), and each label has some.
TEST(PageScale, TheLabelsInkLiesWithinTheirScaledRectangles) {
    for (const pages::PageDef* page : kPages)
        for (const double scale : {1.5, 2.0, 3.0}) {
            SCOPED_TRACE(page->window.name + " at " + std::to_string(scale));
            const picture::Image filled = pageAt(*page, scale, {.photo = false});
            const picture::Image blank = pageAt(*page, scale, {.figures = false, .photo = false});
            ASSERT_EQ(filled.size(), blank.size());
            std::vector<std::pair<std::string, QRect>> labels;
            for (const pages::FieldSource& source : page->fields)
                labels.emplace_back(source.label,
                                    scaled(inCanvas(*page, *gui::findControl(page->window, source.label)), scale).adjusted(-1, -1, 1, 1));
            std::map<std::string, int> ink;
            int astray = 0;
            for (int y = 0; y < filled.height(); ++y)
                for (int x = 0; x < filled.width(); ++x) {
                    if (filled.pixel(x, y) == blank.pixel(x, y)) continue;
                    const auto in = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.second.contains(x, y); });
                    if (in == labels.end()) ++astray;
                    else ++ink[in->first];
                }
            EXPECT_EQ(astray, 0) << "pixels changed outside every label";
            for (const auto& [name, rect] : labels) EXPECT_GT(ink[name], 0) << name << " shows nothing";
        }
}

// A page is saved and copied a band of rows at a time, so that a page at 3 is
// never held whole. Put back together, the bands are the page drawn whole at
// once: at 100 % pixel for pixel (users' scripts compare those bytes); larger,
// up to a few levels in a row or two where the rasteriser rounds the edge of a
// child control, which falls inside a pixel at 1.5 and 2.5, the other way when
// the drawing starts further down (measured: at most 5 levels, in under 0.1 % of the pixels).
TEST(PageScale, APageSavedBandByBandIsThePageDrawnWhole) {
    for (const pages::PageDef* page : kPages)
        for (const double scale : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0}) {
            SCOPED_TRACE(page->window.name + " at " + std::to_string(scale));
            Banded banded;
            const picture::Image shot = pageAt(*page, scale, {}, &banded);
            const picture::Image& whole = banded.whole;
            ASSERT_FALSE(whole.isNull());
            ASSERT_EQ(shot.size(), whole.size());
            EXPECT_GT(banded.rows.bands, 1);
            EXPECT_LE(banded.rows.tallest, 2 * gui::kCaptureBandRows);
            int differing = 0, worst = 0;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    const picture::Pixel a = whole.pixel(x, y), b = shot.pixel(x, y);
                    if (a == b) continue;
                    ++differing;
                    worst = std::max({worst, std::abs(picture::redOf(a) - picture::redOf(b)),
                                      std::abs(picture::greenOf(a) - picture::greenOf(b)),
                                      std::abs(picture::blueOf(a) - picture::blueOf(b))});
                }
            if (scale == 1.0) {
                EXPECT_EQ(differing, 0);
            }
            EXPECT_LE(worst, 8);
            EXPECT_LT(differing, whole.width() * whole.height() / 1000);
        }
}
