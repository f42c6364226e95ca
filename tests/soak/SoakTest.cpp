// Opens and closes each page 200 times with a picture loaded, and saves 200
// snapshots: memory stays flat and no temporary file is left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <malloc.h>

#include "Fixtures.h"
#include "gui/Services.h"
#include "gui/qt/CommonDlg.h"
#include "gui/qt/LiveWindow.h"
#include "input/InputWindowDef.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "tests/support/IfCutShort.h"

namespace {

// The heap the program holds: what it allocated and has not freed. Unlike the
// resident size, it does not move with how the allocator keeps freed blocks.
long heapHeldKb() {
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

void openAndClose(const pages::PageDef& page, std::function<void(gui::LiveWindow*)> whileOpen = {}) {
    QTimer::singleShot(0, [&page, whileOpen] {
        testing_support::IfCutShort guard;
        gui::LiveWindow* w = gui::liveWindow(page.window.name);
        ASSERT_NE(w, nullptr);
        w->grab();  // painted at least once, picture box included
        if (whileOpen) whileOpen(w);
        w->close();
        guard.done();
    });
    ASSERT_TRUE(pages::loadPage(page));
}

}  // namespace

TEST(Soak, PagesAndSavesLeaveMemoryFlatAndNoTemporaryFiles) {
    ASSERT_TRUE(gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless));
    for (auto [field, text] : {std::pair{"编辑框1", "陶瓷马克杯"}, {"编辑框2", "59.00"}, {"编辑框3", "3562"},
                               {"编辑框4", "2987"}, {"编辑框5", "1856"}, {"编辑框6", "1200"}})
        gui::writeText("InputWindow", field, text);
    pages::productPicture().replace(
        fixtures::jpeg(1200, 900, [](int x, int y) { return 0xFF000000u | std::uint32_t(x % 256) << 16 | std::uint32_t(y % 256); }));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int saved = 0;
    gui::setDialogHook([&](const gui::DialogRequest&) -> std::optional<std::string> {
        return dir.filePath(QStringLiteral("shot-%1.%2").arg(saved).arg(saved % 2 ? "bmp" : "jpg")).toStdString();
    });
    auto saveMany = [&](int count) {
        openAndClose(pages::sundokPage(), [&](gui::LiveWindow* w) {
            for (int i = 0; i < count; ++i, ++saved)
                QTest::mouseClick(w->controlAs<QWidget>("画板_sundok"), Qt::LeftButton, {}, {700, 340});
        });
    };

    // Let the caches of fonts and pictures settle first.
    for (int i = 0; i < 5; ++i) {
        openAndClose(pages::sundokPage());
        openAndClose(pages::veloraPage());
    }
    saveMany(4);
    const long before = heapHeldKb();

    for (int i = 0; i < 200; ++i) {
        openAndClose(pages::sundokPage());
        openAndClose(pages::veloraPage());
    }
    saveMany(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long after = heapHeldKb();
    gui::setDialogHook(nullptr);

    std::printf("heap held: %ld KB before, %ld KB after, %+ld KB\n", before, after, after - before);
    EXPECT_LT(after - before, 2048);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), saved);
    for (const QString& f : files) EXPECT_TRUE(f.startsWith("shot-")) << f.toStdString();

    gui::liveWindow("InputWindow")->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pages::productPicture().release();
}
