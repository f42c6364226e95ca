/*
 * Answers DPI and frame-size questions with the newest system call present, stepping down to older
 * ones when it is missing or fails. The looked-up pointers are function statics, so each lookup
 * runs once, on first use, and a missing function is remembered as nullptr.
 */
#include "gui/win32/Dpi.h"

#include "gui/win32/Gdi.h"

namespace gui::win32 {

namespace {

// A function of a system library, or nullptr where the system lacks it.
template <class Function>
Function systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    // A module loaded here is never freed, so the pointers kept from it stay valid.
    if (!module) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using AdjustForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

UINT dpiOfWindow(HWND hwnd) {
    // Windows 10 1607 on.
    static const auto forWindow = systemFunction<GetDpiForWindowCall>(L"user32.dll", "GetDpiForWindow");
    // A zero answer, as for an invalid window, falls through to the next way of asking.
    if (forWindow && hwnd)
        if (const UINT dpi = forWindow(hwnd)) return dpi;
    // Windows 8.1: its monitor's.
    static const auto forMonitor = systemFunction<GetDpiForMonitorCall>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (forMonitor && hwnd && SUCCEEDED(forMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)) && y)
        return y;
    // Windows 7: the system's.
    const WindowDC screen(nullptr);
    const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? UINT(dpi) : kBaseDpi;
}

RECT outerRect(RECT client, DWORD style, UINT dpi) {
    static const auto forDpi = systemFunction<AdjustForDpiCall>(L"user32.dll", "AdjustWindowRectExForDpi");
    // Left and top usually come out negative for a client at the origin, so the size is right
    // minus left and bottom minus top; an empty client rectangle yields the frame alone.
    if (!forDpi || !forDpi(&client, style, FALSE, 0, dpi)) AdjustWindowRectEx(&client, style, FALSE, 0);
    return client;
}

}  // namespace gui::win32
