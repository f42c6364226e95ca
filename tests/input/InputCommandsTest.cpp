/*
 * Drives a loaded input window by mouse and keys and checks what its commands do to the two
 * marketplace boxes, the preview, the product picture and the pages. The fixture loads the window
 * modeless and releases the product picture before and after a test, because that picture is
 * reached through a free function and outlives the window. Generating opens a modal page inside
 * the click itself, so a timer running in the page's own event loop has to record and close it.
 * File dialogs and messages are answered by hooks that refer to locals of the test, so they must
 * be unset before anything later can call them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Fixtures.h"
#include "gui/Services.h"
#include "gui/qt/CommonDlg.h"
#include "gui/qt/LiveWindow.h"
#include "gui/qt/PicBox.h"
#include "gui/qt/TransLabel.h"
#include "input/InputWindowDef.h"
#include "pages/ProductPicture.h"

using gui::LiveWindow;

namespace {

class InputCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless));
        window = gui::liveWindow("InputWindow");
        pages::productPicture().release();
    }
    void TearDown() override {
        // Goes first: a hook set by the test refers to locals that are gone by now, and closing
        // the window must not reach it.
        gui::setDialogHook(nullptr);
        if (window) window->close();
        // A deferred deletion waits as a posted event; sending it here keeps the old window from
        // lingering into the next test's load.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pages::productPicture().release();
    }
    void click(const char* name) {
        auto* w = window->controlAs<QAbstractButton>(name);
        // A check box takes clicks only on its mark and text, so the point lies near the left
        // edge, halfway down a box 24 high; the centre could miss both.
        QTest::mouseClick(w, Qt::LeftButton, {}, qobject_cast<QCheckBox*>(w) ? QPoint(6, 12) : w->rect().center());
    }
    // Presses generate; every page that opens is noted and closed at once.
    std::vector<std::string> generate(std::function<void(LiveWindow*)> whileOpen = {}) {
        std::vector<std::string> opened;
        QTimer closer;
        // Runs while click() below has not yet returned. With no modal LiveWindow open the cast
        // gives null and the tick does nothing.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* page = qobject_cast<LiveWindow*>(QApplication::activeModalWidget())) {
                opened.push_back(page->definition().name);
                // Must come before close(), while the page's controls can still be read.
                if (whileOpen) whileOpen(page);
                page->close();
            }
        });
        // An interval of zero fires whenever the event loop is otherwise idle, so a second page
        // opened after the first would be noted too.
        closer.start(0);
        click("按钮2");
        closer.stop();
        return opened;
    }

    LiveWindow* window = nullptr;
};

}  // namespace

TEST_F(InputCommandsTest, TheMarketplaceBoxesExcludeEachOther) {
    struct Case {
        // Pressed in order, starting from Sundok ticked and Velora not. Pressing 选择框2 twice first
        // moves the tick to Velora, then clears it, so neither is ticked and no page opens.
        std::vector<const char*> clicks;
        bool sundok, velora;
        std::vector<std::string> opens;
    };
    const Case cases[] = {
        {{}, true, false, {"PageWindowSundok"}},
        {{"选择框2"}, false, true, {"PageWindowVelora"}},
        {{"选择框2", "选择框2"}, false, false, {}},
        {{"选择框1"}, false, false, {}},
        {{"选择框1", "选择框1"}, true, false, {"PageWindowSundok"}},
        {{"选择框2", "选择框1"}, true, false, {"PageWindowSundok"}},
        {{"选择框1", "选择框2"}, false, true, {"PageWindowVelora"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.clicks.begin(), c.clicks.end())));
        // The cases share one window, so both boxes are put back to the starting state before the
        // presses.
        gui::writeChecked("InputWindow", "选择框1", true);
        gui::writeChecked("InputWindow", "选择框2", false);
        for (const char* box : c.clicks) click(box);
        EXPECT_EQ(gui::readChecked("InputWindow", "选择框1"), c.sundok);
        EXPECT_EQ(gui::readChecked("InputWindow", "选择框2"), c.velora);
        EXPECT_EQ(generate(), c.opens) << "at most one page per press";
    }
}

// Keys typed faster than the preview paints queue no paints: however many come
// before the events are handled, the preview paints once, the last figure.
TEST_F(InputCommandsTest, KeysTypedFasterThanThePreviewPaintsQueueOnePaint) {
    click("选择框3");
    LiveWindow* preview = gui::liveWindow("PreviewSundok");
    ASSERT_TRUE(preview);
    // A graphics view paints on its viewport, so the paint events have to be counted there and not
    // on the view.
    QWidget* shown = preview->findChild<QGraphicsView*>()->viewport();
    // Lets the preview's opening paints pass before the counter is installed.
    QCoreApplication::processEvents();
    struct Count : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            // False passes the event on, so the preview still paints while it is counted.
            return false;
        }
    } count;
    shown->installEventFilter(&count);
    auto* price = window->controlAs<QLineEdit>("编辑框2");
    for (int i = 0; i < 30; ++i) QTest::keyClick(price, char('0' + i % 10));
    EXPECT_EQ(count.paints, 0) << "nothing painted while the keys come";
    // Several rounds, so that a surplus paint queued behind the first would be counted as well.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, 1);
    EXPECT_EQ(gui::readText("PreviewSundok", "价格"), price->text().toStdString());
    shown->removeEventFilter(&count);
}

TEST_F(InputCommandsTest, LoadingReplacesThePictureWithWhatTheFileHolds) {
    QTemporaryDir dir;
    const std::string good = dir.filePath("mug.bmp").toStdString(), empty = dir.filePath("empty.jpg").toStdString(),
                      sparse = dir.filePath("huge.jpg").toStdString();
    const fixtures::Bytes picture = fixtures::bmp(4, 4, [](int, int) { return 0xFF112233u; });
    QFile f(QString::fromStdString(good));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(picture.data()), qint64(picture.size()));
    f.close();
    // Opening for writing creates the file, and the temporary closes it at once, leaving zero
    // bytes.
    QFile(QString::fromStdString(empty)).open(QIODevice::WriteOnly);
    {
        const int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // Sets the length to 269,484,032 bytes without writing them, one MiB over the 256 MiB cap.
        ASSERT_EQ(::ftruncate(fd, off_t(257) * 1024 * 1024), 0);
        ::close(fd);
    }
    std::vector<gui::DialogRequest> requests;
    std::optional<std::string> answer;
    gui::setDialogHook([&](const gui::DialogRequest& r) {
        requests.push_back(r);
        return answer;
    });
    std::vector<std::string> messages;
    gui::setMessageHook([&](const std::string& m) { messages.push_back(m); });
    struct Step {
        std::optional<std::string> chosen;  // nullopt: Cancel
        std::size_t held;               // bytes of the picture afterwards
        const char* why = nullptr;      // what the user is told, when the file was not read
    };
    // A good load stands before the missing file (with a Cancel between), the empty file, the
    // folder and the huge file, so a size of 0 afterwards comes from that step and not from an
    // earlier one.
    const Step steps[] = {
        {good, picture.size()},
        {std::nullopt, picture.size()},  // Cancel keeps it
        {dir.filePath("gone.bmp").toStdString(), 0, "文件不存在。"},  // deleted meanwhile
        {good, picture.size()},
        {empty, 0, "文件是空的。"},
        {good, picture.size()},
        {dir.path().toStdString(), 0, "这是一个文件夹。"},
        {good, picture.size()},
        {sparse, 0, "文件太大（超过 256 MiB）。"},  // over the cap: refused at once
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.chosen ? *s.chosen : "Cancel");
        // The hook holds this variable by reference, so setting it decides what the next dialog
        // returns.
        answer = s.chosen;
        messages.clear();
        click("按钮1");
        EXPECT_EQ(pages::productPicture().bytes().size(), s.held);
        if (s.why) EXPECT_EQ(messages, std::vector<std::string>{"无法读取图片 " + *s.chosen + "：" + s.why});
        else EXPECT_TRUE(messages.empty());
    }
    // TearDown resets only the dialog hook. This one refers to the local messages and is removed
    // before the assertion below, which may leave the test early.
    gui::setMessageHook(nullptr);
    // One dialog per step; fatal, because the checks below index the first three requests.
    ASSERT_EQ(requests.size(), std::size(steps));
    EXPECT_EQ(requests[0].kind, gui::DialogKind::Open);
    EXPECT_TRUE(requests[0].nameFilters.isEmpty()) << "every file is listed";
    EXPECT_EQ(requests[0].startPath, "");
    EXPECT_EQ(requests[1].startPath, good) << "starts at the path chosen last";
    EXPECT_EQ(requests[2].startPath, good) << "Cancel does not change it";
}

TEST_F(InputCommandsTest, GenerateTwiceShowsTheCurrentTextsAndPicture) {
    const std::pair<const char*, std::uint32_t> rounds[] = {{"first", 0xFFFF0000u}, {"second", 0xFF0000FFu}};
    for (auto [title, colour] : rounds) {
        gui::writeText("InputWindow", "编辑框1", title);
        // The colour is copied under a new name because a structured binding cannot be captured
        // directly before C++20.
        pages::productPicture().replace(fixtures::bmp(4, 4, [c = colour](int, int) { return c; }));
        QString shownTitle;
        // Zero matches neither colour, so a page that did not open fails the checks instead of
        // passing on a leftover value.
        QRgb shownPixel = 0;
        generate([&](LiveWindow* page) {
            shownTitle = page->controlAs<gui::TransLabel>("标题a")->text();
            shownPixel = page->controlAs<gui::PicBox>("图片")->currentImage().pixel(1, 1);
        });
        EXPECT_EQ(shownTitle, title);
        EXPECT_EQ(shownPixel, colour);
    }
}
