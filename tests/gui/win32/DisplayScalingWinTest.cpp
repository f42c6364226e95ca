// The Windows program at the display scalings people have (100 to 200 %): the
// windows of controls laid out whole at each DPI, at creation and when the
// system says a window has moved to a screen of another DPI; pages drawn at
// their screen's scale, and saved at 100 % whatever the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/CanvasPicture.h"
#include "gui/Services.h"
#include "gui/Skin.h"
#include "gui/win32/Gdi.h"
#include "gui/win32/LiveWindow.h"
#include "input/InputWindowDef.h"
#include "os/win32/Text.h"
#include "pages/PageDef.h"
#include "shell/SheetWindowDef.h"
#include "tests/gui/win32/OnScreen.h"
#include "tests/gui/win32/Pump.h"

namespace {

using gui::ControlDef;
using gui::ControlKind;
using gui::win32::scaledBy;
using testing_support::pump;

constexpr UINT kScalings[] = {96, 120, 144, 168, 192};  // 100, 125, 150, 175 and 200 %

// The DPI the system runs at: the one the test script set, else the screen's.
UINT systemDpi() {
    if (const char* set = std::getenv("MOCKSHOT_EXPECTED_DPI")) return UINT(std::atoi(set));
    const gui::win32::WindowDC screen(nullptr);
    return UINT(GetDeviceCaps(screen.get(), LOGPIXELSY));
}

// A row's rectangle in its window's client area at 100 %.
RECT tableRect(const gui::WindowDef& def, const ControlDef& c) {
    RECT r{c.x, c.y, c.x + c.width, c.y + c.height};
    for (const ControlDef* p = gui::findControl(def, c.parent); p; p = gui::findControl(def, p->parent))
        OffsetRect(&r, p->x, p->y);
    return r;
}

RECT placeOf(HWND window, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool overlap(const RECT& a, const RECT& b) {
    RECT meet;
    return IntersectRect(&meet, &a, &b) != 0;
}

// Where `text`, drawn in `font` in a box of `size` as DrawText places it with
// `format`, leaves ink, relative to the box: drawn unclipped, black on white,
// in a larger bitmap. Empty for no ink.
RECT inkOf(HFONT font, const std::wstring& text, SIZE size, UINT format) {
    const gui::win32::MemoryDC dc;
    const gui::win32::Selected selected(dc.get(), font);
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), int(text.size()), &extent);
    const int margin = std::max(extent.cx, extent.cy) + 8;
    const int width = size.cx + 2 * margin, height = size.cy + 2 * margin;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const gui::win32::Bitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return {};
    const gui::win32::Selected into(dc.get(), bitmap.get());
    RECT all{0, 0, width, height};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), RGB(0, 0, 0));
    RECT box{margin, margin, margin + size.cx, margin + size.cy};
    DrawTextW(dc.get(), text.c_str(), int(text.size()), &box, format | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    RECT ink{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[std::size_t(y) * width + x] & 0xFFFFFFu) != 0xFFFFFFu)
                ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                       std::max<LONG>(ink.bottom, y + 1)};
    if (IsRectEmpty(&ink)) return {};
    OffsetRect(&ink, -margin, -margin);
    return ink;
}

// The ink of a text drawn as above lies within the box.
::testing::AssertionResult inkFits(HFONT font, const std::wstring& text, SIZE size, UINT format) {
    const RECT ink = inkOf(font, text, size, format);
    if (IsRectEmpty(&ink) && !text.empty()) return ::testing::AssertionFailure() << "no ink at all";
    if (ink.left >= 0 && ink.top >= 0 && ink.right <= size.cx && ink.bottom <= size.cy)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ink over " << ink.left << "," << ink.top << " to " << ink.right << ","
                                         << ink.bottom << " in a box of " << size.cx << "x" << size.cy;
}

HFONT fontOf(HWND control) { return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)); }

// Everything a person needs of a window of controls at the DPI it is drawn at:
// the client area and every control where the table says, scaled; no two
// controls meeting that keep apart in the table; every text whole, in a font
// of the scaled size.
void expectLaidOutWhole(const gui::WindowDef& def, UINT dpi) {
    SCOPED_TRACE(def.name + " at " + std::to_string(dpi) + " DPI");
    gui::win32::LiveWindow* window = gui::win32::liveWindow(def.name);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->dpi(), dpi);
    RECT client;
    GetClientRect(window->hwnd(), &client);
    EXPECT_EQ(client.right, scaledBy(gui::clientWidth(def), dpi));
    EXPECT_EQ(client.bottom, scaledBy(gui::clientHeight(def), dpi));

    std::vector<const ControlDef*> shown;
    for (const ControlDef& c : def.controls)
        if (const gui::win32::LiveControl* live = window->control(c.name); live && live->hwnd) shown.push_back(&c);
    for (const ControlDef* c : shown) {
        const HWND hwnd = window->control(c->name)->hwnd;
        const RECT r = placeOf(window->hwnd(), hwnd);
        const RECT wanted = scaledBy(tableRect(def, *c), dpi);
        EXPECT_TRUE(EqualRect(&r, &wanted)) << c->name << " at " << r.left << "," << r.top << " " << r.right - r.left
                                            << "x" << r.bottom - r.top;
        for (const ControlDef* other : shown) {
            if (other >= c) continue;
            EXPECT_EQ(overlap(r, placeOf(window->hwnd(), window->control(other->name)->hwnd)),
                      overlap(tableRect(def, *c), tableRect(def, *other)))
                << c->name << " and " << other->name;
        }

        LOGFONTW font{};
        ASSERT_NE(GetObjectW(fontOf(hwnd), sizeof font, &font), 0) << c->name;
        EXPECT_EQ(font.lfHeight, -scaledBy(c->font.isDefault() ? gui::kDefaultGuiPixels : c->font.pixelHeight, dpi))
            << c->name;
        const std::wstring text = gui::win32::windowText(hwnd);
        const SIZE size{r.right - r.left, r.bottom - r.top};
        switch (c->kind) {
        case ControlKind::Label: {
            const UINT align = c->align == gui::HAlign::Centre  ? DT_CENTER
                               : c->align == gui::HAlign::Right ? DT_RIGHT
                                                                     : DT_LEFT;
            EXPECT_TRUE(inkFits(fontOf(hwnd), text, size, align | DT_VCENTER)) << c->name << " cuts \"" << c->text << "\"";
            break;
        }
        case ControlKind::Button:
            EXPECT_TRUE(inkFits(fontOf(hwnd), text, size, DT_CENTER | DT_VCENTER)) << c->name << " cuts \"" << c->text << "\"";
            break;
        case ControlKind::CheckBox: {
            // Upright only: the skin narrows a name too wide for the room after the
            // box, and a glyph that reaches left of its start ("J") reaches into the gap.
            const RECT ink = inkOf(fontOf(hwnd), text, SIZE{4 * size.cx, size.cy}, DT_LEFT | DT_VCENTER);
            EXPECT_FALSE(IsRectEmpty(&ink)) << c->name;
            EXPECT_TRUE(ink.top >= 0 && ink.bottom <= size.cy)
                << c->name << " cuts \"" << c->text << "\": ink from " << ink.top << " to " << ink.bottom << " of " << size.cy;
            EXPECT_LE(scaledBy(gui::kCheckBoxSize, dpi), size.cy) << c->name;
            break;
        }
        case ControlKind::EditBox: {
            // A typed line fits upright inside the frame.
            RECT inner;
            GetClientRect(hwnd, &inner);
            const gui::win32::WindowDC dc(hwnd);
            const gui::win32::Selected selected(dc.get(), fontOf(hwnd));
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc.get(), &metrics);
            EXPECT_LE(metrics.tmHeight, inner.bottom) << c->name;
            break;
        }
        default: break;
        }
    }
}

// What the system sends a window that has moved to a screen of another DPI,
// with the place it suggests (here: where the window is).
void moveToScreenOf(HWND hwnd, UINT dpi) {
    RECT suggested;
    GetWindowRect(hwnd, &suggested);
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    pump();
}

class DisplayScalingWin : public ::testing::TestWithParam<const gui::WindowDef*> {};

TEST_P(DisplayScalingWin, AWindowOfControlsIsLaidOutWholeAtEveryScaling) {
    const gui::WindowDef& def = *GetParam();
    const base::Done loaded = gui::loadWindow(def, gui::Modality::Modeless);
    ASSERT_TRUE(loaded) << loaded.why();
    pump();
    // Made at the system's DPI, then moved from screen to screen.
    expectLaidOutWhole(def, systemDpi());
    const HWND hwnd = gui::win32::liveWindow(def.name)->hwnd();
    for (const UINT dpi : kScalings) {
        moveToScreenOf(hwnd, dpi);
        expectLaidOutWhole(def, dpi);
    }
    gui::unloadWindow(def.name);
    pump();
}

INSTANTIATE_TEST_SUITE_P(InputAndSheetWindows, DisplayScalingWin,
                         ::testing::Values(&input::inputWindowDef(), &shell::sheetWindowDef()),
                         [](const auto& info) { return info.param->name; });

// The system scales nothing of ours: the program says it scales its windows
// per screen itself.
TEST(DisplayScalingAwareness, TheProgramScalesItsWindowsItselfPerScreen) {
    using ContextCall = HANDLE(WINAPI*)();
    using AwarenessCall = int(WINAPI*)(HANDLE);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto context =
        reinterpret_cast<ContextCall>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<AwarenessCall>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (!context || !awareness) GTEST_SKIP() << "a system without per-screen scaling";
    EXPECT_EQ(awareness(context()), 2);  // DPI_AWARENESS_PER_MONITOR_AWARE
}

// A page window is drawn at its screen's scale, whole: made at the system's
// DPI or moved to a screen of another, it shows the page drawn at the window's
// DPI (at the largest at which it fits the work area, never below 100 %), its
// labels in faces of that size. What is saved stays the page at 100 %.
TEST(DisplayScalingPages, APageIsDrawnAtItsScreensScaleAndSavedAt100) {
    const base::Done input = gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless);
    ASSERT_TRUE(input) << input.why();
    const std::pair<const char*, const char*> fields[] = {{"编辑框1", "陶瓷马克杯 礼盒装"}, {"编辑框2", "59.00"},
                                                          {"编辑框3", "3562"}, {"编辑框4", "2987"},
                                                          {"编辑框5", "1856"}, {"编辑框6", "1200"}};
    for (const auto& [field, text] : fields) gui::writeText("InputWindow", field, text);
    int defaultFaced = 0;
    for (const pages::PageDef* page : {&pages::sundokPage(), &pages::veloraPage()}) {
        SCOPED_TRACE(page->window.name);
        const base::Done loaded = gui::loadWindow(page->window, gui::Modality::Modeless);
        ASSERT_TRUE(loaded) << loaded.why();
        pump();
        gui::win32::LiveWindow* window = gui::win32::liveWindow(page->window.name);
        const picture::Image first = gui::captureControl(page->window.name, page->canvas).value();
        const gui::ControlDef& canvasRow = *gui::findControl(page->window, page->canvas);
        ASSERT_FALSE(first.isNull());
        for (const UINT dpi : kScalings) {
            SCOPED_TRACE(std::to_string(dpi) + " DPI");
            moveToScreenOf(window->hwnd(), dpi);
            const UINT drawn = window->dpi();
            EXPECT_LE(drawn, dpi);
            EXPECT_GE(drawn, gui::win32::kBaseDpi);
            RECT client, outer;
            GetClientRect(window->hwnd(), &client);
            EXPECT_EQ(client.right, scaledBy(gui::clientWidth(page->window), drawn));
            EXPECT_EQ(client.bottom, scaledBy(gui::clientHeight(page->window), drawn));
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(window->hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
            // Wholly on the screen and on top, to be read back from it.
            SetWindowPos(window->hwnd(), HWND_TOP, monitor.rcWork.left, monitor.rcWork.top, 0, 0, SWP_NOSIZE);
            pump();
            if (drawn < dpi) {
                // Drawn smaller only where the window at the screen's DPI would not fit.
                GetWindowRect(window->hwnd(), &outer);
                EXPECT_LE(outer.right - outer.left, monitor.rcWork.right - monitor.rcWork.left);
                EXPECT_LE(outer.bottom - outer.top, monitor.rcWork.bottom - monitor.rcWork.top);
                EXPECT_GT(scaledBy(gui::clientWidth(page->window), dpi), monitor.rcWork.right - monitor.rcWork.left);
            }
            // The canvas on the screen is the page drawn at the window's scale.
            const double scale = double(drawn) / gui::win32::kBaseDpi;
            const HWND canvas = window->control(page->canvas)->hwnd;
            const picture::Image shown = testing_support::onScreen(canvas);
            const picture::Image drawnAt = gui::captureControl(page->window.name, page->canvas, scale).value();
            ASSERT_EQ(shown.size(), drawnAt.size());
            EXPECT_TRUE(std::equal(shown.data(), shown.data() + std::size_t(shown.width()) * shown.height(), drawnAt.data()))
                << "the screen shows the page at " << scale;
            // Every figure is on it, in its label's place at that scale, the window's labels over the canvas too.
            const picture::Image art = gui::canvasPicture(canvasRow, scale);
            ASSERT_FALSE(art.isNull());
            for (const pages::FieldSource& source : page->fields) {
                const ControlDef& label = *gui::findControl(page->window, source.label);
                RECT r = tableRect(page->window, label);
                OffsetRect(&r, -canvasRow.x, -canvasRow.y);
                r = gui::win32::scaledRect(r, scale);
                int ink = 0;
                for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, shown.height()); ++y)
                    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, shown.width()); ++x) {
                        const picture::Pixel p = shown.pixel(x, y), q = art.pixel(x, y);
                        ink += std::abs(picture::redOf(p) - picture::redOf(q)) + std::abs(picture::greenOf(p) - picture::greenOf(q)) +
                                   std::abs(picture::blueOf(p) - picture::blueOf(q)) > 120;
                    }
                EXPECT_GT(ink, 0) << source.label << " shows nothing";
            }
            // What is saved is the page at 100 %, the same at every DPI.
            const picture::Image again = gui::captureControl(page->window.name, page->canvas).value();
            ASSERT_EQ(again.size(), first.size());
            EXPECT_TRUE(std::equal(again.data(), again.data() + std::size_t(again.width()) * again.height(), first.data()));
            // The labels without a face of their own are the 12-pixel Song face at the window's scale,
            // whatever the system's GUI font.
            for (const ControlDef& c : page->window.controls)
                if (c.kind == ControlKind::TransLabel && c.font.isDefault()) {
                    LOGFONTW font{};
                    ASSERT_NE(GetObjectW(window->control(c.name)->as<gui::win32::LabelState>()->font, sizeof font, &font), 0) << c.name;
                    EXPECT_EQ(font.lfHeight, -scaledBy(gui::kDefaultGuiPixels, drawn)) << c.name;
                    ++defaultFaced;
                }
        }
        gui::unloadWindow(page->window.name);
        pump();
    }
    gui::unloadWindow("InputWindow");
    pump();
    EXPECT_GT(defaultFaced, 0) << "no label of a page without a face of its own";
}

// A press on a scaled page lands where it would at 100 %: on a figure it stays
// there, on the bare canvas it saves, and the handler hears the place in the
// table's pixels.
TEST(DisplayScalingPages, APressOnAScaledPageIsWhereItIsAt100) {
    std::vector<gui::EventArgs> pressed;
    gui::WindowDef def;
    def.name = "ScaledCanvas";
    def.caption = "画板";
    def.outerWidth = 300;
    def.outerHeight = 200;
    def.controls = {
        {.name = "画板", .kind = ControlKind::DrawPanel, .x = 8, .y = 8, .width = 280, .height = 150},
        {.name = "数字", .kind = ControlKind::TransLabel, .parent = "画板", .x = 100, .y = 40, .width = 60, .height = 20,
         .text = "88888"},
    };
    def.events = {{"画板", gui::EventKind::LeftPressed, [&](const gui::EventArgs& args) { pressed.push_back(args); }}};
    ASSERT_TRUE(gui::loadWindow(def, gui::Modality::Modeless));
    pump();
    gui::win32::LiveWindow* window = gui::win32::liveWindow(def.name);
    const HWND canvas = window->control("画板")->hwnd;
    for (const UINT dpi : {UINT(144), UINT(192)}) {
        SCOPED_TRACE(dpi);
        moveToScreenOf(window->hwnd(), dpi);
        pressed.clear();
        const auto press = [&](int x, int y) {  // at 100 %
            SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(scaledBy(x, dpi), scaledBy(y, dpi)));
            SendMessageW(canvas, WM_LBUTTONUP, 0, MAKELPARAM(scaledBy(x, dpi), scaledBy(y, dpi)));
        };
        press(130, 50);  // on the figure
        EXPECT_TRUE(pressed.empty()) << "a press on a figure saves nothing";
        press(200, 100);
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_EQ(pressed[0].x, 200);
        EXPECT_EQ(pressed[0].y, 100);
    }
    gui::unloadWindow(def.name);
    pump();
}

}  // namespace
