#include "platform/win32/LiveWindow.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <vector>

#include <commctrl.h>

#include "platform/picture/Picture.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Text.h"

namespace platform::win32 {

namespace {

const wchar_t kWindowClass[] = L"MockshotWindow";
const wchar_t kCanvasClass[] = L"MockshotCanvas";
const wchar_t kPicBoxClass[] = L"MockshotPicBox";
constexpr COLORREF kPicBoxFrame = RGB(200, 200, 200);

std::vector<LiveWindow*>& registry() {
    static std::vector<LiveWindow*> all;
    return all;
}

void registerWindowClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window as it is created
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"APPICON");
    wc.lpszClassName = kWindowClass;
    registered = RegisterClassExW(&wc) != 0;
    // The canvas and the picture box paint every pixel themselves.
    WNDCLASSEXW child{};
    child.cbSize = sizeof child;
    child.lpfnWndProc = DefWindowProcW;
    child.hInstance = GetModuleHandleW(nullptr);
    child.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    for (const wchar_t* name : {kCanvasClass, kPicBoxClass}) {
        child.lpszClassName = name;
        registered = RegisterClassExW(&child) != 0 && registered;
    }
}

// A picture the program carries (":/templates/velora.jpg"), from the
// executable's resources, where it is named TEMPLATES_VELORA_JPG.
std::vector<std::uint8_t> resourceBytes(const std::string& path) {
    std::wstring name;
    for (const char c : path.starts_with(":/") ? path.substr(2) : path)
        name += std::isalnum(static_cast<unsigned char>(c)) ? wchar_t(std::toupper(static_cast<unsigned char>(c))) : L'_';
    const HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    const HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const auto* data = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
    if (!data) return {};
    return std::vector<std::uint8_t>(data, data + SizeofResource(nullptr, found));
}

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

// A picture with see-through parts as the white box shows it.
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

const ColorScheme* currentSkin = nullptr;

COLORREF colourOf(Rgb c) { return RGB(c.r, c.g, c.b); }

// The controls whose frames the skin draws: their system procedures, and whether they are edit boxes.
struct Skinned {
    WNDPROC system;
    bool edit;
};
std::map<HWND, Skinned>& skinnedControls() {
    static std::map<HWND, Skinned> all;
    return all;
}

void frameRect(HDC dc, RECT r, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

// Edit boxes keep the system's drawing inside a one-pixel frame; group boxes
// become a flat frame. Both in the skin's colours, when there is a skin.
LRESULT CALLBACK skinnedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto [system, edit] = skinnedControls().at(hwnd);
    if (message == WM_NCDESTROY) {
        skinnedControls().erase(hwnd);
        return CallWindowProcW(system, hwnd, message, wParam, lParam);
    }
    // An edit box draws the frame of WS_BORDER itself, inside its client area:
    // the skin's frame goes over it once the box has painted.
    if (currentSkin && edit && message == WM_PAINT) {
        const LRESULT result = CallWindowProcW(system, hwnd, message, wParam, lParam);
        const HDC dc = GetDC(hwnd);
        RECT r;
        GetClientRect(hwnd, &r);
        frameRect(dc, r, colourOf(GetFocus() == hwnd ? currentSkin->hoverFrame : currentSkin->frame));
        ReleaseDC(hwnd, dc);
        return result;
    }
    if (edit && (message == WM_SETFOCUS || message == WM_KILLFOCUS)) {
        const LRESULT result = CallWindowProcW(system, hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    if (currentSkin && !edit && message == WM_PAINT) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        frameRect(dc, r, colourOf(currentSkin->frame));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return CallWindowProcW(system, hwnd, message, wParam, lParam);
}

void skinned(HWND hwnd, bool edit) {
    skinnedControls()[hwnd] = {reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)), edit};
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&skinnedProc));
}

// A vertical gradient, top colour to bottom colour, over the rectangle.
void fillGradient(HDC dc, RECT r, Rgb top, Rgb bottom) {
    const int height = std::max(1, int(r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y) {
        const int t = y - r.top;
        auto mix = [&](int a, int b) { return a + (b - a) * t / height; };
        const HBRUSH line = CreateSolidBrush(RGB(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)));
        RECT row{r.left, y, r.right, y + 1};
        FillRect(dc, &row, line);
        DeleteObject(line);
    }
}

// A push button: a face of the skin's gradient in a frame of its colour (the
// focused or pressed one in its stronger colour), or the system's own.
void drawButton(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    const RECT r = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED, focused = item.itemState & ODS_FOCUS;
    if (!currentSkin) {
        RECT face = r;
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    } else {
        fillGradient(dc, r, pressed ? currentSkin->pressedTop : currentSkin->faceTop,
                     pressed ? currentSkin->pressedBottom : currentSkin->faceBottom);
        frameRect(dc, r, colourOf(pressed || focused ? currentSkin->hoverFrame : currentSkin->frame));
    }
    const std::wstring text = windowText(item.hwndItem);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(item.hwndItem) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT area = r;
    if (pressed) OffsetRect(&area, 1, 1);
    DrawTextW(dc, text.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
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

// A check box in the skin, drawn whole in place of the system's: an 11-pixel
// box (white to the scheme's face, framed in its colour, stronger under the
// pointer) with the tick when checked, and the text 2 pixels after it. The
// system's box and gap are wider: in the tables' 56 pixels they cut the last
// letter of "Sundok"; a text still too wide is narrowed, never cut.
void drawCheckBox(const NMCUSTOMDRAW& item, HBRUSH background) {
    const HDC dc = item.hdc;
    const RECT r = item.rc;
    FillRect(dc, &r, background);
    const int top = r.top + (r.bottom - r.top - kCheckBoxSize) / 2;
    const RECT box{r.left, top, r.left + kCheckBoxSize, top + kCheckBoxSize};
    fillGradient(dc, box, {255, 255, 255}, currentSkin->faceBottom);
    frameRect(dc, box, colourOf(item.uItemState & CDIS_HOT ? currentSkin->hoverFrame : currentSkin->frame));
    if (SendMessageW(item.hdr.hwndFrom, BM_GETCHECK, 0, 0) == BST_CHECKED)
        for (int y = 0; y < kTickSize; ++y)
            for (int x = 0; x < kTickSize; ++x)
                if (kTick[y][x] == '#') SetPixel(dc, box.left + 1 + x, box.top + 1 + y, colourOf(currentSkin->mark));

    const std::wstring text = windowText(item.hdr.hwndFrom);
    RECT area{box.right + kCheckBoxSpacing, r.top, r.right, r.bottom};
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

DWORD alignmentStyle(HAlign align, DWORD left, DWORD centre, DWORD right) {
    return align == HAlign::Centre ? centre : align == HAlign::Right ? right : left;
}

}  // namespace

LiveWindow* liveWindow(const std::string& name) {
    auto& all = registry();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!(*it)->destroyed() && (*it)->definition().name == name) return *it;
    return nullptr;
}

std::wstring windowText(HWND hwnd) {
    std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return text;
}

LiveWindow* liveWindowOf(HWND hwnd) {
    const HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    for (LiveWindow* w : registry())
        if (w->hwnd() && w->hwnd() == root) return w;
    return nullptr;
}

std::unique_ptr<LiveWindow> LiveWindow::build(const WindowDef& def, std::string* error) {
    const auto problems = checkDefinition(def);
    if (!problems.empty()) {
        if (error) *error = problems.front();
        return nullptr;
    }
    registerWindowClass();
    std::unique_ptr<LiveWindow> window(new LiveWindow(def));
    // A fixed frame: caption, system menu and close box; no minimise, maximise or sizing.
    // No WS_CLIPCHILDREN: a group box draws only its frame, and the window paints what lies inside it.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // The client area is the tables'; the frame around it is the system's own,
    // whatever its caption and borders (Windows 10 and 11 draw larger ones).
    RECT outer{0, 0, clientWidth(def), clientHeight(def)};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const int outerWidth = outer.right - outer.left, outerHeight = outer.bottom - outer.top;
    window->hwnd_ = CreateWindowExW(0, kWindowClass, widen(def.caption).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                    outerWidth, outerHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window->hwnd_) {
        if (error) *error = "无法创建窗口 " + def.name + "。";
        return nullptr;
    }
    SetWindowLongPtrW(window->hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
    SetWindowLongPtrW(window->hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LiveWindow::windowProc));
    const std::string failed = window->createControls({}, window->hwnd_, 0, 0);
    if (!failed.empty()) {
        if (error) *error = failed;
        return nullptr;
    }
    // Centred on the whole screen, by integer division.
    const Point at = centredOn(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), outerWidth, outerHeight);
    SetWindowPos(window->hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    registry().push_back(window.get());
    return window;
}

LiveWindow::~LiveWindow() {
    std::erase(registry(), this);
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    for (HFONT font : fonts_) DeleteObject(font);
}

// Win32 puts each new sibling on top, so the rows of one parent are made from
// the bottom of the table up. A group box holds no windows: its rows become
// children of the window, placed by the group box's corner, and lie above it.
std::string LiveWindow::createControls(const std::string& parentName, HWND parent, int dx, int dy) {
    for (auto it = def_.controls.rbegin(); it != def_.controls.rend(); ++it) {
        const ControlDef& c = *it;
        if (c.parent != parentName) continue;
        LiveControl& live = controls_[c.name];
        live.def = &c;
        const std::wstring text = widen(c.text);
        const DWORD child = WS_CHILD | WS_VISIBLE;
        const wchar_t* cls = nullptr;
        DWORD style = child, exStyle = 0;
        switch (c.kind) {
        case ControlKind::EditBox:
            cls = L"EDIT";
            // A one-pixel frame, drawn in the skin's colour.
            style |= WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | alignmentStyle(c.align, ES_LEFT, ES_CENTER, ES_RIGHT);
            break;
        case ControlKind::Label:
            cls = L"STATIC";
            style |= SS_NOPREFIX | alignmentStyle(c.align, SS_LEFTNOWORDWRAP, SS_CENTER, SS_RIGHT);
            break;
        case ControlKind::Button: cls = L"BUTTON", style |= WS_TABSTOP | BS_OWNERDRAW; break;
        case ControlKind::CheckBox: cls = L"BUTTON", style |= WS_TABSTOP | BS_AUTOCHECKBOX; break;
        case ControlKind::GroupBox: cls = L"BUTTON", style |= BS_GROUPBOX; break;
        case ControlKind::CommonDlg: continue;  // data only: the dialog is made when shown
        case ControlKind::TransLabel:
            // Not a window: the canvas beneath draws it, so nothing of its own covers what lies under it.
            live.text = text;
            live.inWindow = placeInWindow(c);
            live.font = fontFor(c.font);
            continue;
        case ControlKind::DrawPanel: {
            cls = kCanvasClass;
            style |= WS_CLIPCHILDREN;
            if (!c.picture.empty()) {
                const auto bytes = resourceBytes(c.picture);
                live.background = picture::decodePicture(bytes.data(), bytes.size());
                if (live.background.isNull()) return c.name + "：找不到它的背景图片 " + c.picture + "。";
            }
            break;
        }
        case ControlKind::PicBox: cls = kPicBoxClass; break;
        }
        live.hwnd = CreateWindowExW(exStyle, cls, text.c_str(), style, dx + c.x, dy + c.y, c.width, c.height, parent,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!live.hwnd) return c.name + "：无法创建 " + kindName(c.kind) + "。";
        names_[live.hwnd] = c.name;
        if (c.kind == ControlKind::DrawPanel || c.kind == ControlKind::PicBox) {
            SetWindowLongPtrW(live.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            SetWindowLongPtrW(live.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LiveWindow::childProc));
        }
        SendMessageW(live.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(c.font)), FALSE);
        if (c.kind == ControlKind::EditBox || c.kind == ControlKind::GroupBox)
            skinned(live.hwnd, c.kind == ControlKind::EditBox);
        if (c.kind == ControlKind::EditBox) SendMessageW(live.hwnd, EM_LIMITTEXT, c.maxLength > 0 ? c.maxLength : 32767, 0);
        if (c.kind == ControlKind::CheckBox) SendMessageW(live.hwnd, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::DrawPanel) {
            const bool holds = c.kind == ControlKind::DrawPanel;  // a canvas holds its picture boxes
            const std::string failed =
                holds ? createControls(c.name, live.hwnd, 0, 0) : createControls(c.name, parent, dx + c.x, dy + c.y);
            if (!failed.empty()) return failed;
        }
    }
    return {};
}

// The face by its name, with its character height and weight; the system's
// default GUI font for a row without one. The window deletes what it made.
HFONT LiveWindow::fontFor(const FontDef& font) {
    if (font.isDefault()) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const HFONT made = CreateFontW(-font.pixelHeight, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                                   installedFace(font.face).c_str());
    fonts_.push_back(made);
    return made;
}

RECT LiveWindow::placeInWindow(const ControlDef& c) const {
    RECT r{c.x, c.y, c.x + c.width, c.y + c.height};
    for (const ControlDef* p = findControl(def_, c.parent); p; p = findControl(def_, p->parent)) OffsetRect(&r, p->x, p->y);
    return r;
}

std::vector<const LiveControl*> LiveWindow::labelsOver(const LiveControl& canvas) const {
    // Its own labels, then the window's labels listed above it; each from the bottom of the table up.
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
            const LiveControl& label = controls_.at(it->name);
            if ((own && mine) || (overIt && IntersectRect(&meet, &label.inWindow, &area))) labels.push_back(&label);
        }
    }
    return labels;
}

void LiveWindow::paintCanvas(HDC dc, const LiveControl& canvas, bool withBoxes) const {
    const RECT area = placeInWindow(*canvas.def);
    RECT all{0, 0, area.right - area.left, area.bottom - area.top};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    if (!canvas.background.isNull()) {
        const BITMAPINFO info = bitmapInfoOf(canvas.background);
        SetDIBitsToDevice(dc, 0, 0, DWORD(canvas.background.width()), DWORD(canvas.background.height()), 0, 0, 0,
                          UINT(canvas.background.height()), canvas.background.data(), &info, DIB_RGB_COLORS);
    }
    if (withBoxes)
        for (const ControlDef& c : def_.controls)
            if (c.kind == ControlKind::PicBox && c.parent == canvas.def->name)
                paintPicBox(dc, controls_.at(c.name), POINT{c.x, c.y});
    SetBkMode(dc, TRANSPARENT);
    for (const LiveControl* label : labelsOver(canvas)) {
        if (label->text.empty()) continue;
        RECT r = label->inWindow;
        OffsetRect(&r, -area.left, -area.top);
        const HGDIOBJ old = SelectObject(dc, label->font);
        SetTextColor(dc, RGB(label->def->color.r, label->def->color.g, label->def->color.b));
        const UINT align = label->def->align == HAlign::Centre  ? DT_CENTER
                           : label->def->align == HAlign::Right ? DT_RIGHT
                                                                : DT_LEFT;
        // One line, centred upright, cut at the label's edges; & marks a mnemonic.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        DrawTextW(dc, label->text.c_str(), int(label->text.size()), &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        RestoreDC(dc, saved);
        SelectObject(dc, old);
    }
}

void LiveWindow::paintPicBox(HDC dc, const LiveControl& box, POINT at) const {
    RECT r{at.x, at.y, at.x + box.def->width, at.y + box.def->height};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HBRUSH frame = CreateSolidBrush(kPicBoxFrame);
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    InflateRect(&r, -kPictureFrame, -kPictureFrame);
    if (box.shown.isNull() || IsRectEmpty(&r)) return;
    // Stretched over the whole inside, proportions not kept, smoothly.
    const BITMAPINFO info = bitmapInfoOf(box.shown);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, box.shown.width(), box.shown.height(),
                  box.shown.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void LiveWindow::setLabelText(LiveControl& label, const std::wstring& text) {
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

bool LiveWindow::setPicture(LiveControl& box, SharedBytes bytes) {
    KillTimer(box.hwnd, 1);
    box.animation.reset();
    box.bytes = std::move(bytes);
    const std::uint8_t* data = box.bytes ? box.bytes->data() : nullptr;
    const std::size_t size = box.bytes ? box.bytes->size() : 0;
    const picture::Size inner{box.def->width - 2 * kPictureFrame, box.def->height - 2 * kPictureFrame};
    if (picture::recognise(data, size) != picture::PictureFormat::Gif) {
        showFrame(box, picture::decodePicture(data, size, inner));
        return !box.shown.isNull();
    }
    auto gif = std::make_unique<picture::GifAnimation>(data, size, inner);
    if (!gif->advance()) {
        showFrame(box, {});
        return false;
    }
    showFrame(box, gif->canvas());
    if (gif->isAnimated()) {
        box.animation = std::move(gif);
        SetTimer(box.hwnd, 1, UINT(box.animation->shownDelayMs()), nullptr);
    }
    return true;
}

void LiveWindow::showFrame(LiveControl& box, picture::Image frame) {
    box.shown = overWhite(std::move(frame));
    InvalidateRect(box.hwnd, nullptr, FALSE);
}

void LiveWindow::nextFrame(LiveControl& box) {
    KillTimer(box.hwnd, 1);
    if (!box.animation) return;
    // After the last frame the animation starts again; it ends only when not even the first can be shown.
    if (!box.animation->advance()) {
        box.animation.reset();
        return;
    }
    showFrame(box, box.animation->canvas());
    SetTimer(box.hwnd, 1, UINT(box.animation->shownDelayMs()), nullptr);
}

picture::Image LiveWindow::capture(const LiveControl& canvas) {
    const int width = canvas.def->width, height = canvas.def->height;
    picture::Image shot(width, height);
    if (shot.isNull()) return {};
    // Drawn into a bitmap of the canvas's own pixels, not grabbed from the screen:
    // other windows over it and the screen's scaling change nothing.
    BITMAPINFO info = bitmapInfoOf(shot);
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        DeleteDC(dc);
        return {};
    }
    const HGDIOBJ old = SelectObject(dc, bitmap);
    paintCanvas(dc, canvas, true);
    GdiFlush();
    const auto* pixels = static_cast<const picture::Pixel*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) shot.row(y)[x] = pixels[std::size_t(y) * width + x] | 0xFF000000u;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return shot;
}

LiveControl* LiveWindow::control(const std::string& name) {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

const LiveControl* LiveWindow::controlOf(HWND hwnd) const {
    const auto it = names_.find(hwnd);
    if (it == names_.end()) return nullptr;
    return &controls_.at(it->second);
}

void LiveWindow::deliver(const std::string& control, EventKind kind, const EventArgs& args) {
    // A handler may close this window: the bindings are read from a copy.
    const std::vector<EventBinding> events = def_.events;
    for (const auto& binding : events)
        if (binding.kind == kind && binding.control == control) binding.handler(args);
}

void LiveWindow::moveFocus(bool backwards) {
    const auto& order = def_.tabOrder;
    if (order.empty()) return;
    const LiveControl* focused = controlOf(GetFocus());
    auto at = focused ? std::find(order.begin(), order.end(), focused->def->name) : order.end();
    std::size_t index = at == order.end() ? (backwards ? 0 : order.size() - 1) : std::size_t(at - order.begin());
    for (std::size_t step = 0; step < order.size(); ++step) {
        index = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
        const LiveControl* next = control(order[index]);
        if (next && next->hwnd && IsWindowEnabled(next->hwnd) && IsWindowVisible(next->hwnd)) {
            SetFocus(next->hwnd);
            if (next->def->kind == ControlKind::EditBox) SendMessageW(next->hwnd, EM_SETSEL, 0, -1);
            return;
        }
    }
}

LRESULT CALLBACK LiveWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<LiveWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT LiveWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            if (const LiveControl* c = controlOf(reinterpret_cast<HWND>(lParam))) {
                const std::string name = c->def->name;
                deliver(name, EventKind::Clicked);
            }
            return 0;
        }
        break;
    case WM_NOTIFY: {
        // Check boxes in a skin are drawn whole by the window; the system keeps their state and keys.
        const auto* item = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
        if (!currentSkin || item->hdr.code != NM_CUSTOMDRAW) break;
        const LiveControl* c = controlOf(item->hdr.hwndFrom);
        if (!c || c->def->kind != ControlKind::CheckBox) break;
        if (item->dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
        // The background a label has here, as the system's own check box would ask for it.
        const LRESULT brush = DefWindowProcW(hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(item->hdc),
                                             reinterpret_cast<LPARAM>(item->hdr.hwndFrom));
        drawCheckBox(*item, reinterpret_cast<HBRUSH>(brush));
        return CDRF_SKIPDEFAULT;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_BUTTON) break;
        drawButton(*item);
        return TRUE;
    }
    case WM_DESTROY:
        hwnd_ = nullptr;
        // The last window of the program gone ends its message loop.
        if (std::none_of(registry().begin(), registry().end(), [](LiveWindow* w) { return !w->destroyed(); }))
            PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK LiveWindow::childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<LiveWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || self->destroyed()) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handleChild(hwnd, message, wParam, lParam);
}

LRESULT LiveWindow::handleChild(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto named = names_.find(hwnd);
    if (named == names_.end()) return DefWindowProcW(hwnd, message, wParam, lParam);
    LiveControl& c = controls_.at(named->second);
    const bool canvas = c.def->kind == ControlKind::DrawPanel;
    switch (message) {
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        if (canvas) paintCanvas(dc, c, false);
        else paintPicBox(dc, c, POINT{0, 0});
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (!canvas) nextFrame(c);
        return 0;
    case WM_LBUTTONDOWN: {
        // A press on the picture box or on a figure stays there: only the bare canvas saves.
        if (!canvas) return 0;
        const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
        const RECT area = placeInWindow(*c.def);
        for (const LiveControl* label : labelsOver(c)) {
            RECT r = label->inWindow;
            OffsetRect(&r, -area.left, -area.top);
            if (PtInRect(&r, at)) return 0;
        }
        EventArgs args;
        args.x = at.x;
        args.y = at.y;
        args.ctrl = wParam & MK_CONTROL;
        args.shift = wParam & MK_SHIFT;
        args.alt = GetKeyState(VK_MENU) < 0;
        const std::string name = c.def->name;
        deliver(name, EventKind::LeftPressed, args);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

static int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen) {
    *reinterpret_cast<bool*>(seen) = true;
    return 0;  // one is enough
}

bool faceInstalled(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    const HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &wanted, &noteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

std::wstring installedFace(const std::string& face) {
    static std::map<std::string, std::wstring> known;
    if (const auto it = known.find(face); it != known.end()) return it->second;
    const std::wstring own = widen(face);
    const bool serif = face == "宋体" || face == "新宋体";
    const std::wstring serifFaces[] = {own, L"SimSun", L"NSimSun", L"Microsoft YaHei", L"SimHei", L"Noto Serif CJK SC"};
    const std::wstring plainFaces[] = {own, L"Microsoft YaHei", L"SimHei", L"SimSun", L"NSimSun", L"Noto Sans CJK SC"};
    std::wstring chosen = own;
    for (const std::wstring& candidate : serif ? serifFaces : plainFaces)
        if (faceInstalled(candidate)) {
            chosen = candidate;
            break;
        }
    return known[face] = chosen;
}

void setSkin(SkinScheme scheme) {
    currentSkin = &colorScheme(scheme);
    for (LiveWindow* w : registry())
        if (w->hwnd()) RedrawWindow(w->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
}

bool handleTableKeys(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    LiveWindow* window = liveWindowOf(message.hwnd);
    if (!window) return false;
    if (message.wParam == VK_TAB) {
        window->moveFocus(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    if (message.wParam == VK_ESCAPE && window->definition().escapeCloses) {
        PostMessageW(window->hwnd(), WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

}  // namespace platform::win32
