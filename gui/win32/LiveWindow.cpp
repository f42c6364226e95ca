#include "gui/win32/LiveWindow.h"

#include <algorithm>
#include <cmath>

#include "gui/CanvasPicture.h"
#include "gui/EditLimit.h"
#include "gui/Events.h"
#include "gui/Progress.h"
#include "gui/Scale.h"
#include "gui/win32/Clipboard.h"
#include "os/win32/Text.h"

namespace gui::win32 {

namespace {

const wchar_t kWindowClass[] = L"MockshotWindow";
const wchar_t kCanvasClass[] = L"MockshotCanvas";
const wchar_t kPicBoxClass[] = L"MockshotPicBox";
// The ids of our subclass procedures on a window.
constexpr UINT_PTR kWindowSubclass = 1, kChildSubclass = 2;

void registerWindowClass() {
    static bool registered = false;
    if (registered) return;
    // Each window's and child's messages go through the subclass procedure it is given.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"APPICON");
    wc.lpszClassName = kWindowClass;
    registered = RegisterClassExW(&wc) != 0;
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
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

DWORD alignmentStyle(HAlign align, DWORD left, DWORD centre, DWORD right) {
    return align == HAlign::Centre ? centre : align == HAlign::Right ? right : left;
}

}  // namespace

LiveRegistry<LiveWindow>& liveWindows() {
    static LiveRegistry<LiveWindow> all;
    return all;
}

LiveWindow* liveWindow(const std::string& name) {
    return liveWindows().newest(name, [](const LiveWindow& w) { return !w.destroyed(); });
}

LiveWindow* liveWindowOf(HWND hwnd) {
    const HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    for (LiveWindow* w : liveWindows().all())
        if (w->hwnd() && w->hwnd() == root) return w;
    return nullptr;
}

UINT drawnDpi(HWND hwnd) {
    const LiveWindow* w = liveWindowOf(hwnd);
    return w ? w->dpi() : kBaseDpi;
}

std::wstring windowText(HWND hwnd) {
    std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return text;
}

// A fixed frame: caption, system menu and close box; no minimise, maximise or
// sizing, but for a window the person sizes.
// No WS_CLIPCHILDREN: a group box draws only its frame, and the window paints what lies inside it.
static DWORD windowStyle(const WindowDef& def) {
    const DWORD fixed = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    return def.resizable ? fixed | WS_THICKFRAME | WS_MAXIMIZEBOX : fixed;
}

base::Outcome<std::unique_ptr<LiveWindow>> LiveWindow::build(const WindowDef& def) {
    const auto problems = checkDefinition(def);
    if (!problems.empty()) return base::problem(base::Problem::Kind::Invalid, problems.front());
    registerWindowClass();
    std::unique_ptr<LiveWindow> window(new LiveWindow(def));
    window->hwnd_ = CreateWindowExW(0, kWindowClass, os::widen(def.caption).c_str(), windowStyle(def), CW_USEDEFAULT,
                                    CW_USEDEFAULT, def.outerWidth, def.outerHeight, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    if (!window->hwnd_) return base::failure("无法创建窗口 " + def.name + "。");
    SetWindowSubclass(window->hwnd_, windowProc, kWindowSubclass, reinterpret_cast<DWORD_PTR>(window.get()));
    // Files dropped on any of its controls come to the window.
    if (bindsWindowEvent(def, EventKind::FilesDropped)) DragAcceptFiles(window->hwnd_, TRUE);
    const std::string failed = window->createControls({}, window->hwnd_, 0, 0);
    if (!failed.empty()) return base::failure(failed);
    window->dpi_ = window->fittingDpi(dpiOfWindow(window->hwnd_));
    window->layOut();
    // Centred on the whole screen, by integer division.
    RECT outer;
    GetWindowRect(window->hwnd_, &outer);
    const Point at = centredOn(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), outer.right - outer.left,
                               outer.bottom - outer.top);
    SetWindowPos(window->hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    liveWindows().add(window.get());
    return window;
}

void LiveWindow::layOut(bool sizeWindow) {
    // The client area is the tables', scaled; the frame around it is the system's
    // own at the screen's DPI, whatever its caption and borders (Windows 10 and 11
    // draw larger ones).
    if (sizeWindow) {
        const RECT outer = outerRect({0, 0, scaled(clientWidth(def_)), scaled(clientHeight(def_))}, windowStyle(def_),
                                     dpiOfWindow(hwnd_));
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The new fonts go on before the old ones are deleted.
    const std::vector<Font> old = std::exchange(fonts_, {});
    for (auto& [name, live] : controls_) {
        const ControlDef& c = *live.def;
        if (LabelState* label = live.as<LabelState>()) {
            label->inWindow = scaledBy(placeInWindow(c), dpi_);
            label->font = fontFor(c.font);
        }
        if (!live.hwnd) continue;
        const RECT r = scaledBy(live.inParent, dpi_);
        MoveWindow(live.hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
        SendMessageW(live.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(c.font)), FALSE);
        // A picture is decoded anew for the box's pixels at this DPI.
        const PictureBoxState* picture = live.as<PictureBoxState>();
        if (picture && !picture->player.shown().image.isNull()) setPicture(live, picture->player.bytes());
    }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void LiveWindow::fitClientArea() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const double scale = scaleToFit(clientWidth(def_), clientHeight(def_), client.right, client.bottom);
    const UINT dpi = UINT(std::lround(scale * kBaseDpi));
    if (dpi == dpi_) return;
    dpi_ = dpi;
    layOut(false);
}

UINT LiveWindow::fittingDpi(UINT screenDpi) const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!pageCanvas(def_) || screenDpi <= kBaseDpi ||
        !GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor))
        return screenDpi;
    // A page is a picture: shown whole, in the work area less the frame as the system draws it at the screen's DPI.
    const RECT& work = monitor.rcWork;
    const RECT frame = outerRect({0, 0, 0, 0}, windowStyle(def_), screenDpi);
    const double scale = fittingScale(clientWidth(def_), clientHeight(def_), screenDpi / double(kBaseDpi),
                                      (work.right - work.left) - (frame.right - frame.left),
                                      (work.bottom - work.top) - (frame.bottom - frame.top));
    return UINT(std::lround(scale * kBaseDpi));
}

LiveWindow::~LiveWindow() {
    liveWindows().remove(this);
    if (hwnd_) {
        const HWND hwnd = std::exchange(hwnd_, nullptr);  // no handler runs for a window being torn down
        DestroyWindow(hwnd);
    }
}

// The system's window class of a control row, and its style; nullptr for the
// rows that are no window of their own.
static const wchar_t* windowClassOf(const ControlDef& c, DWORD& style) {
    style = WS_CHILD | WS_VISIBLE;
    switch (c.kind) {
    case ControlKind::EditBox:
        // A one-pixel frame, drawn in the skin's colour. Lines longer than a
        // box of lines wrap at its edge, never out of sight.
        style |= WS_TABSTOP | WS_BORDER | alignmentStyle(c.align, ES_LEFT, ES_CENTER, ES_RIGHT);
        style |= c.multiLine ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
        if (c.readOnly) style |= ES_READONLY;
        return L"EDIT";
    case ControlKind::ProgressBar: return PROGRESS_CLASSW;
    case ControlKind::Label:
        // One line, centred upright, as the other system's labels: a face
        // taller than the row's height (a substitute's) then loses nothing.
        style |= SS_NOPREFIX | SS_CENTERIMAGE | alignmentStyle(c.align, SS_LEFTNOWORDWRAP, SS_CENTER, SS_RIGHT);
        return L"STATIC";
    case ControlKind::Button: style |= WS_TABSTOP | BS_OWNERDRAW; return L"BUTTON";
    case ControlKind::CheckBox: style |= WS_TABSTOP | BS_AUTOCHECKBOX; return L"BUTTON";
    case ControlKind::GroupBox: style |= BS_GROUPBOX; return L"BUTTON";
    case ControlKind::DrawPanel: style |= WS_CLIPCHILDREN; return kCanvasClass;
    case ControlKind::PicBox: return kPicBoxClass;
    // Data only: the dialog is made when shown. A transparent label is drawn by
    // the canvas beneath, so nothing of its own covers what lies under it.
    case ControlKind::CommonDlg:
    case ControlKind::TransLabel: break;
    }
    return nullptr;
}

// What a control made takes from its row before it is shown: its handler, its
// skin, its limit, range or tick.
void LiveWindow::setUpControl(const ControlDef& c, HWND hwnd) {
    if (c.kind == ControlKind::DrawPanel || c.kind == ControlKind::PicBox)
        SetWindowSubclass(hwnd, childProc, kChildSubclass, reinterpret_cast<DWORD_PTR>(this));
    if (c.kind == ControlKind::EditBox || c.kind == ControlKind::GroupBox) skinControl(hwnd, c.kind == ControlKind::EditBox);
    if (c.kind == ControlKind::EditBox) SendMessageW(hwnd, EM_LIMITTEXT, editLimit(c.maxLength), 0);
    if (c.kind == ControlKind::ProgressBar) {
        SendMessageW(hwnd, PBM_SETRANGE32, 0, kProgressSteps);
        if (const ColorScheme* skin = currentSkin()) SendMessageW(hwnd, PBM_SETBARCOLOR, 0, colourOf(skin->mark));
    }
    if (c.kind == ControlKind::CheckBox) SendMessageW(hwnd, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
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
        const std::wstring text = os::widen(c.text);
        DWORD style = 0;
        const wchar_t* cls = windowClassOf(c, style);
        if (c.kind == ControlKind::TransLabel) live.state = LabelState{text};
        if (c.kind == ControlKind::PicBox) live.state.emplace<PictureBoxState>();
        if (c.kind == ControlKind::CommonDlg) live.state = FileDialogState{};
        if (!cls) continue;
        // Decoded now, so that a template that is no picture is known at once.
        if (c.kind == ControlKind::DrawPanel && !c.picture.empty() && !canvasHasPicture(c)) return cannotMake(c);
        // Placed, sized and given its font by layOut, once the window's DPI is known.
        live.inParent = RECT{dx + c.x, dy + c.y, dx + c.x + c.width, dy + c.y + c.height};
        live.hwnd = CreateWindowExW(0, cls, text.c_str(), style, 0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr),
                                    nullptr);
        if (!live.hwnd) return cannotMake(c);
        names_[live.hwnd] = c.name;
        setUpControl(c, live.hwnd);
        if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::DrawPanel) {
            const bool holds = c.kind == ControlKind::DrawPanel;  // a canvas holds its picture boxes
            const std::string failed =
                holds ? createControls(c.name, live.hwnd, 0, 0) : createControls(c.name, parent, dx + c.x, dy + c.y);
            if (!failed.empty()) return failed;
        }
    }
    return {};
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
    deliverEvent(def_, control, kind, args);
}

void LiveWindow::startTicking(int milliseconds, std::function<void()> tick) {
    tickers_.push_back(std::move(tick));
    SetTimer(hwnd_, kFirstTicker + tickers_.size() - 1, UINT(milliseconds), nullptr);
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

LRESULT CALLBACK LiveWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR self) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, windowProc, id);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    auto* window = reinterpret_cast<LiveWindow*>(self);
    if (window->destroyed()) return DefSubclassProc(hwnd, message, wParam, lParam);
    return window->handle(message, wParam, lParam);
}

// Check boxes in a skin are drawn whole by the window; the system keeps their
// state and keys. Nothing for any other notification.
std::optional<LRESULT> LiveWindow::drawSkinnedCheckBox(const NMCUSTOMDRAW& item) {
    if (!currentSkin() || item.hdr.code != NM_CUSTOMDRAW) return std::nullopt;
    const LiveControl* c = controlOf(item.hdr.hwndFrom);
    if (!c || c->def->kind != ControlKind::CheckBox) return std::nullopt;
    if (item.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
    // The background a label has here, as the system's own check box would ask for it.
    const LRESULT brush = DefSubclassProc(hwnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(item.hdc),
                                          reinterpret_cast<LPARAM>(item.hdr.hwndFrom));
    drawCheckBox(item, reinterpret_cast<HBRUSH>(brush));
    return CDRF_SKIPDEFAULT;
}

LRESULT LiveWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    switch (message) {
    case WM_COMMAND: {
        const LiveControl* c = controlOf(reinterpret_cast<HWND>(lParam));
        if (HIWORD(wParam) == BN_CLICKED) {
            if (c) {
                const std::string name = c->def->name;
                deliver(name, EventKind::Clicked);
            }
            return 0;
        }
        if (HIWORD(wParam) == EN_CHANGE && c) {
            const std::string name = c->def->name;
            deliver(name, EventKind::Changed);
            return 0;
        }
        break;
    }
    case WM_NOTIFY:
        if (const std::optional<LRESULT> drawn = drawSkinnedCheckBox(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam)))
            return *drawn;
        break;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_BUTTON) break;
        drawButton(*item);
        return TRUE;
    }
    case WM_CONTEXTMENU: {
        // A right click on a control with a menu of its own; else on the canvas
        // or the picture box, which pass it up, or the menu key.
        if (const LiveControl* c = controlOf(reinterpret_cast<HWND>(wParam))) {
            const std::string name = c->def->name;
            const bool bound = std::any_of(def_.events.begin(), def_.events.end(), [&](const EventBinding& b) {
                return b.kind == EventKind::MenuAsked && b.control == name;
            });
            if (bound) {
                deliver(name, EventKind::MenuAsked);
                return 0;
            }
        }
        if (!bindsWindowEvent(def_, EventKind::MenuAsked)) break;
        deliver({}, EventKind::MenuAsked);
        return 0;
    }
    case WM_DROPFILES: {
        const auto files = reinterpret_cast<HDROP>(wParam);
        EventArgs args;
        args.paths = filesOf(files);
        DragFinish(files);
        if (!args.paths.empty()) deliver({}, EventKind::FilesDropped, args);
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved to a screen of another DPI: where the system suggests, laid out
        // and drawn anew there. A window the person sizes takes the size
        // suggested too, and fits its page to it.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        if (def_.resizable) {
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        dpi_ = fittingDpi(HIWORD(wParam));
        layOut();
        return 0;
    }
    case WM_SIZE:
        if (def_.resizable && wParam != SIZE_MINIMIZED) fitClientArea();
        break;
    case WM_GETMINMAXINFO:
        if (def_.resizable) {
            const UINT screen = dpiOfWindow(hwnd);
            const RECT least = outerRect({0, 0, scaledBy(kMinResizedWidth, screen), scaledBy(kMinResizedHeight, screen)},
                                         windowStyle(def_), screen);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {least.right - least.left, least.bottom - least.top};
            return 0;
        }
        break;
    case WM_CLOSE:
        // The person closed it: the handlers hear of it before it goes.
        deliver({}, EventKind::Closed);
        if (destroyed()) return 0;
        break;
    case WM_TIMER:
        if (wParam >= kFirstTicker && wParam < kFirstTicker + tickers_.size()) {
            // The tick may close this window: it runs from a copy.
            const std::function<void()> tick = tickers_[wParam - kFirstTicker];
            tick();
            return 0;
        }
        break;
    case WM_DESTROY: {
        hwnd_ = nullptr;
        // The last window of the program gone ends its message loop.
        const auto& all = liveWindows().all();
        if (std::none_of(all.begin(), all.end(), [](const LiveWindow* w) { return !w->destroyed(); })) PostQuitMessage(0);
        return 0;
    }
    default: break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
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
    // An edit box copies its own text: only a window that binds Ctrl+C takes it.
    if (message.wParam == 'C' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
        bindsWindowEvent(window->definition(), EventKind::CopyAsked)) {
        window->deliver({}, EventKind::CopyAsked);
        return true;
    }
    // Ctrl+V pastes a picture into the window, wherever the focus is; text stays an edit box's.
    if (message.wParam == 'V' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
        bindsWindowEvent(window->definition(), EventKind::PasteAsked) && clipboardOffersPicture()) {
        window->deliver({}, EventKind::PasteAsked);
        return true;
    }
    return false;
}

}  // namespace gui::win32
