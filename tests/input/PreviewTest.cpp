// The live preview as a person uses it, the same on either system: this source
// is compiled into the tests of both window layers, which differ only in the
// gestures of tests/support/WindowLayer.h.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "gui/Scale.h"
#include "gui/Services.h"
#include "input/InputWindowDef.h"
#include "input/Preview.h"
#include "os/FileIO.h"
#include "os/Settings.h"
#include "pages/Market.h"
#include "pages/ProductPicture.h"
#include "picture/Resize.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/SameColours.h"
#include "tests/support/WindowLayer.h"

namespace {

using pages::Market;
using testing_support::pumpMessages;

const std::string kInput = "InputWindow";
const std::string kPreviewBox = "选择框3";
const char* const kPreviewSetting = "input.preview";

std::string previewOf(Market market) { return input::previewPage(market).window.name; }
const std::string& canvasOf(Market market) { return input::previewPage(market).canvas; }

// The input window made afresh, the preview's choice as a test sets it; at
// the end, closed as the person closes it, and the choice as it was before.
class InputWindow {
public:
    explicit InputWindow(bool previewKept = false) : kept_(os::readSetting(kPreviewSetting)) {
        EXPECT_TRUE(os::writeSetting(kPreviewSetting, previewKept ? "1" : "0"));
        open();
    }
    ~InputWindow() {
        close();
        pages::productPicture().release();
        (void)os::writeSetting(kPreviewSetting, kept_);
    }
    InputWindow(const InputWindow&) = delete;
    InputWindow& operator=(const InputWindow&) = delete;

    void open() {
        const base::Done loaded = gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless);
        EXPECT_TRUE(loaded) << loaded.why();
        pumpMessages();
    }
    void close() {
        if (gui::windowLoaded(kInput)) testing_support::closeByPerson(kInput);
        pumpMessages();
    }

private:
    std::string kept_;
};

// The page that `render` makes of the input window's fields for the market at
// the scale: that market's page window filled with them, its picture decoded
// for the scale, captured there.
picture::Image rendered(Market market, double scale) {
    const pages::PageDef& page = pages::pageOf(market);
    EXPECT_TRUE(gui::loadWindow(page.window, gui::Modality::Modeless));
    gui::setPictureScale(page.window.name, scale);
    pages::fillPicture(page);
    picture::Image made = gui::captureControl(page.window.name, page.canvas, scale).valueOr({});
    gui::unloadWindow(page.window.name);
    pumpMessages();
    return made;
}

// The preview's client area sized so that its page is drawn at `scale`.
void drawPreviewAt(Market market, double scale) {
    const gui::WindowDef& def = input::previewPage(market).window;
    testing_support::sizeClientArea(previewOf(market), gui::scaledLength(gui::clientWidth(def), scale),
                                    gui::scaledLength(gui::clientHeight(def), scale));
}

// What the preview shows on screen is the page `render` makes at the preview's
// scale, up to what the screen's drawing of text changes; what it saves is that
// page exactly. Below 100 %, where `render` makes no page, it is the page at
// 100 % averaged down to that size, up to what drawing text smaller changes.
void expectShowsRendered(Market market, const char* after) {
    SCOPED_TRACE(after);
    const double scale = gui::pageScale(previewOf(market));
    const picture::Image made = scale >= gui::kMinScale ? rendered(market, scale) : rendered(market, 1);
    ASSERT_FALSE(made.isNull());
    const picture::Image shown = testing_support::shownOnScreen(previewOf(market), canvasOf(market));
    const picture::Image expected = scale >= gui::kMinScale ? made : picture::resized(made, shown.size());
    ASSERT_EQ(shown.size(), expected.size());
    const testing_support::Difference d = testing_support::differenceOf(
        testing_support::softened(shown), testing_support::softened(expected), {}, testing_support::kSamePageSlack);
    std::printf("%s at %.2f, %s: mean %.2f, worst tile %.2f\n", previewOf(market).c_str(), scale, after, d.mean,
                d.worstTile);
    EXPECT_LT(d.mean, testing_support::kSamePageMean);
    EXPECT_LT(d.worstTile, testing_support::kSamePageTile) << "at " << d.tileX << "," << d.tileY;
    if (scale < gui::kMinScale) return;
    const picture::Image saved = gui::captureControl(previewOf(market), canvasOf(market), scale).valueOr({});
    EXPECT_TRUE(testing_support::sameColours(saved, made));
}

}  // namespace

// Ticking 实时预览 opens the preview and unticking closes it; closing it
// unticks the box. The choice is kept for the next run, and so is the place
// where the person left the window. Closing the input window closes it too.
TEST(Preview, TickingOpensItAndUntickingOrClosingItClosesItTheChoiceAndPlaceKept) {
    InputWindow input;
    const std::string preview = previewOf(Market::Sundok);
    EXPECT_FALSE(gui::windowLoaded(preview));
    testing_support::clickOn(kInput, kPreviewBox);
    ASSERT_TRUE(gui::windowLoaded(preview));
    EXPECT_EQ(os::readSetting(kPreviewSetting), "1");

    // Where the person puts it, it opens again.
    const std::optional<gui::WindowPlace> at = gui::windowPlace(preview);
    ASSERT_TRUE(at);
    const gui::Rect& work = at->workArea;
    gui::placeWindow(preview, {work.x + 40, work.y + 60, work.width / 2, work.height / 2});
    pumpMessages();
    const gui::Rect left = gui::windowPlace(preview)->client;
    testing_support::clickOn(kInput, kPreviewBox);
    EXPECT_FALSE(gui::windowLoaded(preview));
    EXPECT_EQ(os::readSetting(kPreviewSetting), "0");
    testing_support::clickOn(kInput, kPreviewBox);
    ASSERT_TRUE(gui::windowLoaded(preview));
    EXPECT_EQ(gui::windowPlace(preview)->client, left);

    // Moved again and closed by the person: the box is cleared, and the place kept.
    gui::placeWindow(preview, {work.x + 80, work.y + 90, work.width / 3, work.height / 3});
    pumpMessages();
    const gui::Rect closedAt = gui::windowPlace(preview)->client;
    EXPECT_NE(closedAt, left);
    testing_support::closeByPerson(preview);
    EXPECT_FALSE(gui::windowLoaded(preview));
    EXPECT_FALSE(gui::readChecked(kInput, kPreviewBox));
    EXPECT_EQ(os::readSetting(kPreviewSetting), "0");

    // Kept open when the program ends, it opens with the next run.
    testing_support::clickOn(kInput, kPreviewBox);
    ASSERT_TRUE(gui::windowLoaded(preview));
    EXPECT_EQ(gui::windowPlace(preview)->client, closedAt);
    input.close();
    EXPECT_FALSE(gui::windowLoaded(preview)) << "closed with the input window";
    EXPECT_EQ(os::readSetting(kPreviewSetting), "1");
    input.open();
    EXPECT_TRUE(gui::readChecked(kInput, kPreviewBox));
    ASSERT_TRUE(gui::windowLoaded(preview));
    EXPECT_EQ(gui::windowPlace(preview)->client, closedAt) << "where it was, whatever frame it has";
}

// Each key typed, the other marketplace ticked and a picture loaded change the
// preview to the page that `render` makes of the same fields, at the scale the
// preview is drawn at.
TEST(Preview, ItShowsThePageRenderMakesOfTheFieldsAsTheyChange) {
    InputWindow input(true);
    ASSERT_TRUE(gui::windowLoaded(previewOf(Market::Sundok)));
    for (const double scale : {1.0, 1.25, 0.75}) {
        SCOPED_TRACE(scale);
        drawPreviewAt(Market::Sundok, scale);
        ASSERT_DOUBLE_EQ(gui::pageScale(previewOf(Market::Sundok)), scale);
        const picture::Image before = testing_support::shownOnScreen(previewOf(Market::Sundok), canvasOf(Market::Sundok));
        testing_support::typeInto(kInput, "编辑框2", scale == 1 ? "59.00" : "9");
        pumpMessages();
        EXPECT_FALSE(testing_support::sameColours(
            before, testing_support::shownOnScreen(previewOf(Market::Sundok), canvasOf(Market::Sundok))));
        expectShowsRendered(Market::Sundok, "a price typed");
    }
    testing_support::typeInto(kInput, "编辑框1", "景德镇手绘陶瓷马克杯 礼盒装");
    testing_support::typeInto(kInput, "编辑框3", "3562");
    expectShowsRendered(Market::Sundok, "a title and sales typed");

    testing_support::clickOn(kInput, "选择框2");
    EXPECT_FALSE(gui::windowLoaded(previewOf(Market::Sundok)));
    ASSERT_TRUE(gui::windowLoaded(previewOf(Market::Velora)));
    drawPreviewAt(Market::Velora, 1);
    expectShowsRendered(Market::Velora, "Velora ticked");

    const std::string path = (std::filesystem::temp_directory_path() / "mockshot-preview-photo.jpg").string();
    ASSERT_TRUE(os::writeFileAtomic(path, fixtures::photoLike(1600, 1200)));
    testing_support::choosePicture(kInput, "按钮1", path);
    pumpMessages();
    EXPECT_TRUE(gui::showsPicture(previewOf(Market::Velora), "图片"));
    expectShowsRendered(Market::Velora, "a picture loaded");
    std::filesystem::remove(path);
}

// While a page window is open the preview takes no input and shows what it
// showed; once the page is closed, it takes input again.
TEST(Preview, WhileAPageWindowIsOpenThePreviewStaysAsItWas) {
    InputWindow input(true);
    const std::string preview = previewOf(Market::Sundok), page = pages::sundokPage().window.name;
    testing_support::typeInto(kInput, "编辑框2", "59.00");
    pumpMessages();
    const picture::Image before = testing_support::shownOnScreen(preview, canvasOf(Market::Sundok));
    bool seen = false, tookInput = true;
    picture::Image during;
    gui::startTicking(kInput, 10, [&] {
        if (seen || !gui::windowLoaded(page)) return;
        seen = true;
        tookInput = testing_support::takesInput(preview);
        during = testing_support::shownOnScreen(preview, canvasOf(Market::Sundok));
        testing_support::closeByPerson(page);
    });
    testing_support::clickOn(kInput, "按钮2");
    ASSERT_TRUE(seen);
    EXPECT_FALSE(tookInput);
    EXPECT_TRUE(testing_support::sameColours(during, before));
    EXPECT_TRUE(testing_support::takesInput(preview));
}

// A right click on the preview offers the page window's own menu, and what it
// copies is what the page window copies for the same fields: the page at 100 %.
TEST(Preview, ItsMenuIsThePageWindowsOwn) {
    InputWindow input(true);
    const std::string preview = previewOf(Market::Sundok);
    testing_support::typeInto(kInput, "编辑框2", "59.00");
    std::vector<std::string> offered;
    gui::setMenuHook([&](const std::vector<std::string>& items) {
        offered = items;
        return 0;
    });
    testing_support::clearClipboard();
    testing_support::rightClick(preview, canvasOf(Market::Sundok));
    gui::setMenuHook(nullptr);
    EXPECT_EQ(offered, (std::vector<std::string>{"复制图片", "保存图片…", "复制高清图（2 倍）", "保存高清图（2 倍）…"}));
    EXPECT_TRUE(testing_support::sameColours(gui::clipboardPicture(), rendered(Market::Sundok, 1)));
}
