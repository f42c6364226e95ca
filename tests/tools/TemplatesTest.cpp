/*
 * Compares the page templates carried in the program with what the drawing code produces now, and
 * with the page definitions that put labels on them. The stored JPEGs are decoded by committed()
 * and measured by worstTile(), whose result is held against one limit, kTileLimit. A further test
 * draws captions on a stored page to show that this limit tells a real change from none. The
 * others look at single pixels: a thin line at whole scales, and the blank areas where controls
 * go.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "TemplateArt.h"
#include "gui/qt/Capture.h"
#include "pages/PageDef.h"
#include "pages/Templates.h"
#include "picture/Picture.h"

namespace {

// The check for empty bytes does not stop the test, as a fatal assertion cannot be used in a
// function that returns a value. Bytes that fail to decode become an empty picture.
QImage committed(const char* name) {
    const std::span<const unsigned char> bytes = pages::templateJpeg(name);
    EXPECT_FALSE(bytes.empty()) << name;
    return gui::copyOf(picture::decodePicture(bytes.data(), bytes.size()).valueOr({}), true);
}

// The worst 16 x 16 tile's mean difference per channel. The JPEG's loss and a
// rasteriser's rounding on another CPU spread thinly over every tile; a label in
// another font or a few pixels off concentrates in the tiles it covers.
struct TileDifference {
    double worst = 0;
    QPoint where;
};
// Walks the size of `a` and reads `b` at the same coordinates, so `b` must be at least as large;
// callers check the sizes first or derive both from one page. For example, 32 pixels of a full
// tile off by 48 in each channel sum to 4608, and 4608 / (3 * 256) gives 6.
TileDifference worstTile(const QImage& a, const QImage& b) {
    constexpr int kTile = 16;
    TileDifference d;
    for (int ty = 0; ty < a.height(); ty += kTile)
        for (int tx = 0; tx < a.width(); tx += kTile) {
            double sum = 0;
            int n = 0;
            for (int y = ty; y < std::min(ty + kTile, a.height()); ++y)
                for (int x = tx; x < std::min(tx + kTile, a.width()); ++x, ++n) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
                }
            // Dividing by the pixels counted keeps the cut-off tiles at the right and bottom edges
            // on the same footing as full ones. Of equal tiles the first is kept.
            if (sum / (3.0 * n) > d.worst) d = {sum / (3.0 * n), QPoint(tx, ty)};
        }
    return d;
}

// Above the JPEG's own loss on the densest text of the templates.
constexpr double kTileLimit = 8.0;

// The page is taken by value, and painting detaches it from the caller's copy, so one page can
// serve for several captions. `at` is the left end of the text's baseline, not its top corner.
QImage withCaption(QImage page, const char* face, QPointF at) {
    QPainter p(&page);
    QFont font{QString::fromUtf8(face)};
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(60, 60, 60));
    p.drawText(at, QString::fromUtf8("商品详情 规格参数"));
    return page;
}

}  // namespace

// Every scale the program carries: the one drawing at 1, 2 and 3 times.
TEST(Templates, TheToolRedrawsTheCommittedTemplates) {
    const struct {
        const char* market;
        QImage (*draw)(int);
        QSize size;
    } pages[] = {{"velora", templates::drawVelora, templates::kVeloraSize},
                 {"sundok", templates::drawSundok, templates::kSundokSize}};
    for (const auto& p : pages)
        for (const int scale : templates::kScales) {
            const std::string name = templates::templateFileName(p.market, scale).toStdString();
            SCOPED_TRACE(name);
            const QImage stored = committed(name.c_str());
            const QImage drawn = p.draw(scale);
            // Both sizes must hold before worstTile() reads the two pictures at shared
            // coordinates.
            ASSERT_EQ(stored.size(), p.size * scale);
            ASSERT_EQ(drawn.size(), p.size * scale);
            const TileDifference d = worstTile(stored, drawn.convertToFormat(QImage::Format_RGB32));
            std::printf("%s: worst tile at %d,%d differs by %.2f\n", name.c_str(), d.where.x(), d.where.y(), d.worst);
            EXPECT_LT(d.worst, kTileLimit) << "the tile at " << d.where.x() << "," << d.where.y();
        }
}

// A line one pixel wide at 100 % covers whole pixels at 2 and 3, never a blur
// across three: the rule under the Sundok price rows (y 161, x 476 to 814).
TEST(Templates, ThinLinesStayCrispAtWholeScales) {
    for (const int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const QImage drawn = templates::drawSundok(scale);
        // Column 600 lies well within the line's span. At scale 3 the loop reads rows 483 to 485,
        // and the white neighbours are rows 482 and 486.
        const int x = 600 * scale;
        const QRgb rule = drawn.pixel(x, 161 * scale);
        for (int row = 0; row < scale; ++row) EXPECT_EQ(drawn.pixel(x, 161 * scale + row), rule) << "the line's own rows";
        EXPECT_EQ(drawn.pixel(x, 161 * scale - 1), qRgb(255, 255, 255)) << "white above";
        EXPECT_EQ(drawn.pixel(x, 162 * scale), qRgb(255, 255, 255)) << "white below";
        // Without this a line missing altogether would pass, since white rows match each other and
        // their surroundings.
        EXPECT_NE(rule, qRgb(255, 255, 255));
    }
}

TEST(Templates, TheComparisonSeesAFontOrAPlaceThatChanged) {
    const QImage page = committed("sundok.jpg");
    const QImage right = withCaption(page, "Noto Sans CJK SC", {300, 200});
    EXPECT_LT(worstTile(right, withCaption(page, "Noto Sans CJK SC", {300, 200})).worst, kTileLimit);
    // Needs both faces installed: if one font stood in for both names, the two drawings would be
    // equal and this would fail.
    EXPECT_GT(worstTile(right, withCaption(page, "Noto Serif CJK SC", {300, 200})).worst, kTileLimit) << "another font";
    EXPECT_GT(worstTile(right, withCaption(page, "Noto Sans CJK SC", {302, 200})).worst, kTileLimit) << "2 pixels off";
}

TEST(Templates, TheBlanksUnderTheLabelsAreThePlainBackground) {
    struct Blank {
        const pages::PageDef* page;
        const char* control;
        QColor plain;
        int tolerance;  // the price band has a fine grain
    };
    const QColor grey(248, 248, 248), white(Qt::white);
    const Blank blanks[] = {
        {&pages::veloraPage(), "标题", grey, 6},         {&pages::veloraPage(), "价格", QColor(222, 64, 52), 28},
        {&pages::veloraPage(), "售出", grey, 6},         {&pages::veloraPage(), "评价", grey, 6},
        {&pages::veloraPage(), "积分", grey, 6},         {&pages::veloraPage(), "品牌", white, 6},
        {&pages::veloraPage(), "透明标签1", QColor(255, 225, 163), 6},
        {&pages::veloraPage(), "图片", white, 6},
        {&pages::sundokPage(), "标题a", white, 6},       {&pages::sundokPage(), "价格", white, 6},
        {&pages::sundokPage(), "售出", white, 6},        {&pages::sundokPage(), "评价", white, 6},
        {&pages::sundokPage(), "交易", white, 6},        {&pages::sundokPage(), "库存", white, 6},
        {&pages::sundokPage(), "图片", white, 6},
    };
    for (const Blank& b : blanks) {
        SCOPED_TRACE(b.control);
        // Pages are told apart by address, which relies on veloraPage() returning the same object
        // at each call.
        const bool velora = b.page == &pages::veloraPage();
        const QImage tpl = committed(velora ? "velora.jpg" : "sundok.jpg");
        const gui::WindowDef& def = b.page->window;
        const gui::ControlDef* c = gui::findControl(def, b.control);
        // A control name missing from the page ends the whole test here, leaving the later blanks
        // unchecked.
        ASSERT_NE(c, nullptr);
        // In canvas coordinates: window-level labels sit 8,8 off.
        const int dx = c->parent.empty() ? -8 : 0;
        // The one offset serves both axes: a control without a parent at 108,58 is looked up at
        // 100,50, while one with a parent keeps its own coordinates.
        const QRect r(c->x + dx, c->y + dx, c->width, c->height);
        // Counts matching pixels for the share required below: of a 100 x 40 blank all 4000 must
        // match, but 3880 are enough for Velora's price.
        int plain = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = tpl.pixel(x, y);
                // Adds 1 only when all three channels are within the tolerance; for the price
                // band, red may run from 194 to 250.
                plain += std::abs(qRed(p) - b.plain.red()) <= b.tolerance && std::abs(qGreen(p) - b.plain.green()) <= b.tolerance &&
                         std::abs(qBlue(p) - b.plain.blue()) <= b.tolerance;
            }
        // Faint line drawings may reach into the price band's blank; nothing else may.
        EXPECT_GE(plain, r.width() * r.height() * (velora && std::string(b.control) == "价格" ? 97 : 100) / 100)
            << plain << " of " << r.width() * r.height();
    }
}
