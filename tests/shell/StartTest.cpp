/*
 * Runs the shell's start call to its end and checks the return code, the exit routine and the
 * message shown on failure. Because a successful start blocks while the input window is open, the
 * closing action is queued on a zero timer first and runs inside that event loop. The product
 * picture serves as the witness: it is filled beforehand, and the exit routine empties it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include "gui/Services.h"
#include "gui/qt/LiveWindow.h"
#include "input/InputWindowDef.h"
#include "pages/ProductPicture.h"
#include "shell/Start.h"
#include "tests/support/IfCutShort.h"

namespace {

// Once the input window is up, closes it the way a user would.
void closeInputWindowWith(std::function<void(gui::LiveWindow*)> close) {
    QTimer::singleShot(0, [close] {
        // A start that is never closed would never return.
        testing_support::IfCutShort guard(QApplication::closeAllWindows);
        // Looked up when the timer fires, since the window does not exist yet when the timer is
        // set. A failed ASSERT returns from this lambda only, so done() is then not reached.
        gui::LiveWindow* w = gui::liveWindow("InputWindow");
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        close(w);
        guard.done();
    });
}

}  // namespace

TEST(Start, EscEndsTheProgramWithCodeZeroAndFreesThePicture) {
    // Starting from the root makes the later check on the current folder prove that start()
    // changed it.
    QDir::setCurrent(QDir::rootPath());
    pages::productPicture().replace(std::vector<std::uint8_t>(1000, 7));
    closeInputWindowWith([](gui::LiveWindow*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(shell::start(), 0);
    EXPECT_TRUE(pages::productPicture().empty()) << "the exit routine ran";
    EXPECT_EQ(QDir::currentPath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(gui::liveWindow("InputWindow"), nullptr);
}

TEST(Start, TheCloseBoxEndsItTooAndTheExitRoutineRunsOncePerRun) {
    int runs = 0;
    closeInputWindowWith([&](gui::LiveWindow* w) {
        // The exit routine is the shell's; wrap it to count its runs.
        gui::setExitRoutine([&] {
            ++runs;
            pages::productPicture().release();
        });
        w->close();
    });
    EXPECT_EQ(shell::start(), 0);
    EXPECT_EQ(runs, 1);
}

TEST(Start, AStartWindowThatCannotBeCreatedGivesAMessageAndMinusOne) {
    std::vector<QString> messages;
    gui::setMessageHook([&](const std::string& text) { messages.push_back(QString::fromStdString(text)); });
    gui::WindowDef broken = input::inputWindowDef();
    // No control is called "missing", so the window cannot be built and startWith returns without
    // waiting for a close.
    broken.controls.back().parent = "missing";
    pages::productPicture().replace(std::vector<std::uint8_t>(10, 1));

    EXPECT_EQ(shell::startWith(broken), -1);
    // Unhooked before the ASSERT below can return, because the hook refers to the local messages.
    gui::setMessageHook(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("无法创建输入窗口。"))) << messages[0].toStdString();
    EXPECT_FALSE(pages::productPicture().empty()) << "the exit routine does not run";
    pages::productPicture().release();
}
