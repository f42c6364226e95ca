// The canvas of a page: its template, the picture boxes on it, the transparent
// labels over it (drawn by the canvas, so nothing of their own covers what lies
// beneath), presses on it, and the snapshot of it all.
#include "gui/Scale.h"
#include "gui/win32/LiveWindow.h"

#include <span>

#include "gui/CanvasPicture.h"
#include "gui/CaptureBands.h"

namespace gui::win32 {

namespace {

constexpr COLORREF kPicBoxFrame = RGB(200, 200, 200);
constexpr UINT_PTR kFrameTimer = 1;

// 32-bit pixels, top row first, for the drawing calls.
BITMAPINFO bitmapInfoOf(const picture::Image& image) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width();
    info.bmiHeader.biHeight = -image.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

picture::Image overWhite(picture::Image image) {
    for (int y = 0; y < image.height(); ++y)
        for (picture::Pixel& p : std::span(image.row(y), std::size_t(image.width()))) {
            const int a = picture::alphaOf(p);
            if (a == 255) continue;
            auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            p = picture::rgba(mix(picture::redOf(p)), mix(picture::greenOf(p)), mix(picture::blueOf(p)), 255);
        }
    return image;
}

RECT LiveWindow::placeInWindow(const ControlDef& c) const {
    RECT r{c.x, c.y, c.x + c.width, c.y + c.height};
    for (const ControlDef* p = findControl(def_, c.parent); p; p = findControl(def_, p->parent)) OffsetRect(&r, p->x, p->y);
    return r;
}

std::vector<const LiveControl*> LiveWindow::labelsOver(const LiveControl& canvas) const {
    // Its own labels, then the window's labels listed above it; each from the
    // bottom of the table up. Which lie over it is a matter of the tables, at 100 %.
    std::vector<const LiveControl*> labels;
    const RECT area = placeInWindow(*canvas.def);
    for (const bool own : {true, false}) {
        bool above = false;
        for (auto it = def_.controls.rbegin(); it != def_.controls.rend(); ++it) {
            if (&*it == canvas.def) above = true;
            if (it->kind != ControlKind::TransLabel) continue;
            const bool mine = it->parent == canvas.def->name;
            const bool overIt = !own && it->parent.empty() && above;
            RECT meet;
            const RECT place = placeInWindow(*it);
            const LiveControl& label = controls_.at(it->name);
            if ((own && mine) || (overIt && IntersectRect(&meet, &place, &area))) labels.push_back(&label);
        }
    }
    return labels;
}

void LiveWindow::paintCanvas(HDC dc, const LiveControl& canvas, bool withBoxes, double scale,
                             CanvasRows* reading) const {
    const RECT area = scaledRect(placeInWindow(*canvas.def), scale);
    RECT all{0, 0, area.right - area.left, area.bottom - area.top};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    // The template drawn at the scale, one of its pixels to each of the device's.
    const auto drawBand = [dc](const picture::Image& band, int top, int rows) {
        BITMAPINFO info = bitmapInfoOf(band);
        info.bmiHeader.biHeight = -rows;
        SetDIBitsToDevice(dc, 0, top, DWORD(band.width()), DWORD(rows), 0, 0, 0, UINT(rows), band.data(), &info,
                          DIB_RGB_COLORS);
    };
    // A save reads only the rows the paint covers, band by band.
    RECT covered;
    if (GetClipBox(dc, &covered) == ERROR) covered = all;
    if (!reading || reading->scale() != scale || !reading->draw(covered.top, covered.bottom, drawBand))
        if (const auto whole = canvasPictures_.at(*canvas.def, scale)) drawBand(*whole, 0, whole->height());
    if (withBoxes)
        for (const ControlDef& c : def_.controls)
            if (c.kind == ControlKind::PicBox && c.parent == canvas.def->name)
                paintPicBox(dc, controls_.at(c.name), scale, POINT{0, 0});
    // The labels' faces at the window's scale are its own; at another, made
    // once for that scale (a save draws the page band by band).
    const bool windowsScale = scale == this->scale();
    SetBkMode(dc, TRANSPARENT);
    for (const LiveControl* label : labelsOver(canvas)) {
        const LabelState& shown = *label->as<LabelState>();
        if (shown.text.empty()) continue;
        RECT r = windowsScale ? shown.inWindow : scaledRect(placeInWindow(*label->def), scale);
        OffsetRect(&r, -area.left, -area.top);
        const Selected font(dc, windowsScale ? shown.font : faceAt(label->def->font, scale));
        SetTextColor(dc, RGB(label->def->color.r, label->def->color.g, label->def->color.b));
        const UINT align = label->def->align == HAlign::Centre  ? DT_CENTER
                           : label->def->align == HAlign::Right ? DT_RIGHT
                                                                : DT_LEFT;
        // One line, centred upright, cut at the label's edges; & marks a mnemonic.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        DrawTextW(dc, shown.text.c_str(), int(shown.text.size()), &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        RestoreDC(dc, saved);
    }
}

LiveWindow::BoxPlace LiveWindow::boxPlace(const ControlDef& box, double scale) {
    const RECT outer{box.x, box.y, box.x + box.width, box.y + box.height};
    RECT inner = outer;
    InflateRect(&inner, -kPictureFrame, -kPictureFrame);
    return {scaledRect(outer, scale), scaledRect(inner, scale)};
}

void LiveWindow::paintPicBox(HDC dc, const LiveControl& box, double scale, POINT canvasOrigin) const {
    BoxPlace place = boxPlace(*box.def, scale);
    OffsetRect(&place.outer, canvasOrigin.x, canvasOrigin.y);
    OffsetRect(&place.inner, canvasOrigin.x, canvasOrigin.y);
    // The frame and the white inside as areas: the frame is as wide as the scale makes it.
    const Brush frame(CreateSolidBrush(kPicBoxFrame));
    FillRect(dc, &place.outer, frame.get());
    const RECT& r = place.inner;
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PicturePlayer& player = box.as<PictureBoxState>()->player;
    if (player.shown().image.isNull() || IsRectEmpty(&r)) return;
    // The picture comes at the inside's size and is copied as it is. Drawn at
    // another scale than the window's (a page saved larger), the player makes
    // it for that scale once, from the bytes.
    const picture::Size inside = pictureArea(box.def->width, box.def->height, scale);
    const picture::Image& drawn = player.shownAt(inside).image;
    const BITMAPINFO info = bitmapInfoOf(drawn);
    const bool exact = drawn.size() == inside;
    SetStretchBltMode(dc, exact ? COLORONCOLOR : HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, r.left, r.top, inside.width, inside.height, 0, 0, drawn.width(), drawn.height(), drawn.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

void LiveWindow::setLabelText(LabelState& label, const std::wstring& text) {
    // A page filled again as a figure is typed writes every label: only the one that changed is drawn.
    if (label.text == text) return;
    label.text = text;
    // Repainted at once, from the canvas up, so that no old glyph stays behind.
    for (const auto& [name, c] : controls_) {
        if (c.def->kind != ControlKind::DrawPanel || !c.hwnd) continue;
        RECT r = label.inWindow;
        const RECT area = placeInWindow(*c.def);
        OffsetRect(&r, -area.left, -area.top);
        RedrawWindow(c.hwnd, &r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

bool LiveWindow::setPicture(LiveControl& box, base::SharedBytes bytes,
                            const std::shared_ptr<const picture::Image>& decoded) {
    PictureBoxState* picture = box.as<PictureBoxState>();
    if (!picture) return false;
    KillTimer(box.hwnd, kFrameTimer);
    // Decoded for the inside's pixels at the scale the box is drawn at.
    const double drawnAt = pictureScale_ > 0 ? pictureScale_ : scale();
    PicturePlayer& player = picture->player;
    const bool shown = player.load(std::move(bytes), pictureArea(box.def->width, box.def->height, drawnAt), decoded);
    InvalidateRect(box.hwnd, nullptr, FALSE);
    if (player.playing()) SetTimer(box.hwnd, kFrameTimer, UINT(player.delayMs()), nullptr);
    return shown;
}

void LiveWindow::nextFrame(LiveControl& box) {
    PicturePlayer& player = box.as<PictureBoxState>()->player;
    KillTimer(box.hwnd, kFrameTimer);
    if (!player.next()) return;  // the animation has ended on what it showed
    InvalidateRect(box.hwnd, nullptr, FALSE);
    SetTimer(box.hwnd, kFrameTimer, UINT(player.delayMs()), nullptr);
}

bool LiveWindow::drawRows(const LiveControl& canvas, double scale, int top, picture::Image& band, int rows,
                          CanvasRows* reading) const {
    // Drawn into a bitmap of the canvas's own pixels at the scale, not grabbed
    // from the screen: other windows over it and the screen's scaling change nothing.
    BITMAPINFO info = bitmapInfoOf(band);
    info.bmiHeader.biHeight = -rows;
    void* bits = nullptr;
    const MemoryDC dc;
    const Bitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return false;
    const Selected selected(dc.get(), bitmap.get());
    SetViewportOrgEx(dc.get(), 0, -top, nullptr);
    paintCanvas(dc.get(), canvas, true, scale, reading);
    GdiFlush();
    const auto* pixels = static_cast<const picture::Pixel*>(bits);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < band.width(); ++x) band.row(y)[x] = pixels[std::size_t(y) * band.width() + x] | 0xFF000000u;
    return true;
}

base::Done LiveWindow::captureRows(const LiveControl& canvas, double scale, picture::RowEncoder& into) const {
    const picture::Size size{scaledLength(canvas.def->width, scale), scaledLength(canvas.def->height, scale)};
    const std::unique_ptr<CanvasRows> reading = canvasPictures_.rowsFor(*canvas.def, scale);
    return captureInBands(size, scale, into, [&](picture::Image& band, int top, int rows) {
        return drawRows(canvas, scale, top, band, rows, reading.get());
    });
}

// A press on the picture box or on a figure stays there: only the bare canvas saves.
void LiveWindow::pressOnCanvas(const LiveControl& canvas, WPARAM keys, POINT at) {
    const RECT area = placeInWindow(*canvas.def);
    for (const LiveControl* label : labelsOver(canvas)) {
        RECT r = label->as<LabelState>()->inWindow;
        OffsetRect(&r, -area.left, -area.top);
        if (PtInRect(&r, at)) return;
    }
    // Where it was pressed, in the tables' pixels, as at 100 %.
    EventArgs args;
    args.x = MulDiv(at.x, int(kBaseDpi), int(dpi_));
    args.y = MulDiv(at.y, int(kBaseDpi), int(dpi_));
    args.ctrl = keys & MK_CONTROL;
    args.shift = keys & MK_SHIFT;
    args.alt = GetKeyState(VK_MENU) < 0;
    const std::string name = canvas.def->name;
    deliver(name, EventKind::LeftPressed, args);
}

LRESULT CALLBACK LiveWindow::childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, childProc, id);
    auto* window = reinterpret_cast<LiveWindow*>(self);
    if (window->destroyed() || message == WM_NCDESTROY) return DefSubclassProc(hwnd, message, wParam, lParam);
    return window->handleChild(hwnd, message, wParam, lParam);
}

LRESULT LiveWindow::handleChild(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto named = names_.find(hwnd);
    if (named == names_.end()) return DefSubclassProc(hwnd, message, wParam, lParam);
    LiveControl& c = controls_.at(named->second);
    const bool canvas = c.def->kind == ControlKind::DrawPanel;
    switch (message) {
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        if (canvas) {
            paintCanvas(dc, c, false, scale());
        } else {
            const RECT outer = boxPlace(*c.def, scale()).outer;
            paintPicBox(dc, c, scale(), POINT{-outer.left, -outer.top});
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (!canvas) nextFrame(c);
        return 0;
    case WM_LBUTTONDOWN:
        if (canvas) pressOnCanvas(c, wParam, POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        return 0;
    default: break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace gui::win32
