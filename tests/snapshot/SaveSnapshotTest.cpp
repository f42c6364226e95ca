/*
 * Drives saving and copying a page's picture from mouse press to finished file, using real windows
 * and a temporary folder. The fixture opens and fills the input window, then replaces the file
 * dialog, message box and question box with hooks that answer from queues and record what was
 * asked. Each page is loaded by a call that returns once the page is closed, so the presses are
 * queued on a timer beforehand. The tests then compare the files on disk with what the page showed
 * and read the recorded requests, messages and questions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <sys/stat.h>

#include "Fixtures.h"
#include "gui/Services.h"
#include "gui/qt/Capture.h"
#include "gui/qt/CommonDlg.h"
#include "gui/qt/LiveWindow.h"
#include "gui/qt/PicBox.h"
#include "input/InputWindowDef.h"
#include "os/FileIO.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "picture/BitmapEncoder.h"
#include "picture/Picture.h"
#include "snapshot/SaveName.h"
#include "snapshot/SaveSnapshot.h"
#include "tests/support/IfCutShort.h"

using gui::LiveWindow;

using snapshot::SaveFormat;

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so callers check for
// content or size.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes that cannot be decoded give an empty image, which then fails the caller's size check
// instead of stopping the test here.
QImage decodeFile(const QString& path) {
    const QByteArray b = fileBytes(path);
    return gui::copyOf(picture::decodePicture(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size())).valueOr({}));
}

// Holds the state shared by the hooks and the tests: tests queue answers before a press and read
// the records after the page has closed.
class SaveSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Modeless, so the call returns and the input window stays open behind the pages that the
        // tests load.
        ASSERT_TRUE(gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless));
        for (auto [field, text] : {std::pair{"编辑框1", "Mug"}, {"编辑框2", "59"}, {"编辑框3", "356"}, {"编辑框4", "298"},
                                   {"编辑框5", "185"}, {"编辑框6", "120"}})
            gui::writeText("InputWindow", field, text);
        // Records the request before answering, so cancelled dialogs count too. Answers are used
        // from the front, one per dialog; an empty string or an empty queue acts as Cancel.
        gui::setDialogHook([this](const gui::DialogRequest& r) -> std::optional<std::string> {
            requests.push_back(r);
            if (answers.empty()) return std::nullopt;
            const QString a = answers.front();
            answers.erase(answers.begin());
            if (a.isEmpty()) return std::nullopt;  // Cancel
            return a.toStdString();
        });
        gui::setMessageHook([this](const std::string& m) { messages.push_back(QString::fromStdString(m)); });
        // Answers with the current value of replace, so a test can change its mind between two
        // saves.
        gui::setQuestionHook([this](const std::string& q) {
            questions.push_back(QString::fromStdString(q));
            return replace;
        });
    }
    void TearDown() override {
        // The hooks capture this fixture, so they must be gone before it is destroyed.
        gui::setDialogHook(nullptr);
        gui::setMessageHook(nullptr);
        gui::setQuestionHook(nullptr);
        if (auto* w = gui::liveWindow("InputWindow")) w->close();
        // Deferred deletions normally wait for an event loop. Sending them here destroys closed
        // windows before the next test looks windows up by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pages::productPicture().release();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Includes hidden entries and folders, so a leftover temporary file would show up in the
    // counts.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden); }

    // Opens the page, presses at `at` on `control` for every answer queued, then closes the page.
    void pressOn(const pages::PageDef& page, const char* control, QPoint at, int presses = 1,
                 std::function<void(LiveWindow*)> more = {}) {
        // Queued before loadPage, which does not return until the page closes. That is also why
        // holding page by reference is fine here.
        QTimer::singleShot(0, [&, control, at, presses, more] {
            testing_support::IfCutShort guard;
            LiveWindow* w = gui::liveWindow(page.window.name);
            ASSERT_NE(w, nullptr);
            // The number of presses comes from the argument, not from the length of the answer
            // queue; a press too many meets an empty queue and is cancelled.
            for (int i = 0; i < presses; ++i) QTest::mouseClick(w->controlAs<QWidget>(control), Qt::LeftButton, {}, at);
            // Runs after the presses and before the close, while the controls can still be
            // grabbed.
            if (more) more(w);
            w->close();
            guard.done();
        });
        ASSERT_TRUE(pages::loadPage(page));
    }

    QTemporaryDir dir;
    std::vector<gui::DialogRequest> requests;
    std::vector<QString> answers, messages, questions;
    // By default a test refuses to replace an existing file.
    bool replace = false;
};

}  // namespace

TEST_F(SaveSnapshotTest, WritesTheConfirmedFileInTheFormatItsNameSays) {
    struct Case {
        const pages::PageDef* page;
        const char* canvas;
        // What the user types in the dialog, and the name expected on disk; they differ only where
        // an extension is appended.
        QString typed, written;
        SaveFormat format;
        QSize size;
    };
    const Case cases[] = {
        {&pages::veloraPage(), "画板_velora", "a.jpg", "a.jpg", SaveFormat::Jpeg, {982, 507}},
        {&pages::veloraPage(), "画板_velora", "b.bmp", "b.bmp", SaveFormat::Bmp, {982, 507}},
        {&pages::veloraPage(), "画板_velora", "c.png", "c.png", SaveFormat::Png, {982, 507}},
        {&pages::sundokPage(), "画板_sundok", "d.jpeg", "d.jpeg", SaveFormat::Jpeg, {823, 366}},
        {&pages::sundokPage(), "画板_sundok", "e.BMP", "e.BMP", SaveFormat::Bmp, {823, 366}},
        {&pages::sundokPage(), "画板_sundok", "f", "f.jpg", SaveFormat::Jpeg, {823, 366}},
        {&pages::sundokPage(), "画板_sundok", "g.gif", "g.gif.jpg", SaveFormat::Jpeg, {823, 366}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        answers = {path(c.typed)};
        picture::Image shown;
        // Grabs the canvas after the save, in the same opening of the page, to have the pixels
        // that the file should hold.
        pressOn(*c.page, c.canvas, {300, 20}, 1, [&](LiveWindow* w) { shown = gui::toImage(gui::grabControl(w->controlAs<QWidget>(c.canvas))); });
        EXPECT_TRUE(messages.empty());
        const QByteArray bytes = fileBytes(path(c.written));
        ASSERT_FALSE(bytes.isEmpty());
        // Bitmap and PNG lose nothing, so they are compared exactly. JPEG changes pixels, so only
        // its two opening bytes and its size are checked.
        if (c.format == SaveFormat::Bmp) {
            const auto expected = picture::encodeBitmapFile(shown).value();
            EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected) << "the bitmap, byte for byte";
        } else if (c.format == SaveFormat::Png) {
            EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
            const picture::Image read = picture::decodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::size_t(bytes.size())).valueOr({});
            // The sizes must agree first, since the comparison below takes its length from one
            // image and reads both, four bytes a pixel.
            ASSERT_EQ(read.size(), shown.size());
            EXPECT_EQ(std::memcmp(read.data(), shown.data(), std::size_t(read.width() * read.height()) * 4), 0) << "the pixels shown";
        } else {
            EXPECT_EQ(std::uint8_t(bytes[0]), 0xFF);
            EXPECT_EQ(std::uint8_t(bytes[1]), 0xD8);
        }
        EXPECT_EQ(decodeFile(path(c.written)).size(), c.size);
    }
    // Seven cases, seven files: "f" and "g.gif" each leave just the name with .jpg appended.
    EXPECT_EQ(files().size(), 7) << files().join(",").toStdString() << ": no temporary files, no doubled extensions";
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].kind, gui::DialogKind::Save);
    EXPECT_EQ(requests[0].nameFilters, (QStringList{QString::fromUtf8("JPG图片(*.jpg)"), QString::fromUtf8("PNG图片(*.png)"),
                                                    QString::fromUtf8("BMP图片(*.bmp)")}));
    EXPECT_EQ(requests[0].defaultSuffix, "jpg");
}

// 保存高清图（2 倍）… writes the page drawn at twice its size: the pixels a
// capture at 2 shows, whatever the screen's own scaling.
TEST_F(SaveSnapshotTest, TheSharpSaveWritesThePageDrawnAtTwiceItsSize) {
    // Red in the left 20 columns and blue in the right 20, which gives the picture one hard
    // vertical edge.
    pages::productPicture().replace(fixtures::bmp(40, 30, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; }));
    // Picks the entry by its text, so the order of the menu does not matter. If the text is
    // absent, the index returned is one past the last item.
    gui::setMenuHook([](const std::vector<std::string>& items) {
        return int(std::find(items.begin(), items.end(), "保存高清图（2 倍）…") - items.begin());
    });
    for (const pages::PageDef* page : {&pages::veloraPage(), &pages::sundokPage()}) {
        SCOPED_TRACE(page->window.name);
        const QString name = QString::fromStdString(page->window.name) + ".png";
        answers = {path(name)};
        picture::Image sharp;
        QTimer::singleShot(0, [&] {
            testing_support::IfCutShort guard;
            LiveWindow* w = gui::liveWindow(page->window.name);
            ASSERT_NE(w, nullptr);
            // Taken while the page is open and before the save, as the reference for the pixels in
            // the file.
            sharp = gui::captureControl(page->window.name, page->canvas, 2).value();
            auto* canvas = w->controlAs<QWidget>(page->canvas);
            // The event carries the point twice, in the canvas's own coordinates and in screen
            // coordinates, and the two must match.
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), canvas->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(canvas, &click);
            w->close();
            guard.done();
        });
        ASSERT_TRUE(pages::loadPage(*page));
        EXPECT_TRUE(messages.empty());
        const QByteArray bytes = fileBytes(path(name));
        const picture::Image read =
            picture::decodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::size_t(bytes.size())).valueOr({});
        const gui::ControlDef* canvas = gui::findControl(page->window, page->canvas);
        // Follows the canvas's defined size, so 982 by 507 must come out as 1964 by 1014.
        ASSERT_EQ(read.size(), (picture::Size{2 * canvas->width, 2 * canvas->height}));
        ASSERT_EQ(sharp.size(), read.size());
        EXPECT_EQ(std::memcmp(read.data(), sharp.data(), std::size_t(read.width() * read.height()) * 4), 0);
    }
    // TearDown does not clear the menu hook, so this test does it itself.
    gui::setMenuHook(nullptr);
}

TEST_F(SaveSnapshotTest, TheCaptureHoldsTheFiguresWindowLevelOnesIncluded) {
    // Saved as a bitmap because JPEG compression would shift the colours that are tested below.
    answers = {path("s.bmp")};
    pressOn(pages::sundokPage(), "画板_sundok", {300, 20});
    const QImage shot = decodeFile(path("s.bmp"));
    ASSERT_EQ(shot.size(), QSize(823, 366));
    // True if at least one pixel in the rectangle is orange: red above 220, green from 91 to 169,
    // blue below 80. QRect's right and bottom are the last pixels inside, hence the <= in the
    // loops.
    auto orangeIn = [&](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qRed(shot.pixel(x, y)) > 220 && qGreen(shot.pixel(x, y)) > 90 && qGreen(shot.pixel(x, y)) < 170 &&
                    qBlue(shot.pixel(x, y)) < 80)
                    return true;
        return false;
    };
    auto darkIn = [&](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 80) return true;
        return false;
    };
    // The rectangles are in canvas pixels. This one covers x 756 to 803 and y 107 to 119.
    EXPECT_TRUE(orangeIn({756, 107, 48, 13})) << "transactions, a label of the window";
    EXPECT_TRUE(darkIn({614, 181, 36, 13})) << "stock, a label of the window";
    EXPECT_TRUE(orangeIn({616, 106, 48, 13})) << "monthly sales";
    EXPECT_TRUE(orangeIn({552, 40, 216, 40})) << "price";
}

TEST_F(SaveSnapshotTest, OnlyAPressOnTheBareCanvasSaves) {
    // Gives the picture boxes something to show, so presses on them are tested with a picture
    // loaded.
    pages::productPicture().replace(fixtures::bmp(4, 4, [](int, int) { return 0xFF00FF00u; }));
    struct Press {
        const pages::PageDef* page;
        const char* control;
        QPoint at;
        bool saves;
    };
    // The points lie inside each named control, in its own coordinates. Only the two canvases
    // should open the dialog; labels and pictures on top of them should not.
    const Press presses[] = {
        {&pages::veloraPage(), "画板_velora", {700, 450}, true},
        {&pages::veloraPage(), "标题", {5, 20}, false},
        {&pages::veloraPage(), "价格", {200, 20}, false},
        {&pages::veloraPage(), "图片", {100, 100}, false},
        {&pages::veloraPage(), "品牌", {30, 8}, false},
        {&pages::sundokPage(), "画板_sundok", {700, 340}, true},
        {&pages::sundokPage(), "库存", {10, 6}, false},
        {&pages::sundokPage(), "交易", {10, 6}, false},
        {&pages::sundokPage(), "图片", {100, 100}, false},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.control);
        // Cleared for each press so that the count below belongs to this press alone.
        requests.clear();
        answers = {QString()};  // Cancel, should a dialog be asked for
        pressOn(*p.page, p.control, p.at);
        EXPECT_EQ(requests.size(), p.saves ? 1u : 0u);
    }
    EXPECT_TRUE(files().isEmpty()) << "Cancel writes nothing";
    EXPECT_TRUE(messages.empty());
}

TEST_F(SaveSnapshotTest, ADoubleClickSavesOnce) {
    // Two answers are queued, so a second dialog would be answered like the first and show up in
    // the count.
    answers = {QString(), QString()};
    QTimer::singleShot(0, [] {
        testing_support::IfCutShort guard;
        LiveWindow* w = gui::liveWindow("PageWindowVelora");
        ASSERT_NE(w, nullptr);
        // A double click arrives as a press, a release, then a double-click press.
        QWidget* canvas = w->controlAs<QWidget>("画板_velora");
        // Sent by hand because pressOn makes single clicks only.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, {700, 450});
        QTest::mouseDClick(canvas, Qt::LeftButton, {}, {700, 450});
        w->close();
    });
    ASSERT_TRUE(pages::loadPage(pages::veloraPage()));
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(SaveSnapshotTest, TheDialogKeepsTheLastPathWhileThePageLives) {
    // Two saves within one opening of the page: the second dialog should start from the path
    // confirmed in the first.
    answers = {path("one.jpg"), path("two.jpg")};
    pressOn(pages::veloraPage(), "画板_velora", {700, 450}, 2);
    answers = {QString()};
    pressOn(pages::veloraPage(), "画板_velora", {700, 450});
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].startPath, "");
    EXPECT_EQ(requests[1].startPath, path("one.jpg").toStdString());
    // If the path outlived its window, this request would start at two.jpg.
    EXPECT_EQ(requests[2].startPath, "") << "a new page window starts with an empty dialog";
}

TEST_F(SaveSnapshotTest, AnAppendedNameIsAskedAboutBeforeItIsReplaced) {
    // The user types x.gif, but the file written is x.gif.jpg. The file dialog has only seen the
    // typed name, so the question about the existing file has to come from the save itself.
    QFile old(path("x.gif.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    replace = false;
    answers = {path("x.gif")};
    pressOn(pages::sundokPage(), "画板_sundok", {700, 340});
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], path("x.gif.jpg") + QString::fromUtf8(" 已存在。\n要替换它吗？"));
    // Refusing leaves the old content as it was.
    EXPECT_EQ(fileBytes(path("x.gif.jpg")), "old");

    replace = true;
    answers = {path("x.gif")};
    pressOn(pages::sundokPage(), "画板_sundok", {700, 340});
    // The list is not cleared between the two saves, so this is one question for each.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(decodeFile(path("x.gif.jpg")).size(), QSize(823, 366));
    EXPECT_FALSE(QFile::exists(path("x.gif")));
}

TEST_F(SaveSnapshotTest, AFailedSaveSaysSoAndLeavesNothingBehind) {
    // A folder where the file should go cannot be replaced, even by root.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.jpg"));
    // A file inside the folder shows afterwards that its content was not touched.
    QFile inside(path("taken.jpg/keep"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("keep");
    inside.close();
    // One path is blocked by a folder of the same name, the other lies in a folder that does not
    // exist. Both presses happen on one page, so the first failure must not prevent the second
    // attempt.
    answers = {path("taken.jpg"), path("missing/folder/a.bmp")};
    pressOn(pages::veloraPage(), "画板_velora", {700, 450}, 2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].contains(path("taken.jpg"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("无法保存"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("同名的文件夹"))) << "the reason is given: " << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(QString::fromUtf8("文件夹不存在"))) << messages[1].toStdString();
    EXPECT_TRUE(messages[1].contains(path("missing/folder/a.bmp")));
    EXPECT_EQ(fileBytes(path("taken.jpg/keep")), "keep");
    // The listing includes folders, so the blocking folder is the one entry expected.
    EXPECT_EQ(files(), QStringList{"taken.jpg"}) << "no temporary file left";
}

// A copy that cannot be made (here of a page window already closed) says why
// in the words a save would use: the capture's own reason reaches the message.
TEST_F(SaveSnapshotTest, AFailedCopySaysTheReasonASaveWouldGive) {
    const snapshot::SaveTarget target = snapshot::saveTargetFor(path("a.png").toStdString());
    // No page is open in this test, so the capture fails before anything is written. The reason
    // comes back in the result.
    const base::Done saved = snapshot::writeSnapshot("PageWindowVelora", "画板_velora", target, os::Existing::Replace,
                                                     os::Durability::Synced, 2);
    ASSERT_FALSE(saved);
    snapshot::copySnapshot("PageWindowVelora", "画板_velora", 2);
    // Exactly one message: writeSnapshot only returns its failure, while copySnapshot shows it to
    // the user.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("无法复制图片"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(saved.why()))) << messages[0].toStdString();
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(SaveSnapshotTest, PathsTravelAsTheSystemsOwnBytes) {
    // A folder and a picture whose names are not UTF-8, as an old archive leaves them.
    const std::string folder = dir.path().toStdString() + "/\xb2\xfa\xc6\xb7";  // GBK bytes
    // Made with the system call on raw bytes, since going through QString would not keep bytes
    // that are not valid UTF-8.
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_TRUE(os::writeFileAtomic(folder + "/\xcd\xbc.bmp", fixtures::bmp(4, 4, [](int, int) { return 0xFF00FF00u; })));
    std::string chosen = folder + "/\xcd\xbc.bmp";
    // Replaces the fixture's hook, whose QString answers could not carry these names. It holds
    // chosen by reference, so assigning a new path below changes the next answer.
    gui::setDialogHook([&](const gui::DialogRequest&) { return std::optional<std::string>(chosen); });
    gui::liveWindow("InputWindow")->deliver("按钮1", gui::EventKind::Clicked);
    // A 4 by 4 bitmap has rows of 12 bytes without padding: 54 + 4 * 12 = 102.
    EXPECT_EQ(pages::productPicture().bytes().size(), 102u) << "the picture was read under its own name";

    chosen = folder + "/\xbd\xd8\xcd\xbc.bmp";
    pressOn(pages::sundokPage(), "画板_sundok", {700, 340});
    EXPECT_TRUE(messages.empty());
    // Read back under the exact bytes that were chosen, so a save under a converted name would not
    // be found here.
    const base::Bytes saved = os::readWholeFile(chosen).value();
    // Each row is 823 * 3 = 2469 bytes padded to 2472, so the file has 54 + 2472 * 366 = 904806
    // bytes.
    ASSERT_EQ(saved.size(), 54u + picture::bitmapStride(823) * 366);
    EXPECT_EQ(saved[0], 'B');
}
