// The shared tests' gestures over Win32.
#include "tests/support/WindowLayer.h"

#include <cstring>
#include <windows.h>
#include <shlobj.h>

#include "gui/win32/Dpi.h"
#include "gui/win32/Gdi.h"
#include "gui/win32/LiveWindow.h"
#include "os/win32/Text.h"
#include "tests/gui/win32/OnScreen.h"
#include "tests/gui/win32/Pump.h"

namespace testing_support {

void pumpMessages() { pump(); }

// The control passes a right click up to its window, as the system's own controls do.
void rightClick(const std::string& window, const std::string& control) {
    const HWND hwnd = gui::win32::liveWindow(window)->control(control)->hwnd;
    SendMessageW(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), MAKELPARAM(-1, -1));
}

// Ctrl+C as the message loop sees it.
void pressCtrlC(const std::string& window) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG copy{gui::win32::liveWindow(window)->hwnd(), WM_KEYDOWN, 'C', 0, 0, {}};
    gui::win32::handleTableKeys(copy);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

// What a window shows of one of its controls, read back from the screen.
picture::Image onScreen(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    picture::Image shown(r.right, r.bottom);
    const gui::win32::WindowDC screen(control);
    const gui::win32::MemoryDC dc;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const gui::win32::Bitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return {};
    const gui::win32::Selected into(dc.get(), bitmap.get());
    BitBlt(dc.get(), 0, 0, r.right, r.bottom, screen.get(), 0, 0, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const picture::Pixel*>(bits);
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) shown.row(y)[x] = pixels[std::size_t(y) * r.right + x] | 0xFF000000u;
    return shown;
}

namespace {

HWND controlWindow(const std::string& window, const std::string& control) {
    return gui::win32::liveWindow(window)->control(control)->hwnd;
}

}  // namespace

void clearClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

void typeInto(const std::string& window, const std::string& control, const std::string& text) {
    const HWND edit = controlWindow(window, control);
    SetFocus(edit);
    const int end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, end, end);
    for (const wchar_t unit : os::widen(text)) SendMessageW(edit, WM_CHAR, unit, 1);
    pump();
}

void clickOn(const std::string& window, const std::string& control) {
    SendMessageW(controlWindow(window, control), BM_CLICK, 0, 0);
    pump();
}

void closeByPerson(const std::string& window) {
    SendMessageW(gui::win32::liveWindow(window)->hwnd(), WM_CLOSE, 0, 0);
    pump();
}

bool takesInput(const std::string& window) { return IsWindowEnabled(gui::win32::liveWindow(window)->hwnd()); }

void sizeClientArea(const std::string& window, int width, int height) {
    const HWND hwnd = gui::win32::liveWindow(window)->hwnd();
    const RECT outer = gui::win32::outerRect({0, 0, width, height}, DWORD(GetWindowLongW(hwnd, GWL_STYLE)),
                                             gui::win32::dpiOfWindow(hwnd));
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
}

picture::Image shownOnScreen(const std::string& window, const std::string& control) {
    const HWND hwnd = controlWindow(window, control);
    UpdateWindow(hwnd);
    return onScreen(hwnd);
}

namespace {

std::wstring& pathToChoose() {
    static std::wstring path;
    return path;
}

// Runs inside the open dialog's own loop: the name typed, then 打开 pressed.
void CALLBACK answerOpenDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = FindWindowW(L"#32770", nullptr);
    if (!dialog) return;
    KillTimer(nullptr, timer);
    // The name box: a combo box in the explorer-style dialog, an edit box in the older one.
    constexpr int kNameCombo = 0x47C, kNameEdit = 0x480;
    SetDlgItemTextW(dialog, kNameCombo, pathToChoose().c_str());
    SetDlgItemTextW(dialog, kNameEdit, pathToChoose().c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
}

}  // namespace

void choosePicture(const std::string& window, const std::string& button, const std::string& path) {
    pathToChoose() = os::widen(path);
    SetTimer(nullptr, 0, 20, answerOpenDialog);
    clickOn(window, button);
}

namespace {

// Memory the clipboard or a drop takes over, filled from `bytes`.
HGLOBAL globalCopy(const void* bytes, std::size_t size) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!memory) return nullptr;
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    return memory;
}

// Replaces what the clipboard holds with one format. Putting needs an owner:
// the test's first live window.
void putOnClipboard(UINT format, const void* bytes, std::size_t size) {
    const auto& windows = gui::win32::liveWindows().all();
    const HWND owner = windows.empty() ? nullptr : windows.front()->hwnd();
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    if (const HGLOBAL memory = globalCopy(bytes, size); memory && !SetClipboardData(format, memory)) GlobalFree(memory);
    CloseClipboard();
}

// A list of files as Explorer hands it over: DROPFILES, then each path, then an empty one.
std::vector<std::uint8_t> fileList(const std::vector<std::string>& paths) {
    std::wstring names;
    for (const std::string& p : paths) names += os::widen(p) + L'\0';
    names += L'\0';
    DROPFILES head{};
    head.pFiles = sizeof head;
    head.fWide = TRUE;
    std::vector<std::uint8_t> list(sizeof head + names.size() * sizeof(wchar_t));
    std::memcpy(list.data(), &head, sizeof head);
    std::memcpy(list.data() + sizeof head, names.data(), names.size() * sizeof(wchar_t));
    return list;
}

}  // namespace

void copyPngBytes(const base::Bytes& png) { putOnClipboard(RegisterClipboardFormatW(L"PNG"), png.data(), png.size()); }

void copyBitmap(const picture::Image& image) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image.width();
    header.bV5Height = -image.height();
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    header.bV5CSType = LCS_sRGB;
    std::vector<std::uint8_t> dib(sizeof header + std::size_t(image.width()) * image.height() * 4);
    std::memcpy(dib.data(), &header, sizeof header);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(dib.data() + sizeof header + std::size_t(y) * image.width() * 4, image.row(y), std::size_t(image.width()) * 4);
    putOnClipboard(CF_DIBV5, dib.data(), dib.size());
}

void copyFiles(const std::vector<std::string>& paths) {
    const std::vector<std::uint8_t> list = fileList(paths);
    putOnClipboard(CF_HDROP, list.data(), list.size());
}

void copyText(const std::string& text) {
    const std::wstring wide = os::widen(text);
    putOnClipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

// Ctrl+V as the message loop sees it; what the table does not take, the edit box pastes.
void pressCtrlV(const std::string& window, const std::string& control) {
    const HWND hwnd = controlWindow(window, control);
    SetFocus(hwnd);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const MSG paste{hwnd, WM_KEYDOWN, 'V', 0, 0, {}};
    if (!gui::win32::handleTableKeys(paste)) SendMessageW(hwnd, WM_PASTE, 0, 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    pump();
}

// The system sends the drop to the window that takes files, the control's own.
void dropFiles(const std::string& window, const std::string&, const std::vector<std::string>& paths) {
    const HWND hwnd = gui::win32::liveWindow(window)->hwnd();
    if (!(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return;  // the system would refuse the drop
    const std::vector<std::uint8_t> list = fileList(paths);
    if (const HGLOBAL drop = globalCopy(list.data(), list.size())) SendMessageW(hwnd, WM_DROPFILES, WPARAM(drop), 0);
    pump();
}

}  // namespace testing_support
