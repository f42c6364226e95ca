#pragma once
// The display's scaling as the system tells each window. The calls that say it
// came after Windows 7, the oldest system the program starts on: each is looked
// up when first needed, never imported.

#include <algorithm>
#include <windows.h>

#include "gui/Scale.h"
#include "gui/WindowDef.h"

namespace gui::win32 {

// The DPI the tables' lengths are given in: 100 % scaling.
constexpr UINT kBaseDpi = 96;

// The DPI a window is drawn at: its screen's where the system scales per screen,
// else the system's.
UINT dpiOfWindow(HWND hwnd);
// The outer rectangle of a window with that client area, style and DPI: the
// system's frame and caption as it draws them at that DPI.
RECT outerRect(RECT client, DWORD style, UINT dpi);
// A length of the tables at a DPI, rounded.
inline int scaledBy(int length, UINT dpi) { return MulDiv(length, int(dpi), int(kBaseDpi)); }
// A rectangle of the tables at a DPI: each edge scaled, so that rectangles that
// meet or keep apart at 100 % still do.
inline RECT scaledBy(const RECT& r, UINT dpi) {
    return {scaledBy(r.left, dpi), scaledBy(r.top, dpi), scaledBy(r.right, dpi), scaledBy(r.bottom, dpi)};
}
// A rectangle of the tables drawn at a scale, each edge rounded as scaledLength rounds.
inline RECT scaledRect(const RECT& r, double scale) {
    return {scaledLength(r.left, scale), scaledLength(r.top, scale), scaledLength(r.right, scale),
            scaledLength(r.bottom, scale)};
}
// A line of the skin: one pixel at 100 %, thicker where the screen is denser.
inline int lineWidth(UINT dpi) { return std::max(1, scaledBy(1, dpi)); }

}  // namespace gui::win32
