/*
 * Builds windows from one small definition and checks their stacking, events, modality and
 * lifetime. A modal loadWindow blocks until its window closes, so whileModal has to be called
 * first: it queues a check that runs inside the modal loop and then ends it with Esc. The reading
 * and writing functions find the live window by its name, which is why a handler or a check can
 * use them without a pointer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/Events.h"
#include "gui/Services.h"
#include "gui/qt/LiveWindow.h"
#include "tests/support/IfCutShort.h"

using namespace gui;

namespace {

// Three overlapping siblings inside a group, a check box and a button.
WindowDef testWindow(std::vector<EventBinding> events = {}) {
    WindowDef w;
    w.name = "TestWindow";
    w.caption = "Test";
    // The outer size counts the frame: 306 x 225 leaves the 300 x 200 client area that the modal
    // test expects.
    w.outerWidth = 306;
    w.outerHeight = 225;
    // The group "g" comes last although three earlier controls name it as their parent, so a
    // parent may be listed after its children. Those three all overlap for x from 30 to 59 and y
    // from 20 to 29 inside the group.
    w.controls = {
        {.name = "top", .kind = ControlKind::Label, .parent = "g", .x = 10, .y = 10, .width = 50, .height = 20, .text = "top"},
        {.name = "middle", .kind = ControlKind::Label, .parent = "g", .x = 20, .y = 15, .width = 50, .height = 20, .text = "mid"},
        {.name = "bottom", .kind = ControlKind::EditBox, .parent = "g", .x = 30, .y = 20, .width = 50, .height = 20},
        {.name = "box", .kind = ControlKind::CheckBox, .x = 10, .y = 150, .width = 80, .height = 20, .text = "box"},
        {.name = "button", .kind = ControlKind::Button, .x = 100, .y = 150, .width = 80, .height = 24, .text = "go"},
        {.name = "g", .kind = ControlKind::GroupBox, .x = 6, .y = 3, .width = 200, .height = 120},
    };
    w.tabOrder = {"bottom", "box", "button"};
    w.firstFocus = "bottom";
    w.events = std::move(events);
    return w;
}

// Runs `check` once the modal window is up, then closes it with Esc.
void whileModal(const std::string& name, std::function<void(LiveWindow*)> check) {
    // Captures by value, since whileModal has returned and its parameters are gone by the time the
    // timer fires.
    QTimer::singleShot(0, [=] {
        testing_support::IfCutShort guard;
        LiveWindow* w = liveWindow(name);
        ASSERT_NE(w, nullptr);
        check(w);
        // Without this the modal loop would go on and loadWindow would not return.
        QTest::keyClick(w, Qt::Key_Escape);
        // Reached only when the ASSERT above passed and the check came back.
        guard.done();
    });
}

}  // namespace

TEST(LiveWindow, AControlTheTableLacksIsAMistakeSaidLoudly) {
    // A modeless load returns with the window live, so the calls below need no timer, but the
    // window has to be unloaded by hand.
    ASSERT_TRUE(loadWindow(testWindow(), Modality::Modeless));
    std::vector<std::string> heard;
    setUnknownControlHook([&](const std::string& window, const std::string& control) { heard.push_back(window + "/" + control); });
    writeText("TestWindow", "bottm", "x");  // misspelt
    EXPECT_FALSE(readChecked("TestWindow", "bx"));
    writeText("TestWindow", "bottom", "typed");  // a name the table has
    EXPECT_EQ(readText("TestWindow", "bottom"), "typed");
    writeText("NoSuchWindow", "bottom", "x");  // no window of that name is live: nothing to ask
    // Leaves a hook that fails whichever test next uses a wrong control name. It captures nothing,
    // so it can outlive this test, unlike the one above, which refers to heard.
    setUnknownControlHook([](const std::string& window, const std::string& control) {
        ADD_FAILURE() << "window " << window << " has no control named " << control;
    });
    unloadWindow("TestWindow");
    // The right name and the window that is not live add no entry, and the two wrong names appear
    // in call order.
    EXPECT_EQ(heard, (std::vector<std::string>{"TestWindow/bottm", "TestWindow/bx"}));
}

TEST(LiveWindow, FirstListedSiblingLiesOnTop) {
    auto built = LiveWindow::build(testWindow());
    ASSERT_TRUE(built) << built.why();
    const auto& w = *built;
    auto* group = w->controlAs<QGroupBox>("g");
    ASSERT_NE(group, nullptr);
    // Where all three overlap, the one listed first is the one hit.
    EXPECT_EQ(group->childAt(35, 25), w->controlAs<QLabel>("top"));
    // Here x is 65, past the right edge of "top" (10 + 50 = 60), so the choice is between "middle"
    // and "bottom", and the earlier one wins.
    EXPECT_EQ(group->childAt(65, 30), w->controlAs<QLabel>("middle"));
    // Qt keeps child widgets in stacking order with the topmost last, so the list reads as the
    // table reversed. Children that are not widgets are skipped.
    QStringList bottomToTop;
    for (QObject* child : group->children())
        if (child->isWidgetType()) bottomToTop << child->objectName();
    EXPECT_EQ(bottomToTop, (QStringList{"bottom", "middle", "top"}));
}

TEST(LiveWindow, AnUnsoundDefinitionOrABackgroundThatIsNoPictureIsRefused) {
    WindowDef broken = testWindow();
    broken.controls[0].parent = "nowhere";
    const auto unsound = LiveWindow::build(broken);
    EXPECT_FALSE(unsound);
    EXPECT_NE(unsound.why().find("nowhere"), std::string::npos);

    WindowDef later = testWindow();
    static const unsigned char notAPicture[] = "\xff\xd8 cut short";
    // The entry itself is well formed and only its picture cannot be read, so this refusal comes
    // from a different check than the unknown parent above.
    later.controls.push_back({.name = "canvas", .kind = ControlKind::DrawPanel, .width = 5, .height = 5, .picture = notAPicture});
    const auto unreadable = LiveWindow::build(later);
    EXPECT_FALSE(unreadable);
    // In the user's words, naming the control, as on Windows.
    EXPECT_EQ(unreadable.why(), "canvas：无法读取它的背景图片。");
    // loadWindow gives the same refusal as a plain false.
    EXPECT_FALSE(loadWindow(later, Modality::Modeless));
}

TEST(LiveWindow, CreatedRunsBeforeTheWindowIsVisibleAndCanFillIt) {
    // Starts as true so that the test also fails if the handler never runs.
    bool wasVisible = true;
    WindowDef def = testWindow({{.kind = EventKind::Created, .handler = [&](const EventArgs&) {
                                     wasVisible = liveWindow("TestWindow")->isVisible();
                                     writeText("TestWindow", "bottom", "filled");
                                 }}});
    whileModal("TestWindow", [](LiveWindow* w) { EXPECT_EQ(w->controlAs<QLineEdit>("bottom")->text(), "filled"); });
    ASSERT_TRUE(loadWindow(def, Modality::Modal));
    EXPECT_FALSE(wasVisible);
}

TEST(LiveWindow, ModalLoadReturnsAfterTheWindowIsDestroyed) {
    // Keeps another window visible, so that closing the modal one does not close the last window,
    // which Qt can answer by quitting the application.
    QWidget other;
    other.show();
    // A QPointer turns null when its object is destroyed, so it can still be asked after the load,
    // where a plain pointer would dangle.
    QPointer<LiveWindow> seen;
    whileModal("TestWindow", [&](LiveWindow* w) {
        seen = w;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(w->size(), QSize(300, 200));
        EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "not resizable";
    });
    ASSERT_TRUE(loadWindow(testWindow(), Modality::Modal));
    EXPECT_TRUE(seen.isNull()) << "destroyed before the load returned";
    EXPECT_EQ(liveWindow("TestWindow"), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(LiveWindow, EachLoadStartsFromTheDefinition) {
    // The first round leaves text and a ticked box behind, and the second would find them if any
    // state outlived the window.
    for (int round = 0; round < 2; ++round) {
        whileModal("TestWindow", [](LiveWindow* w) {
            EXPECT_EQ(readText("TestWindow", "bottom"), "");
            EXPECT_FALSE(readChecked("TestWindow", "box"));
            writeText("TestWindow", "bottom", "typed");
            writeChecked("TestWindow", "box", true);
            EXPECT_EQ(w->controlAs<QLineEdit>("bottom")->text(), "typed");
        });
        ASSERT_TRUE(loadWindow(testWindow(), Modality::Modal));
    }
}

TEST(LiveWindow, ClicksReachHandlersButWrittenStatesDoNot) {
    std::vector<std::string> calls;
    // Makes a handler that logs its name. The inner lambda copies what, a parameter that is gone
    // once record returns, but refers to calls, which lives as long as the test.
    auto record = [&](const char* what) { return [&calls, what](const EventArgs&) { calls.push_back(what); }; };
    WindowDef def = testWindow({{"box", EventKind::Clicked, record("box")}, {"button", EventKind::Clicked, record("button")}});
    whileModal("TestWindow", [&](LiveWindow* w) {
        writeChecked("TestWindow", "box", true);
        EXPECT_TRUE(readChecked("TestWindow", "box"));
        EXPECT_TRUE(calls.empty()) << "writing a state raises no click";
        // The click lands near the left edge, on the check mark, since a QCheckBox reacts only
        // over its mark and text. The box was written as ticked, so one click clears it.
        QTest::mouseClick(w->controlAs<QCheckBox>("box"), Qt::LeftButton, {}, QPoint(6, 10));
        EXPECT_FALSE(readChecked("TestWindow", "box")) << "toggled before the handler ran";
        QTest::mouseClick(w->controlAs<QPushButton>("button"), Qt::LeftButton);
    });
    ASSERT_TRUE(loadWindow(def, Modality::Modal));
    EXPECT_EQ(calls, (std::vector<std::string>{"box", "button"}));
}

TEST(LiveWindow, LeftPressIsRaisedOncePerPressNotForTheSecondOfADoubleClick) {
    std::vector<EventArgs> presses;
    WindowDef def = testWindow({{"top", EventKind::LeftPressed, [&](const EventArgs& a) { presses.push_back(a); }}});
    whileModal("TestWindow", [&](LiveWindow* w) {
        auto* label = w->controlAs<QLabel>("top");
        QTest::mousePress(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 5));
        QTest::mouseRelease(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 5));
        // Neither the double-click event nor the right button may add an entry, which leaves only
        // the first press with its Shift key and position.
        QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(4, 5));
        QTest::mousePress(label, Qt::RightButton, {}, QPoint(4, 5));
    });
    ASSERT_TRUE(loadWindow(def, Modality::Modal));
    // Has to be an ASSERT, as the lines below index the first entry.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].x, 4);
    EXPECT_EQ(presses[0].y, 5);
    EXPECT_TRUE(presses[0].shift);
    EXPECT_FALSE(presses[0].ctrl);
}
