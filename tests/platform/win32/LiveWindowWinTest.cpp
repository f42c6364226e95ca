// The Win32 layer: a window loaded from its table, checked against the table
// with the system's own answers (rectangles, texts, limits, focus, clicks).
#include <gtest/gtest.h>

#include <windows.h>

#include "input/InputWindowDef.h"
#include "platform/Services.h"
#include "platform/win32/LiveWindow.h"
#include "platform/win32/Text.h"

namespace {

using platform::win32::liveWindow;

// Empties the queue without waiting for more. As in a real message loop, handleTableKeys sees each
// message first, and one it takes is neither translated nor dispatched.
void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (platform::win32::handleTableKeys(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Each test gets a newly loaded window and unloads it afterwards, so a text or tick changed by one
// test does not reach the next.
class InputWindowWin : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A failed ASSERT here keeps the test body from running, so the tests may use window
        // without checking it.
        ASSERT_TRUE(platform::loadWindow(def, platform::Modality::Modeless, &why)) << why;
        window = liveWindow(def.name);
        ASSERT_NE(window, nullptr);
        pump();
    }
    // Runs after the closing test as well, when the window is already gone; the pump clears
    // messages left behind so that the next test starts with an empty queue.
    void TearDown() override {
        platform::unloadWindow(def.name);
        pump();
    }
    // The name must be one the window has a control for, because the result is dereferenced
    // directly.
    HWND hwndOf(const std::string& name) { return window->control(name)->hwnd; }
    // A control's rectangle in the coordinates of its parent in the table.
    RECT placeOf(const std::string& name) {
        RECT r;
        GetWindowRect(hwndOf(name), &r);
        // The two points are the corners of the rectangle, turned from screen to client
        // coordinates in one call.
        MapWindowPoints(nullptr, window->hwnd(), reinterpret_cast<POINT*>(&r), 2);
        const platform::ControlDef* c = platform::findControl(def, name);
        // The table counts a grouped control from its group's corner while Windows measured it
        // from the client area: a control at 110 in a group at 100 must come out as 10.
        if (const platform::ControlDef* group = c->parent.empty() ? nullptr : platform::findControl(def, c->parent))
            OffsetRect(&r, -group->x, -group->y);
        return r;
    }

    const platform::WindowDef& def = input::inputWindowDef();
    platform::win32::LiveWindow* window = nullptr;
};

TEST_F(InputWindowWin, TheClientAreaIsTheOuterSizeLessTheSystemsFrame) {
    RECT frame{0, 0, 0, 0};
    // Grown from an empty rectangle, the result is the frame alone: left and top come out
    // negative, and the differences are what the frame takes from the outer size.
    AdjustWindowRectEx(&frame, GetWindowLongW(window->hwnd(), GWL_STYLE), FALSE, 0);
    RECT client, outer;
    GetClientRect(window->hwnd(), &client);
    GetWindowRect(window->hwnd(), &outer);
    EXPECT_EQ(outer.right - outer.left, def.outerWidth);
    EXPECT_EQ(outer.bottom - outer.top, def.outerHeight);
    EXPECT_EQ(client.right, def.outerWidth - (frame.right - frame.left));
    EXPECT_EQ(client.bottom, def.outerHeight - (frame.bottom - frame.top));
    std::printf("client area %ld x %ld (frame %ld, caption and frame %ld)\n", client.right, client.bottom,
                -frame.left, -frame.top);
    // Centred on the screen by integer division.
    const platform::Point at = platform::centredOn(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                                   def.outerWidth, def.outerHeight);
    EXPECT_EQ(outer.left, at.x);
    EXPECT_EQ(outer.top, at.y);
}

TEST_F(InputWindowWin, EveryControlStandsWhereItsRowSaysWithItsText) {
    for (const platform::ControlDef& c : def.controls) {
        if (c.kind == platform::ControlKind::CommonDlg) continue;
        const RECT r = placeOf(c.name);
        EXPECT_EQ(r.left, c.x) << c.name;
        EXPECT_EQ(r.top, c.y) << c.name;
        EXPECT_EQ(r.right - r.left, c.width) << c.name;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.name;
        EXPECT_EQ(platform::readText(def.name, c.name), c.text) << c.name;
        wchar_t cls[32];
        GetClassNameW(hwndOf(c.name), cls, 32);
        // Anything that is neither an edit box nor a label is expected to be of the system's
        // Button class.
        EXPECT_STREQ(cls, c.kind == platform::ControlKind::EditBox ? L"Edit"
                          : c.kind == platform::ControlKind::Label ? L"Static"
                                                                   : L"Button")
            << c.name;
    }
    // The starting state the click test depends on: the first box ticked, the second clear.
    EXPECT_TRUE(platform::readChecked(def.name, "选择框1"));
    EXPECT_FALSE(platform::readChecked(def.name, "选择框2"));
}

TEST_F(InputWindowWin, FieldsTakeTheirLimitsTypedOrWritten) {
    for (const platform::ControlDef& c : def.controls) {
        if (c.kind != platform::ControlKind::EditBox) continue;
        // A maxLength of 0 or less in the table means no limit of its own; the control is then
        // expected to report 32767.
        EXPECT_EQ(SendMessageW(hwndOf(c.name), EM_GETLIMITTEXT, 0, 0), c.maxLength > 0 ? c.maxLength : 32767) << c.name;
    }
    // The limit of an edit control holds back typing but not a text set by the program, so a
    // written text needs this check of its own: seven digits come back as five.
    platform::writeText(def.name, "编辑框4", "1234567");
    EXPECT_EQ(platform::readText(def.name, "编辑框4"), "12345");
    // The limit counts characters, not bytes: five of the seven Chinese characters stay.
    platform::writeText(def.name, "编辑框6", "陶瓷马克杯礼盒");
    EXPECT_EQ(platform::readText(def.name, "编辑框6"), "陶瓷马克杯");
    platform::writeText(def.name, "编辑框1", "陶瓷马克杯 礼盒装");
    EXPECT_EQ(platform::readText(def.name, "编辑框1"), "陶瓷马克杯 礼盒装");
}

TEST_F(InputWindowWin, TabWalksTheTablesOrderBothWaysAndWraps) {
    SetFocus(hwndOf(def.tabOrder.front()));
    auto focusedName = [&] {
        const auto* c = window->controlOf(GetFocus());
        // With the focus outside the table's controls the comparison fails with a readable name
        // rather than dereferencing null.
        return c ? c->def->name : std::string("(none)");
    };
    // Runs one step past the last entry: with three entries the expected places are 1, 2 and then
    // 0, which is the wrap.
    for (std::size_t i = 1; i <= def.tabOrder.size(); ++i) {
        window->moveFocus(false);
        EXPECT_EQ(focusedName(), def.tabOrder[i % def.tabOrder.size()]);
    }
    // The loop has left the focus on the first entry, so one step back must wrap to the last.
    window->moveFocus(true);
    EXPECT_EQ(focusedName(), def.tabOrder.back());
}

TEST_F(InputWindowWin, AClickOnAMarketplaceClearsTheOtherAndEscCloses) {
    SendMessageW(hwndOf("选择框2"), BM_CLICK, 0, 0);
    pump();
    EXPECT_TRUE(platform::readChecked(def.name, "选择框2"));
    EXPECT_FALSE(platform::readChecked(def.name, "选择框1"));
    // Setting a box raises no click.
    platform::writeChecked(def.name, "选择框1", true);
    // The second box still being ticked is the proof: a click on the first would have cleared it.
    EXPECT_TRUE(platform::readChecked(def.name, "选择框2"));

    // Built by hand and passed straight in, so the test needs neither the keyboard nor the focus.
    // The pump lets posted messages run before the window is looked up.
    MSG esc{hwndOf("编辑框3"), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(platform::win32::handleTableKeys(esc));
    pump();
    EXPECT_EQ(liveWindow(def.name), nullptr);
}

}  // namespace
