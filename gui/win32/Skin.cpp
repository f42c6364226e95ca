#include "gui/win32/Skin.h"

#include <algorithm>
#include <string>

#include "gui/win32/Gdi.h"
#include "gui/win32/LiveWindow.h"

namespace gui::win32 {

namespace {

const ColorScheme* skin = nullptr;

// Edit boxes (refData 1) and group boxes (0), subclassed: the skin's frame on
// an edit box once it has painted (it draws WS_BORDER inside its client area),
// a group box drawn as a flat frame.
LRESULT CALLBACK skinnedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR edit) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, skinnedProc, id);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    if (skin && edit && message == WM_PAINT) {
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        const WindowDC dc(hwnd);
        RECT r;
        GetClientRect(hwnd, &r);
        frameRect(dc.get(), r, colourOf(GetFocus() == hwnd ? skin->hoverFrame : skin->frame), lineWidth(drawnDpi(hwnd)));
        return result;
    }
    if (edit && (message == WM_SETFOCUS || message == WM_KILLFOCUS)) {
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    if (skin && !edit && message == WM_PAINT) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        frameRect(dc, r, colourOf(skin->frame), lineWidth(drawnDpi(hwnd)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// A vertical gradient, top colour to bottom colour, over the rectangle.
void fillGradient(HDC dc, RECT r, Rgb top, Rgb bottom) {
    const int height = std::max(1, int(r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y) {
        const int t = y - r.top;
        auto mix = [&](int a, int b) { return a + (b - a) * t / height; };
        const Brush line(CreateSolidBrush(RGB(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b))));
        RECT row{r.left, y, r.right, y + 1};
        FillRect(dc, &row, line.get());
    }
}

// The font narrowed so that the text fits in `room` pixels with one to spare
// (it never touches what follows), when the control's own is too wide for it (a
// substitute face wider than the one the tables were drawn for); none when it fits.
Font fittedFont(HDC dc, HFONT font, const std::wstring& text, int room) {
    const Selected selected(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    TEXTMETRICW metrics{};
    LOGFONTW narrower{};
    if (size.cx < room || room <= 1 || !GetTextMetricsW(dc, &metrics) || !GetObjectW(font, sizeof narrower, &narrower))
        return {};
    for (LONG width = std::max<LONG>(1, metrics.tmAveCharWidth * room / size.cx); width >= 1; --width) {
        narrower.lfWidth = width;
        Font fitted(CreateFontIndirectW(&narrower));
        const Selected trying(dc, fitted.get());
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        if (size.cx < room || width == 1) return fitted;
    }
    return {};
}

}  // namespace

const ColorScheme* currentSkin() { return skin; }

void setSkin(SkinScheme scheme) {
    skin = &colorScheme(scheme);
    for (LiveWindow* w : liveWindows().all())
        if (w->hwnd()) RedrawWindow(w->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
}

void skinControl(HWND hwnd, bool edit) { SetWindowSubclass(hwnd, skinnedProc, 1, edit ? 1 : 0); }

void frameRect(HDC dc, RECT r, COLORREF colour, int width) {
    const Brush brush(CreateSolidBrush(colour));
    for (int line = 0; line < width && !IsRectEmpty(&r); ++line) {
        FrameRect(dc, &r, brush.get());
        InflateRect(&r, -1, -1);
    }
}

// A push button: a face of the skin's gradient in a frame of its colour (the
// focused or pressed one in its stronger colour), or the system's own.
void drawButton(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    const RECT r = item.rcItem;
    const UINT dpi = drawnDpi(item.hwndItem);
    const bool pressed = item.itemState & ODS_SELECTED, focused = item.itemState & ODS_FOCUS;
    if (!skin) {
        RECT face = r;
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    } else {
        fillGradient(dc, r, pressed ? skin->pressedTop : skin->faceTop, pressed ? skin->pressedBottom : skin->faceBottom);
        frameRect(dc, r, colourOf(pressed || focused ? skin->hoverFrame : skin->frame), lineWidth(dpi));
    }
    const std::wstring text = windowText(item.hwndItem);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(item.hwndItem) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT area = r;
    if (pressed) OffsetRect(&area, lineWidth(dpi), lineWidth(dpi));
    DrawTextW(dc, text.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// A check box in the skin, drawn whole in place of the system's: an 11-pixel
// box at 100 % (white to the scheme's face, framed in its colour, stronger
// under the pointer) with the tick when checked, and the text 2 pixels after
// it. The system's box and gap are wider: in the tables' 56 pixels they cut the
// last letter of "Sundok"; a text still too wide is narrowed, never cut.
void drawCheckBox(const NMCUSTOMDRAW& item, HBRUSH background) {
    const HDC dc = item.hdc;
    const RECT r = item.rc;
    const UINT dpi = drawnDpi(item.hdr.hwndFrom);
    FillRect(dc, &r, background);
    const int side = scaledBy(kCheckBoxSize, dpi);
    const int top = r.top + (r.bottom - r.top - side) / 2;
    const RECT box{r.left, top, r.left + side, top + side};
    fillGradient(dc, box, {255, 255, 255}, skin->faceBottom);
    frameRect(dc, box, colourOf(item.uItemState & CDIS_HOT ? skin->hoverFrame : skin->frame), lineWidth(dpi));
    if (SendMessageW(item.hdr.hwndFrom, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        // The tick's pixels at 100 %, each a block at the window's DPI.
        const Brush ink(CreateSolidBrush(colourOf(skin->mark)));
        for (int y = 0; y < kTickSize; ++y)
            for (int x = 0; x < kTickSize; ++x)
                if (kTick[y][x] == '#') {
                    const RECT dot = scaledBy(RECT{1 + x, 1 + y, 2 + x, 2 + y}, dpi);
                    const RECT at{box.left + dot.left, box.top + dot.top, box.left + dot.right, box.top + dot.bottom};
                    FillRect(dc, &at, ink.get());
                }
    }

    const std::wstring text = windowText(item.hdr.hwndFrom);
    RECT area{box.right + scaledBy(kCheckBoxSpacing, dpi), r.top, r.right, r.bottom};
    const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hdr.hwndFrom, WM_GETFONT, 0, 0));
    const Font narrowed = fittedFont(dc, font, text, area.right - area.left);
    const Selected selected(dc, narrowed ? narrowed.get() : font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, item.uItemState & CDIS_DISABLED ? RGB(0x8c, 0x8c, 0x8c) : RGB(0, 0, 0));
    DrawTextW(dc, text.c_str(), -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if ((item.uItemState & CDIS_FOCUS) && !(SendMessageW(item.hdr.hwndFrom, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        RECT focus = area;
        DrawTextW(dc, text.c_str(), -1, &focus, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        OffsetRect(&focus, 0, (area.bottom - focus.bottom) / 2);
        InflateRect(&focus, 1, 0);
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace gui::win32
