#pragma once
// A page window opened as the input window's 生成 opens it (modal), handed to a
// check while it is up, then closed with Esc.
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "gui/qt/LiveWindow.h"
#include "pages/PageDef.h"
#include "tests/support/IfCutShort.h"

namespace testing_support {

inline void withPage(const pages::PageDef& page, const std::function<void(gui::LiveWindow*)>& check) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        IfCutShort guard;
        gui::LiveWindow* w = gui::liveWindow(page.window.name);
        ASSERT_NE(w, nullptr);
        ran = true;
        check(w);
        QTest::keyClick(w, Qt::Key_Escape);
        guard.done();
    });
    ASSERT_TRUE(pages::loadPage(page));
    EXPECT_TRUE(ran);
    EXPECT_EQ(gui::liveWindow(page.window.name), nullptr) << "closed and destroyed";
}

}  // namespace testing_support
