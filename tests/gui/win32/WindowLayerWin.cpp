// The shared tests' gestures over Win32.
#include "tests/support/WindowLayer.h"

#include <windows.h>

#include "gui/win32/LiveWindow.h"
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

void clearClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

}  // namespace testing_support
