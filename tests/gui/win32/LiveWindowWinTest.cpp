// The Win32 layer: a window loaded from its table, checked against the table
// with the system's own answers (rectangles, texts, limits, focus, clicks).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "gui/CanvasPicture.h"
#include "gui/Events.h"
#include "gui/Scale.h"
#include "gui/Services.h"
#include "gui/win32/LiveWindow.h"
#include "input/InputWindowDef.h"
#include "os/win32/Text.h"
#include "pages/PageDef.h"
#include "shell/SheetWindowDef.h"
#include "tests/gui/EditLimitCases.h"
#include "tests/gui/win32/Pump.h"
#include "tests/support/SameColours.h"

namespace {

using gui::win32::liveWindow;

// A handler that names a control its window lacks fails the test it runs in.
const bool unknownControlsFail = [] {
    gui::setUnknownControlHook([](const std::string& window, const std::string& control) {
        ADD_FAILURE() << "window " << window << " has no control named " << control;
    });
    return true;
}();

using testing_support::pump;

class InputWindowWin : public ::testing::Test {
protected:
    void SetUp() override {
        const base::Done loaded = gui::loadWindow(def, gui::Modality::Modeless);
        ASSERT_TRUE(loaded) << loaded.why();
        window = liveWindow(def.name);
        ASSERT_NE(window, nullptr);
        pump();
    }
    void TearDown() override {
        gui::unloadWindow(def.name);
        pump();
    }
    HWND hwndOf(const std::string& name) { return window->control(name)->hwnd; }
    // A control's rectangle in the coordinates of its parent in the table.
    RECT placeOf(const std::string& name) {
        RECT r;
        GetWindowRect(hwndOf(name), &r);
        MapWindowPoints(nullptr, window->hwnd(), reinterpret_cast<POINT*>(&r), 2);
        const gui::ControlDef* c = gui::findControl(def, name);
        if (const gui::ControlDef* group = c->parent.empty() ? nullptr : gui::findControl(def, c->parent))
            OffsetRect(&r, -group->x, -group->y);
        return r;
    }

    const gui::WindowDef& def = input::inputWindowDef();
    gui::win32::LiveWindow* window = nullptr;
};

TEST_F(InputWindowWin, AControlTheTableLacksIsAMistakeSaidLoudly) {
    std::vector<std::string> heard;
    gui::setUnknownControlHook(
        [&](const std::string& window, const std::string& control) { heard.push_back(window + "/" + control); });
    gui::writeText("InputWindow", "编辑框7", "x");
    EXPECT_FALSE(gui::readChecked("InputWindow", "选择框9"));
    EXPECT_EQ(gui::readText("InputWindow", "编辑框1"), gui::readText("InputWindow", "编辑框1"));
    gui::setUnknownControlHook([](const std::string& window, const std::string& control) {
        ADD_FAILURE() << "window " << window << " has no control named " << control;
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"InputWindow/编辑框7", "InputWindow/选择框9"}));
}

// Each control keeps what its kind keeps: a service of another kind's asked of
// it (a dialog's of an edit box, a picture's of a dialog) changes nothing.
TEST_F(InputWindowWin, AServiceOfAnotherKindLeavesAControlAsItWas) {
    gui::setFileDialog(def.name, "编辑框1", gui::DialogKind::Save, "JPG图片(*.jpg)|*.jpg|", "jpg");
    EXPECT_FALSE(gui::showFileDialog(def.name, "编辑框1"));
    EXPECT_EQ(gui::dialogFileName(def.name, "编辑框1"), "");
    gui::writePicture(def.name, "通用对话框1", base::share(base::Bytes{'B', 'M'}));
    EXPECT_FALSE(gui::showsPicture(def.name, "通用对话框1"));
    EXPECT_NE(window->control("通用对话框1")->as<gui::win32::FileDialogState>(), nullptr);
    EXPECT_EQ(window->control("编辑框1")->as<gui::win32::FileDialogState>(), nullptr);
    EXPECT_EQ(window->control("编辑框1")->as<gui::win32::LabelState>(), nullptr);
}

TEST_F(InputWindowWin, TheClientAreaIsTheTablesAndTheFrameTheSystems) {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, GetWindowLongW(window->hwnd(), GWL_STYLE), FALSE, 0);
    RECT client, outer;
    GetClientRect(window->hwnd(), &client);
    GetWindowRect(window->hwnd(), &outer);
    EXPECT_EQ(client.right, gui::clientWidth(def));
    EXPECT_EQ(client.bottom, gui::clientHeight(def));
    EXPECT_EQ(outer.right - outer.left, client.right + (frame.right - frame.left));
    EXPECT_EQ(outer.bottom - outer.top, client.bottom + (frame.bottom - frame.top));
    std::printf("client area %ld x %ld (frame %ld, caption and frame %ld)\n", client.right, client.bottom,
                -frame.left, -frame.top);
    // Under Wine's frame (3 pixels, a 19-pixel caption) the outer size is the tables' own.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") && -frame.left == 3 && -frame.top == 22) {
        EXPECT_EQ(outer.right - outer.left, def.outerWidth);
        EXPECT_EQ(outer.bottom - outer.top, def.outerHeight);
    }
    // Centred on the screen by integer division.
    const gui::Point at = gui::centredOn(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                                   outer.right - outer.left, outer.bottom - outer.top);
    EXPECT_EQ(outer.left, at.x);
    EXPECT_EQ(outer.top, at.y);
}

TEST_F(InputWindowWin, EveryControlStandsWhereItsRowSaysWithItsText) {
    for (const gui::ControlDef& c : def.controls) {
        if (c.kind == gui::ControlKind::CommonDlg) continue;
        const RECT r = placeOf(c.name);
        EXPECT_EQ(r.left, c.x) << c.name;
        EXPECT_EQ(r.top, c.y) << c.name;
        EXPECT_EQ(r.right - r.left, c.width) << c.name;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.name;
        EXPECT_EQ(gui::readText(def.name, c.name), c.text) << c.name;
        wchar_t cls[32];
        GetClassNameW(hwndOf(c.name), cls, 32);
        EXPECT_STREQ(cls, c.kind == gui::ControlKind::EditBox ? L"Edit"
                          : c.kind == gui::ControlKind::Label ? L"Static"
                                                                   : L"Button")
            << c.name;
    }
    EXPECT_TRUE(gui::readChecked(def.name, "选择框1"));
    EXPECT_FALSE(gui::readChecked(def.name, "选择框2"));
}

TEST_F(InputWindowWin, FieldsTakeTheirLimitsTypedOrWritten) {
    for (const gui::ControlDef& c : def.controls) {
        if (c.kind != gui::ControlKind::EditBox) continue;
        EXPECT_EQ(SendMessageW(hwndOf(c.name), EM_GETLIMITTEXT, 0, 0), c.maxLength > 0 ? c.maxLength : 32767) << c.name;
    }
    gui::writeText(def.name, "编辑框4", "1234567");
    EXPECT_EQ(gui::readText(def.name, "编辑框4"), "12345");
    gui::writeText(def.name, "编辑框6", "陶瓷马克杯礼盒");
    EXPECT_EQ(gui::readText(def.name, "编辑框6"), "陶瓷马克杯");
    gui::writeText(def.name, "编辑框1", "陶瓷马克杯 礼盒装");
    EXPECT_EQ(gui::readText(def.name, "编辑框1"), "陶瓷马克杯 礼盒装");
    // The commands fill pages with no input window, by the rule the box keeps.
    ASSERT_EQ(SendMessageW(hwndOf("编辑框6"), EM_GETLIMITTEXT, 0, 0), edit_limit::kLimit);
    for (const edit_limit::Case& c : edit_limit::kCases) {
        gui::writeText(def.name, "编辑框6", c.written);
        EXPECT_EQ(gui::readText(def.name, "编辑框6"), c.kept) << c.written;
    }
}

TEST_F(InputWindowWin, TabWalksTheTablesOrderBothWaysAndWraps) {
    SetFocus(hwndOf(def.tabOrder.front()));
    auto focusedName = [&] {
        const auto* c = window->controlOf(GetFocus());
        return c ? c->def->name : std::string("(none)");
    };
    for (std::size_t i = 1; i <= def.tabOrder.size(); ++i) {
        window->moveFocus(false);
        EXPECT_EQ(focusedName(), def.tabOrder[i % def.tabOrder.size()]);
    }
    window->moveFocus(true);
    EXPECT_EQ(focusedName(), def.tabOrder.back());
}

TEST_F(InputWindowWin, TheBlueSkinDrawsTheFramesOfEditBoxesButtonsAndTheGroupBox) {
    RedrawWindow(window->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump();
    const HDC dc = GetDC(window->hwnd());
    const COLORREF frame = RGB(123, 158, 189);
    // Top-left corners, in the window's client area: the title box, the generate button, the group box.
    EXPECT_EQ(GetPixel(dc, 56, 44), frame);
    EXPECT_EQ(GetPixel(dc, 6 + 2, 3 + 141), frame);
    EXPECT_EQ(GetPixel(dc, 6, 3), frame);
    // The button's face: the scheme's gradient, light at the top.
    const COLORREF face = GetPixel(dc, 6 + 2 + 200, 3 + 141 + 2);
    EXPECT_GT(GetRValue(face) + GetGValue(face) + GetBValue(face), 3 * 216) << std::hex << face;
    ReleaseDC(window->hwnd(), dc);
}

TEST_F(InputWindowWin, TheBlueSkinDrawsTheMarketplaceBoxesWithTheTickAndTheirNamesWhole) {
    const gui::ControlDef* group = gui::findControl(def, "分组框1");
    const COLORREF frame = RGB(123, 158, 189), mark = RGB(30, 63, 102);
    int tickPixels = 0;
    for (const char* row : gui::kTick) tickPixels += int(std::count(row, row + gui::kTickSize, '#'));
    // The box's frame corners and the pixels of the tick's colour inside it, read off the window.
    auto tickOf = [&](const std::string& name) {
        const gui::ControlDef* c = gui::findControl(def, name);
        const int left = group->x + c->x, top = group->y + c->y + (c->height - gui::kCheckBoxSize) / 2;
        const int last = gui::kCheckBoxSize - 1;
        const HDC dc = GetDC(window->hwnd());
        EXPECT_EQ(GetPixel(dc, left, top), frame) << name;
        EXPECT_EQ(GetPixel(dc, left + last, top + last), frame) << name;
        int inked = 0;
        for (int y = 1; y < last; ++y)
            for (int x = 1; x < last; ++x) inked += GetPixel(dc, left + x, top + y) == mark;
        ReleaseDC(window->hwnd(), dc);
        return inked;
    };
    RedrawWindow(window->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump();
    EXPECT_EQ(tickOf("选择框1"), tickPixels);
    EXPECT_EQ(tickOf("选择框2"), 0);
    // A click redraws both boxes at once, with no paint asked for.
    SendMessageW(hwndOf("选择框2"), BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(tickOf("选择框1"), 0);
    EXPECT_EQ(tickOf("选择框2"), tickPixels);

    // The names drawn whole after their boxes, whatever the face: ink well into
    // the room, and none in the last column, where a cut would leave it.
    for (const char* name : {"选择框1", "选择框2"}) {
        const HWND box = hwndOf(name);
        const HDC dc = GetDC(box);
        RECT r;
        GetClientRect(box, &r);
        int rightmost = -1;
        for (int x = gui::kCheckBoxSize + gui::kCheckBoxSpacing; x < r.right; ++x)
            for (int y = 0; y < r.bottom; ++y) {
                const COLORREF p = GetPixel(dc, x, y);
                if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128) rightmost = x;
            }
        ReleaseDC(box, dc);
        EXPECT_GT(rightmost, r.right / 2) << name;
        EXPECT_LT(rightmost, r.right - 1) << name << ": cut at the control's edge";
    }
}

TEST_F(InputWindowWin, AClickOnAMarketplaceClearsTheOtherAndEscCloses) {
    SendMessageW(hwndOf("选择框2"), BM_CLICK, 0, 0);
    pump();
    EXPECT_TRUE(gui::readChecked(def.name, "选择框2"));
    EXPECT_FALSE(gui::readChecked(def.name, "选择框1"));
    // Setting a box raises no click.
    gui::writeChecked(def.name, "选择框1", true);
    EXPECT_TRUE(gui::readChecked(def.name, "选择框2"));

    MSG esc{hwndOf("编辑框3"), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(gui::win32::handleTableKeys(esc));
    pump();
    EXPECT_EQ(liveWindow(def.name), nullptr);
}

}  // namespace

#include "Fixtures.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "picture/Picture.h"
#include "picture/Resize.h"
#include "tests/support/PictureDifference.h"

namespace {

// Whether any pixel of the area is close to the colour: a figure drawn there in it.
bool drawnIn(const picture::Image& shot, int x, int y, int w, int h, picture::Pixel colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const picture::Pixel p = shot.pixel(i, j);
            if (std::abs(picture::redOf(p) - picture::redOf(colour)) < 40 &&
                std::abs(picture::greenOf(p) - picture::greenOf(colour)) < 40 &&
                std::abs(picture::blueOf(p) - picture::blueOf(colour)) < 40)
                return true;
        }
    return false;
}

// The sheet window as a person first sees it, and a failed row longer than its box.
TEST(SheetWindowWin, IsDrawnWholeWhenShownAndWrapsALongFailedRow) {
    const gui::WindowDef& def = shell::sheetWindowDef();
    const base::Done loaded = gui::loadWindow(def, gui::Modality::Modeless);
    ASSERT_TRUE(loaded) << loaded.why();
    gui::win32::LiveWindow* window = liveWindow(def.name);
    ASSERT_NE(window, nullptr);
    // No message handled yet, and nothing of it waits to be drawn: it was drawn whole as it showed.
    EXPECT_FALSE(GetUpdateRect(window->hwnd(), nullptr, FALSE)) << "the window";
    for (const gui::ControlDef& c : def.controls) {
        const HWND hwnd = window->control(c.name)->hwnd;
        if (!hwnd) continue;
        EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << c.name << " was not drawn when the window showed";
    }

    const std::string row = "第 2 行：无法读取图片 D:\\商品资料\\二〇二六年十二月\\新品上架\\陶瓷马克杯礼盒装\\图片\\没有这张.jpg：文件不存在。";
    gui::writeText(def.name, "出错的行", row);
    pump();
    const HWND box = window->control("出错的行")->hwnd;
    EXPECT_GT(SendMessageW(box, EM_GETLINECOUNT, 0, 0), 1) << "the row was not wrapped";
    // Its last character where the box shows it.
    RECT inside;
    GetClientRect(box, &inside);
    const LRESULT last = SendMessageW(box, EM_POSFROMCHAR, WPARAM(os::widen(row).size() - 1), 0);
    EXPECT_GE(short(LOWORD(last)), 0);
    EXPECT_LT(short(LOWORD(last)), inside.right) << "the row's end is beyond the box's edge";
    gui::unloadWindow(def.name);
    pump();
}

TEST(FontsWin, AFaceTheSystemLacksFallsBackToOneThatDrawsChinese) {
    using gui::win32::faceInstalled;
    using gui::win32::installedFace;
    for (const char* face : {"微软雅黑", "宋体", "新宋体"}) {
        ASSERT_TRUE(faceInstalled(installedFace(face))) << face;
        if (faceInstalled(os::widen(face))) {
            EXPECT_EQ(installedFace(face), os::widen(face));
        }
    }
    EXPECT_FALSE(faceInstalled(L"方正不存在体"));
    const std::wstring fallback = installedFace("方正不存在体");
    EXPECT_NE(fallback, L"方正不存在体");
    EXPECT_TRUE(faceInstalled(fallback));
}

class PagesWin : public ::testing::Test {
protected:
    void SetUp() override {
        const base::Done loaded = gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless);
        ASSERT_TRUE(loaded) << loaded.why();
        const std::pair<const char*, const char*> fields[] = {{"编辑框1", "陶瓷马克杯"}, {"编辑框2", "59.00"},
                                                              {"编辑框3", "3562"},      {"编辑框4", "2987"},
                                                              {"编辑框5", "1856"},      {"编辑框6", "1200"}};
        for (const auto& [field, text] : fields) gui::writeText("InputWindow", field, text);
        // Green on the left half, blue on the right.
        pages::productPicture().replace(
            fixtures::jpeg(200, 100, [](int x, int) { return x < 100 ? 0xFF00C000u : 0xFF0000C0u; }));
    }
    void TearDown() override {
        gui::unloadWindow("InputWindow");
        pages::productPicture().release();
        pump();
    }
};

TEST_F(PagesWin, VeloraIsDrawnFromItsTableAndCapturedAtTheCanvassSize) {
    const pages::PageDef& page = pages::veloraPage();
    const base::Done loaded = gui::loadWindow(page.window, gui::Modality::Modeless);
    ASSERT_TRUE(loaded) << loaded.why();
    pump();
    EXPECT_EQ(gui::readText(page.window.name, "标题"), "陶瓷马克杯");
    EXPECT_EQ(gui::readText(page.window.name, "积分"), "2987");  // the points are the transactions
    EXPECT_TRUE(gui::showsPicture(page.window.name, page.pictureBox));

    const picture::Image shot = gui::captureControl(page.window.name, page.canvas).value();
    ASSERT_EQ(shot.width(), 982);
    ASSERT_EQ(shot.height(), 507);
    // The template where nothing lies over it.
    const picture::Image templ = gui::canvasPicture(*gui::findControl(page.window, page.canvas));
    ASSERT_FALSE(templ.isNull());
    for (const auto& [x, y] : {std::pair{980, 505}, std::pair{700, 300}, std::pair{380, 480}})
        EXPECT_EQ(shot.pixel(x, y), templ.pixel(x, y) | 0xFF000000u) << x << "," << y;
    // The box: its grey frame, the picture stretched inside, green left and blue right.
    EXPECT_EQ(shot.pixel(9, 68) & 0xFFFFFFu, 0xC8C8C8u);
    EXPECT_TRUE(drawnIn(shot, 40, 200, 4, 4, 0xFF00C000u));
    EXPECT_TRUE(drawnIn(shot, 330, 200, 4, 4, 0xFF0000C0u));
    // The figures in their colours: white price, orange sales, blue reviews, green points, black title.
    EXPECT_TRUE(drawnIn(shot, 498, 72, 462, 43, 0xFFFFFFFFu));
    EXPECT_TRUE(drawnIn(shot, 456, 157, 72, 24, 0xFFFF8040u));
    EXPECT_TRUE(drawnIn(shot, 633, 160, 96, 16, 0xFF0060C0u));
    EXPECT_TRUE(drawnIn(shot, 822, 157, 96, 24, 0xFF008000u));
    EXPECT_TRUE(drawnIn(shot, 390, 21, 584, 40, 0xFF000000u));

    // A new text leaves no old glyph: an empty title shows the template's blank again.
    gui::writeText(page.window.name, "标题", "");
    const picture::Image blank = gui::captureControl(page.window.name, page.canvas).value();
    EXPECT_FALSE(drawnIn(blank, 390, 21, 584, 40, 0xFF000000u));
    gui::unloadWindow(page.window.name);
}

// Characters outside the basic plane reach the drawing as one surrogate pair
// each, and read back whole. (Wine 8's DrawTextW and ExtTextOutW still draw
// each half as a box, where its Uniscribe and Windows draw the character.)
TEST_F(PagesWin, ATitleOutsideTheBasicPlaneGoesToTheDrawingAsPairs) {
    const pages::PageDef& page = pages::sundokPage();
    const base::Done loaded = gui::loadWindow(page.window, gui::Modality::Modeless);
    ASSERT_TRUE(loaded) << loaded.why();
    gui::writeText(page.window.name, "标题a", "𠮷野家 😀");
    EXPECT_EQ(liveWindow(page.window.name)->control("标题a")->as<gui::win32::LabelState>()->text, L"\xD842\xDFB7野家 \xD83D\xDE00");
    EXPECT_EQ(gui::readText(page.window.name, "标题a"), "𠮷野家 😀");
    gui::unloadWindow(page.window.name);
    pump();
}

// Without Ctrl, C is a key like any other: the page's table keys take only Ctrl+C.
// (Copying from the menu and with Ctrl+C: tests/pages/PageWindowTest.cpp.)
TEST_F(PagesWin, WithoutCtrlCIsAKeyLikeAnyOther) {
    const pages::PageDef& page = pages::sundokPage();
    const base::Done loaded = gui::loadWindow(page.window, gui::Modality::Modeless);
    ASSERT_TRUE(loaded) << loaded.why();
    pump();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    MSG copy{liveWindow(page.window.name)->hwnd(), WM_KEYDOWN, 'C', 0, 0, {}};
    EXPECT_FALSE(gui::win32::handleTableKeys(copy));
    gui::unloadWindow(page.window.name);
    pump();
}

TEST_F(PagesWin, SundoksWindowLabelsLieOverItsCanvas) {
    const pages::PageDef& page = pages::sundokPage();
    const base::Done loaded = gui::loadWindow(page.window, gui::Modality::Modeless);
    ASSERT_TRUE(loaded) << loaded.why();
    pump();
    const picture::Image shot = gui::captureControl(page.window.name, page.canvas).value();
    ASSERT_EQ(shot.width(), 823);
    ASSERT_EQ(shot.height(), 366);
    // Stock (black) and transactions (orange) are labels of the window, placed over the canvas at 8,8.
    EXPECT_TRUE(drawnIn(shot, 614, 181, 36, 13, 0xFF000000u));
    EXPECT_TRUE(drawnIn(shot, 756, 107, 48, 13, 0xFFFF8000u));
    EXPECT_TRUE(drawnIn(shot, 552, 40, 216, 40, 0xFFFF8000u));  // the price
    gui::unloadWindow(page.window.name);
}

}  // namespace

namespace {

// The frame of a Windows 10-like system while it lives: a 30-pixel caption and
// 4-pixel borders, for the windows made meanwhile.
class Windows10Frame {
public:
    Windows10Frame() {
        saved_.cbSize = sizeof saved_;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof saved_, &saved_, 0);
        NONCLIENTMETRICSW larger = saved_;
        larger.iCaptionHeight = 30;
        larger.iBorderWidth = 4;
        SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof larger, &larger, 0);
    }
    ~Windows10Frame() { SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof saved_, &saved_, 0); }
    Windows10Frame(const Windows10Frame&) = delete;
    Windows10Frame& operator=(const Windows10Frame&) = delete;

private:
    NONCLIENTMETRICSW saved_{};
};

}  // namespace

TEST(Win32Frame, AWindows10FrameCutsNothingOff) {
    Windows10Frame frame;
    RECT nominal{0, 0, 0, 0};
    AdjustWindowRectEx(&nominal, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    ASSERT_GT(-nominal.top, 22) << "the larger frame did not take";
    for (const gui::WindowDef* def :
         {&input::inputWindowDef(), &pages::veloraPage().window, &pages::sundokPage().window}) {
        SCOPED_TRACE(def->name);
        const base::Done loaded = gui::loadWindow(*def, gui::Modality::Modeless);
        ASSERT_TRUE(loaded) << loaded.why();
        pump();
        const HWND hwnd = liveWindow(def->name)->hwnd();
        RECT client;
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, gui::clientWidth(*def));
        EXPECT_EQ(client.bottom, gui::clientHeight(*def));
        if (def == &input::inputWindowDef()) {
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            pump();
            const HDC dc = GetDC(hwnd);
            // The group box's bottom line, and the footer's glyphs, in the window's own pixels.
            EXPECT_EQ(GetPixel(dc, 6 + 20, 3 + 189 - 1), RGB(123, 158, 189));
            int ink = 0;
            for (int y = 181; y < 196; ++y)
                for (int x = 191; x < 277; ++x) {
                    const COLORREF p = GetPixel(dc, x, y);
                    ink += p != CLR_INVALID && GetRValue(p) + GetGValue(p) + GetBValue(p) < 300;
                }
            EXPECT_GT(ink, 20) << "the footer \"Dovrek 出品\"";
            ReleaseDC(hwnd, dc);
        }
        gui::unloadWindow(def->name);
        pump();
    }
}

TEST(Win32System, TheTestsRunInAChineseWindows) {
    EXPECT_EQ(GetACP(), 936u) << "the code page of Simplified Chinese";
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_CHINESE);
    // What the labels without a font of their own draw in: told here, matched on Linux.
    LOGFONTW font{};
    ASSERT_NE(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font), 0);
    std::printf("default GUI font: %s, %ld pixels, charset %d\n", os::narrow(font.lfFaceName).c_str(),
                font.lfHeight, font.lfCharSet);
    EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
}
