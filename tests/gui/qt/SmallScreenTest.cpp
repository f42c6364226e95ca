// A page window on a dense screen too small for the page at the screen's scale
// (Qt's offscreen screen as configured beside this file: 1600 x 900 pixels at
// 2, a laptop at 200 %): shown at the largest scale that fits, sharp, and used
// as at 100 %.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGraphicsView>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "gui/Scale.h"
#include "gui/Services.h"
#include "gui/qt/Capture.h"
#include "gui/qt/CommonDlg.h"
#include "gui/qt/LiveWindow.h"
#include "gui/qt/PicBox.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "picture/Resize.h"
#include "tests/support/IfCutShort.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/SameColours.h"
#include "tests/support/WithPage.h"

namespace {

using gui::LiveWindow;

base::Bytes sampleProduct() {
    std::ifstream in(MOCKSHOT_SOURCE_DIR "/docs/sample-product.jpg", std::ios::binary);
    return base::Bytes(std::istreambuf_iterator<char>(in), {});
}

// The page with figures and a photo, as a user fills it.
void withPage(const pages::PageDef& page, const std::function<void(LiveWindow*)>& check) {
    pages::setFigureSource([](pages::Field field) -> std::string {
        switch (field) {
        case pages::Field::Title: return "景德镇手绘陶瓷马克杯 大容量办公室咖啡杯";
        case pages::Field::Price: return "128.00";
        case pages::Field::Sales: return "35620";
        default: return "1200";
        }
    });
    pages::productPicture().replace(sampleProduct());
    testing_support::withPage(page, check);
    pages::productPicture().release();
    pages::setFigureSource(nullptr);
}

// The point of the window's view over a point of a control at 100 %.
QPoint throughView(LiveWindow* w, const char* control, QPoint at) {
    auto* c = w->controlAs<QWidget>(control);
    const QPoint onPage = c->mapTo(c->window(), at);
    return QPoint(int(onPage.x() * w->zoom()), int(onPage.y() * w->zoom()));
}

const pages::PageDef* const kPages[] = {&pages::veloraPage(), &pages::sundokPage()};

}  // namespace

// The window is as large as the work area lets it be, and draws its page at
// that scale: what it shows is the page drawn at that scale, not the page at
// 2 shrunk nor the page at 100 % enlarged.
TEST(PageOnASmallDenseScreen, ShowsThePageAtTheLargestScaleThatFitsDrawnAtThatScale) {
    for (const pages::PageDef* page : kPages) {
        SCOPED_TRACE(page->window.name);
        withPage(*page, [page](LiveWindow* w) {
            const QScreen* screen = w->screen();
            ASSERT_EQ(screen->devicePixelRatio(), 2.0);
            const double scale = w->zoom() * 2;
            EXPECT_GT(scale, 1.0);
            EXPECT_LT(scale, 2.0);
            const QRect work = screen->availableGeometry();
            const QSize frame = w->frameGeometry().size() - w->geometry().size();
            EXPECT_TRUE(work.contains(QRect(w->frameGeometry().topLeft(), w->frameGeometry().size())))
                << "the window lies inside the work area";
            // One DPI step more would not fit.
            const double larger = scale + 1 / 96.0;
            const int width = gui::clientWidth(page->window), height = gui::clientHeight(page->window);
            EXPECT_TRUE(gui::scaledLength(width, larger) > (work.width() - frame.width()) * 2 ||
                        gui::scaledLength(height, larger) > (work.height() - frame.height()) * 2);

            // The photo is decoded once, for the box as the window draws it.
            auto* box = w->controlAs<gui::PicBox>("图片");
            const picture::Size area = gui::pictureArea(box->width(), box->height(), scale);
            EXPECT_EQ(box->currentImage().size(), QSize(area.width, area.height));

            const picture::Image drawn = gui::captureControl(page->window.name, page->canvas, scale).value();
            const picture::Image shown = gui::toImage(w->grab().toImage());
            auto* canvas = w->controlAs<QWidget>(page->canvas);
            const int left = gui::scaledLength(canvas->x(), scale), top = gui::scaledLength(canvas->y(), scale);
            ASSERT_GE(shown.width(), left + drawn.width() - 1);
            ASSERT_GE(shown.height(), top + drawn.height() - 1);
            picture::Image part(drawn.width(), drawn.height());
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    part.row(y)[x] = shown.pixel(std::min(left + x, shown.width() - 1), std::min(top + y, shown.height() - 1));
            const auto d = testing_support::differenceOf(testing_support::softened(part), testing_support::softened(drawn), {},
                                                         testing_support::kSamePageSlack);
            EXPECT_LT(d.mean, testing_support::kSamePageMean);
            EXPECT_LT(d.worstTile, testing_support::kSamePageTile) << "at " << d.tileX << "," << d.tileY;
            // Pixel for pixel, it is nearer the page drawn at that scale than the
            // page at 2 averaged down or the page at 100 % enlarged are (here
            // under 11 in the worst tile, against over 18 and over 68).
            const auto apart = [&](const picture::Image& other) {
                return testing_support::differenceOf(other, drawn).worstTile;
            };
            const double own = apart(part);
            EXPECT_LT(own, apart(picture::resized(gui::captureControl(page->window.name, page->canvas, 2).value(), drawn.size())));
            EXPECT_LT(own, apart(picture::resized(gui::captureControl(page->window.name, page->canvas, 1).value(), drawn.size())));
        });
    }
}

// A press on the page asks where to save it; one on a figure does not; the
// right-click menu and Ctrl+C are there; and what is saved and copied is the
// page at 100 %, as from a window that is not scaled.
TEST(PageOnASmallDenseScreen, ClicksMenuAndCopyWorkAsAt100) {
    for (const pages::PageDef* page : kPages) {
        SCOPED_TRACE(page->window.name);
        withPage(*page, [page](LiveWindow* w) {
            ASSERT_LT(w->zoom(), 1.0);
            auto* view = w->findChild<QGraphicsView*>();
            ASSERT_NE(view, nullptr);
            for (const gui::ControlDef& c : page->window.controls) {
                if (auto* control = w->controlAs<QWidget>(c.name)) {
                    EXPECT_NE(control->window(), w) << c.name << " is shown through the view";
                }
            }
            int asked = 0;
            gui::setDialogHook([&](const gui::DialogRequest& request) -> std::optional<std::string> {
                EXPECT_EQ(request.kind, gui::DialogKind::Save);
                ++asked;
                return std::nullopt;
            });
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, throughView(w, page->canvas.c_str(), QPoint(5, 300)));
            EXPECT_EQ(asked, 1) << "a press on the page";
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, throughView(w, "价格", QPoint(10, 10)));
            EXPECT_EQ(asked, 1) << "a press on the price";
            gui::setDialogHook(nullptr);

            std::vector<std::string> offered;
            gui::setMenuHook([&](const std::vector<std::string>& items) {
                offered = items;
                return 0;
            });
            const QPoint at = throughView(w, page->canvas.c_str(), QPoint(5, 300));
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &click);
            gui::setMenuHook(nullptr);
            EXPECT_EQ(offered.size(), 4u);
            const picture::Image copied = gui::clipboardPicture();

            QGuiApplication::clipboard()->clear();
            QTest::keyClick(view->viewport(), Qt::Key_C, Qt::ControlModifier);
            const picture::Image byKeys = gui::clipboardPicture();

            const picture::Image zoomed = gui::captureControl(page->window.name, page->canvas).value();
            const double zoom = w->zoom();
            w->setZoom(1);
            EXPECT_EQ(w->findChild<QGraphicsView*>(), nullptr);
            const picture::Image plain = gui::captureControl(page->window.name, page->canvas).value();
            w->setZoom(zoom);
            const gui::ControlDef& table = *gui::findControl(page->window, page->canvas);
            EXPECT_EQ(zoomed.size(), (picture::Size{table.width, table.height}));
            EXPECT_TRUE(testing_support::sameColours(zoomed, plain)) << "saved as from a window at 100 %";
            EXPECT_TRUE(testing_support::sameColours(copied, plain)) << "复制图片";
            EXPECT_TRUE(testing_support::sameColours(byKeys, plain)) << "Ctrl+C";
        });
    }
}

// The dialog a press on the page opens fits the same small screen, its buttons in reach.
TEST(PageOnASmallDenseScreen, TheSaveDialogFitsTheWorkArea) {
    withPage(pages::veloraPage(), [](LiveWindow* w) {
        auto* view = w->findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            testing_support::IfCutShort guard;
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            const QRect work = dialog->screen()->availableGeometry();
            EXPECT_TRUE(work.contains(dialog->frameGeometry()))
                << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height() << " in " << work.width()
                << "x" << work.height();
            dialog->reject();
            guard.done();
        });
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, throughView(w, pages::veloraPage().canvas.c_str(), QPoint(5, 300)));
        EXPECT_TRUE(seen);
    });
}
