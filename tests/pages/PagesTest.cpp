/*
 * Checks the two page windows as Qt widgets, first as built from their tables and then as loaded,
 * when their labels take what was typed in the input window and their box takes the product
 * picture. The fixture opens an input window for each of its tests; a test types fields and sets
 * the picture first, then goes through withPage, whose callback reads label texts and pixels.
 * Pixels are read in canvas coordinates and held against the decoded template JPEG, so a
 * difference is something drawn on top of it. The product picture outlives a single test, so the
 * fixture releases it before and after each one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPointer>
#include <QTest>

#include "Fixtures.h"
#include "gui/Services.h"
#include "gui/qt/Capture.h"
#include "gui/qt/CommonDlg.h"
#include "gui/qt/DrawPanel.h"
#include "gui/qt/Fonts.h"
#include "gui/qt/LiveWindow.h"
#include "gui/qt/PicBox.h"
#include "gui/qt/TransLabel.h"
#include "input/InputWindowDef.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "pages/Templates.h"
#include "picture/Picture.h"
#include "tests/support/WithPage.h"
#include "tests/support/SameColours.h"

using gui::LiveWindow;
using gui::TransLabel;

namespace {

QImage templateOf(const char* name) {
    // An unknown name fails the test here but does not stop it. Bytes that cannot be decoded fall
    // back to an empty picture, so a caller has to compare sizes before it trusts a pixel
    // comparison.
    const std::span<const unsigned char> bytes = pages::templateJpeg(name);
    EXPECT_FALSE(bytes.empty()) << name;
    return gui::copyOf(picture::decodePicture(bytes.data(), bytes.size()).valueOr({}), true);
}

// The input window with typed fields, for the pages to read.
class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test's body, so no test runs
        // without the input window its fields are typed into.
        ASSERT_TRUE(gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless));
        input = gui::liveWindow("InputWindow");
        pages::productPicture().release();
    }
    void TearDown() override {
        // The pointer is a QPointer, which turns null by itself if the window has already been
        // destroyed. Posted deferred deletions are then delivered by hand, so that a deletion put
        // off by the close does not linger into the next test, which loads a window of the same
        // name.
        if (input) input->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pages::productPicture().release();
    }
    void type(std::map<std::string, QString> fields) {
        // The text goes over as UTF-8, spaces and all. Call this before withPage: a page is
        // expected to show what the fields hold when it loads.
        for (const auto& [name, text] : fields) gui::writeText("InputWindow", name, text.toStdString());
    }
    void withPage(const pages::PageDef& page, const std::function<void(LiveWindow*)>& check) {
        testing_support::withPage(page, check);
    }
    // What the page shows, as a picture of its canvas (labels that lie over it included).
    static QImage canvasShot(LiveWindow* w, const char* canvas) {
        auto* c = w->controlAs<QWidget>(canvas);
        // The grab is taken from the window and not from the canvas, because a label that is the
        // canvas's sibling would be missing from the canvas's own grab. Using pos() as the
        // rectangle's corner relies on the canvas being a direct child of the window. RGB32 makes
        // every pixel opaque, so comparing whole pixel values compares colours alone.
        return w->grab(QRect(c->pos(), c->size())).toImage().convertToFormat(QImage::Format_RGB32);
    }

    QPointer<LiveWindow> input;
};

QString labelText(LiveWindow* w, const char* name) {
    auto* l = w->controlAs<TransLabel>(name);
    // A missing label gives a text of its own, so that it fails the comparison with a readable
    // message and is not mistaken for an empty label.
    return l ? l->text() : QString("(missing)");
}

// Where a control stands on the canvas, whether it lies in it or over it.
QPoint inCanvas(LiveWindow* w, QWidget* canvas, QWidget* control) { return control->mapTo(w, QPoint(0, 0)) - canvas->pos(); }

// Pixels of rect that differ from the reference anywhere.
int differingPixels(const QImage& a, const QImage& b, QRect r) {
    // QRect's right() and bottom() are the last column and row inside it, hence the <=: QRect(974,
    // 21, 8, 40) covers columns 974 to 981 and rows 21 to 60. The rectangle must lie within both
    // images.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Whether some pixel of rect is within `tolerance` of the colour.
bool hasColour(const QImage& img, QRect r, QColor c, int tolerance = 40) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            // The three channel differences are added up, not judged one by one. For pure red, a
            // pixel of 240,10,10 is 15 + 10 + 10 = 35 away and passes at 40, while 235,15,15 is 50
            // away and does not. The slack lets antialiased ink count.
            if (std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) + std::abs(qBlue(p) - c.blue()) <= tolerance)
                return true;
        }
    return false;
}

}  // namespace

// Each page window as built is its table, row by row: the loader makes every
// control of its kind, in its parent, in its place, and each label with its
// text, face, colour and alignment. (The numbers themselves are checked by the
// pixel tests against the template art, where the figures must meet it.)
TEST(PageDefinitions, BothPagesMatchTheirTables) {
    // Built but not loaded: no created event, so the stored texts show.
    std::map<std::string, std::unique_ptr<LiveWindow>> built;
    for (const pages::PageDef* page : {&pages::veloraPage(), &pages::sundokPage()}) {
        auto window = LiveWindow::build(page->window);
        ASSERT_TRUE(window) << window.why();
        LiveWindow* w = window->get();
        // The map takes over the window and keeps it alive for the checks after the loop; w stays
        // valid, since only the ownership moves.
        built[page->window.name] = std::move(*window);
        for (const gui::ControlDef& r : page->window.controls) {
            if (r.kind == gui::ControlKind::CommonDlg) continue;  // no widget: see below
            SCOPED_TRACE(page->window.name + " " + r.name);
            auto* c = w->controlAs<QWidget>(r.name);
            ASSERT_NE(c, nullptr);
            // Skips the five characters of "gui::" in Qt's class name, so gui::TransLabel is
            // compared as TransLabel.
            EXPECT_STREQ(c->metaObject()->className() + std::string("gui::").size(), gui::kindName(r.kind));
            EXPECT_EQ(c->parentWidget()->objectName(), QString::fromStdString(r.parent));
            EXPECT_EQ(c->geometry(), QRect(r.x, r.y, r.width, r.height));
            auto* l = qobject_cast<TransLabel*>(c);
            // The checks below are for labels; for another kind of control, class, parent and
            // place are all that is compared.
            if (!l) continue;
            const Qt::Alignment across = r.align == gui::HAlign::Centre  ? Qt::AlignHCenter
                                         : r.align == gui::HAlign::Right ? Qt::AlignRight
                                                                         : Qt::AlignLeft;
            EXPECT_EQ(l->text(), QString::fromStdString(r.text));
            // A row with the default font is compared with the program's default face, size and
            // normal weight; the row's own font values are then not read.
            EXPECT_EQ(l->font().family(), r.font.isDefault() ? gui::defaultGuiFont().family() : QString::fromStdString(r.font.face));
            EXPECT_EQ(l->font().pixelSize(), r.font.isDefault() ? gui::kDefaultGuiPixels : r.font.pixelHeight);
            EXPECT_EQ(l->font().weight(), r.font.isDefault() ? QFont::Normal : QFont::Weight(r.font.weight));
            EXPECT_EQ(l->colour(), QColor(r.color.r, r.color.g, r.color.b));
            EXPECT_EQ(l->alignment(), across | Qt::AlignVCenter);
        }
    }
    EXPECT_EQ(built["PageWindowVelora"]->size(), QSize(994, 575));
    EXPECT_EQ(built["PageWindowSundok"]->size(), QSize(837, 382));
    EXPECT_EQ(built["PageWindowVelora"]->windowTitle(),
              QString::fromUtf8("Velora商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)"));
    EXPECT_EQ(built["PageWindowSundok"]->windowTitle(),
              QString::fromUtf8("Sundok同款商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)"));
    for (const char* page : {"PageWindowVelora", "PageWindowSundok"}) {
        // The dialog was passed over in the loop because it cannot be fetched as a QWidget; here
        // it is looked up by its own type.
        auto* dlg = built[page]->controlAs<gui::CommonDlg>("通用对话框1");
        EXPECT_NE(dlg, nullptr) << page;
    }
    // Stacking: Sundok's window-level figures lie over its canvas.
    LiveWindow* sundok = built["PageWindowSundok"].get();
    // childAt gives the topmost child at a point of the window, so the label comes back only if it
    // is stacked above the canvas. Were the canvas raised over it, the canvas would be the answer.
    EXPECT_EQ(sundok->childAt(640, 195), sundok->controlAs<QWidget>("库存"));
    EXPECT_EQ(sundok->childAt(788, 121), sundok->controlAs<QWidget>("交易"));
}

TEST_F(PagesTest, EveryPageShowsTheFieldsAsTyped) {
    // The figures all differ, so a label fed from the wrong field shows up. The 2987 of the fourth
    // number field, for instance, is expected under 交易 on Sundok but under 积分 on Velora.
    type({{"编辑框1", " 陶瓷马克杯 & 杯垫 "}, {"编辑框2", "59.00"}, {"编辑框3", "3562"}, {"编辑框4", "2987"},
          {"编辑框5", "1856"}, {"编辑框6", "1200"}});
    withPage(pages::sundokPage(), [](LiveWindow* w) {
        EXPECT_EQ(labelText(w, "标题a"), QString::fromUtf8(" 陶瓷马克杯 & 杯垫 ")) << "not trimmed";
        EXPECT_EQ(labelText(w, "价格"), "59.00");
        EXPECT_EQ(labelText(w, "售出"), "3562");
        EXPECT_EQ(labelText(w, "交易"), "2987");
        EXPECT_EQ(labelText(w, "评价"), "1856");
        EXPECT_EQ(labelText(w, "库存"), "1200");
    });
    withPage(pages::veloraPage(), [](LiveWindow* w) {
        EXPECT_EQ(labelText(w, "标题"), QString::fromUtf8(" 陶瓷马克杯 & 杯垫 "));
        EXPECT_EQ(labelText(w, "价格"), "59.00");
        EXPECT_EQ(labelText(w, "售出"), "3562");
        EXPECT_EQ(labelText(w, "评价"), "1856");
        EXPECT_EQ(labelText(w, "积分"), "2987") << "the bonus points are the transactions";
        // No typed field feeds the brand or the notice: both must come through the load with their
        // stored texts.
        EXPECT_EQ(labelText(w, "品牌"), "Velora");
        EXPECT_EQ(labelText(w, "透明标签1"), QString::fromUtf8("温馨说明：Dovrek独家提供,酷炫狂拽叼炸天，低调奢华有内涵"));
        for (QObject* child : w->findChildren<TransLabel*>())
            EXPECT_NE(static_cast<TransLabel*>(child)->text(), "1200") << "stock is shown nowhere on Velora";
    });
}

TEST_F(PagesTest, EachLoadShowsTheCurrentFieldsAndPicture) {
    const fixtures::PixelFn red = [](int, int) { return 0xFFFF0000u; };
    const fixtures::PixelFn blue = [](int, int) { return 0xFF0000FFu; };
    // Price and picture both change between the rounds, so a page that kept anything from its
    // first load would still show 10 or red in the second. A picture of a single colour stays that
    // colour when stretched, which allows an exact comparison at one point.
    for (auto [price, colour, fill] : {std::tuple{"10", QColor(Qt::red), red}, std::tuple{"20", QColor(Qt::blue), blue}}) {
        type({{"编辑框2", price}});
        pages::productPicture().replace(fixtures::bmp(4, 4, fill));
        withPage(pages::veloraPage(), [&](LiveWindow* w) {
            EXPECT_EQ(labelText(w, "价格"), price);
            EXPECT_EQ(canvasShot(w, "画板_velora").pixelColor(180, 250), colour);
        });
    }
}

TEST_F(PagesTest, EmptyFieldsShowTheBareTemplateWithBrandAndNotice) {
    struct Page {
        const pages::PageDef* page;
        const char* canvas;
        const char* templateName;
        std::vector<const char*> kept;  // labels that keep their stored texts
    };
    // Nothing is typed in this test and SetUp has released the picture, so the pages load from
    // empty fields.
    const Page all[] = {{&pages::veloraPage(), "画板_velora", "velora.jpg", {"品牌", "透明标签1"}},
                        {&pages::sundokPage(), "画板_sundok", "sundok.jpg", {}}};
    for (const Page& p : all) {
        SCOPED_TRACE(p.canvas);
        const QImage bare = templateOf(p.templateName);
        withPage(*p.page, [&](LiveWindow* w) {
            const QImage shot = canvasShot(w, p.canvas);
            // Stops the callback if the sizes differ, since the pixel comparisons below read both
            // images at the same coordinates.
            ASSERT_EQ(shot.size(), bare.size());
            auto* canvas = w->controlAs<QWidget>(p.canvas);
            for (TransLabel* l : w->findChildren<TransLabel*>()) {
                const QRect r(inCanvas(w, canvas, l), l->size());
                const bool kept = std::any_of(p.kept.begin(), p.kept.end(), [&](const char* n) { return l->objectName() == n; });
                if (kept) {
                    EXPECT_GT(differingPixels(shot, bare, r), 0) << l->objectName().toStdString() << " shows its text";
                } else {
                    EXPECT_EQ(l->text(), "");
                    // Not one pixel may differ, so this also shows that the window draws the
                    // template exactly as it decodes, without scaling or shifting it.
                    EXPECT_EQ(differingPixels(shot, bare, r), 0) << l->objectName().toStdString() << " draws nothing";
                }
            }
            // No picture: white inside the frame.
            auto* box = w->controlAs<gui::PicBox>("图片");
            // Leaves out a frame one pixel wide on each side. A box of 100 by 80 at 10,10 gives an
            // inner area of 98 by 78 from 11,11, whose last pixel is 108,88.
            const QRect inner(box->mapTo(canvas, QPoint(1, 1)), box->size() - QSize(2, 2));
            EXPECT_EQ(shot.pixelColor(inner.topLeft()), QColor(Qt::white));
            EXPECT_EQ(shot.pixelColor(inner.center()), QColor(Qt::white));
            EXPECT_EQ(shot.pixelColor(inner.bottomRight()), QColor(Qt::white));
        });
    }
}

TEST_F(PagesTest, APriceIsDrawnAsTypedRightOfTheYenSign) {
    type({{"编辑框2", "99"}});
    withPage(pages::veloraPage(), [](LiveWindow* w) {
        EXPECT_EQ(labelText(w, "价格"), "99");
        const QImage shot = canvasShot(w, "画板_velora");
        const QImage bare = templateOf("velora.jpg");
        // White ink appears only inside the label, right of the yen sign, and no wider than two digits.
        int first = -1, last = -1;
        // The area searched starts left of where ink is allowed, so a figure drawn too far left is
        // found and not overlooked. A pixel counts only if it is bright and differs from the
        // template, which keeps white that belongs to the template out of the measure.
        for (int x = 492; x < 982; ++x)
            for (int y = 72; y < 115; ++y)
                if (shot.pixel(x, y) != bare.pixel(x, y) && qGreen(shot.pixel(x, y)) > 200) {
                    // Columns are walked from left to right, so first keeps the leftmost ink and
                    // last ends on the rightmost.
                    if (first < 0) first = x;
                    last = x;
                }
        // Without any ink first is still -1 and fails here, so an empty label cannot pass the
        // width check below unnoticed.
        EXPECT_GE(first, 498);
        EXPECT_LT(first, 510);
        EXPECT_LT(last - first, 60) << "two digits, no decimals or currency added";
    });
}

TEST_F(PagesTest, LongTextsAreCutAtTheLabelsEdges) {
    // The title becomes 7 times 12, or 84 characters, and the figure has 20 digits, both far too
    // long for their labels.
    type({{"编辑框1", QString::fromUtf8("超长的商品标题").repeated(12)}, {"编辑框3", "12345678901234567890"}});
    withPage(pages::veloraPage(), [](LiveWindow* w) {
        const QImage shot = canvasShot(w, "画板_velora");
        const QImage bare = templateOf("velora.jpg");
        // The title runs to its label's right edge (390 + 584) and stops there.
        EXPECT_GT(differingPixels(shot, bare, QRect(960, 21, 14, 40)), 0);
        // Column 974 is the first one past the label, whose last column is 973.
        EXPECT_EQ(differingPixels(shot, bare, QRect(974, 21, 8, 40)), 0);
        // A centred figure wider than its label is cut on both sides.
        EXPECT_GT(differingPixels(shot, bare, QRect(456, 157, 5, 24)), 0);
        EXPECT_GT(differingPixels(shot, bare, QRect(523, 157, 5, 24)), 0);
        // The two strips above, 456 to 460 and 523 to 527, are the label's outermost columns and
        // must hold ink. These two begin right beside them, at 455 going left and 528 going right,
        // and must match the template.
        EXPECT_EQ(differingPixels(shot, bare, QRect(440, 157, 16, 24)), 0);
        EXPECT_EQ(differingPixels(shot, bare, QRect(528, 157, 16, 24)), 0);
    });
}

// (A cut-out on the box's white: tests/pages/PageWindowTest.cpp.)
TEST_F(PagesTest, A100SquareIsStretchedOverTheBoxInsideItsFrame) {
    // The inner area is 461 by 310 pixels, so the square is stretched about 4.6 times across and
    // 3.1 times down. Had it kept its proportions it could not reach all four corners, and some of
    // the checks below would miss its colours.
    pages::productPicture().replace(fixtures::bmp(100, 100, [](int x, int y) { return fixtures::halves(x, y, 100); }));
    withPage(pages::sundokPage(), [](LiveWindow* w) {
        const QImage shot = canvasShot(w, "画板_sundok");
        // Inner area of the box: 10,49 to 470,358 on the canvas.
        EXPECT_EQ(shot.pixelColor(10, 49), QColor(Qt::red));
        EXPECT_EQ(shot.pixelColor(10, 358), QColor(Qt::red));
        EXPECT_EQ(shot.pixelColor(470, 49), QColor(Qt::blue));
        EXPECT_EQ(shot.pixelColor(470, 358), QColor(Qt::blue));
        // One pixel up and left of the inner area lies the frame, which the picture must not
        // cover.
        EXPECT_EQ(shot.pixelColor(9, 48), QColor::fromRgb(gui::PicBox::kFrameColour));
    });
}

TEST_F(PagesTest, LabelColoursStandAtTheLabelPlacesWindowLevelFiguresIncluded) {
    // Every field gets some text, because a label left empty would have no ink to find.
    type({{"编辑框1", "Title"}, {"编辑框2", "8"}, {"编辑框3", "88"}, {"编辑框4", "888"}, {"编辑框5", "88"}, {"编辑框6", "88"}});
    for (const pages::PageDef* page : {&pages::veloraPage(), &pages::sundokPage()}) {
        const char* canvasName = page == &pages::veloraPage() ? "画板_velora" : "画板_sundok";
        withPage(*page, [&](LiveWindow* w) {
            const QImage shot = canvasShot(w, canvasName);
            auto* canvas = w->controlAs<QWidget>(canvasName);
            for (TransLabel* l : w->findChildren<TransLabel*>()) {
                // The rectangle goes through the window's coordinates, so a label lying over the
                // canvas is found in the shot just like one inside it.
                const QRect r(inCanvas(w, canvas, l), l->size());
                EXPECT_TRUE(hasColour(shot, r, l->colour()))
                    << w->objectName().toStdString() << " " << l->objectName().toStdString();
            }
        });
    }
}
