#include "platform/win32/LiveWindow.h"

#include <algorithm>
#include <vector>

#include "platform/win32/Text.h"

namespace platform::win32 {

namespace {

const wchar_t kWindowClass[] = L"MockshotWindow";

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
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    window->hwnd_ = CreateWindowExW(0, kWindowClass, widen(def.caption).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                    def.outerWidth, def.outerHeight, nullptr, nullptr, GetModuleHandleW(nullptr),
                                    nullptr);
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
    const Point at = centredOn(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), def.outerWidth,
                               def.outerHeight);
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
            style |= WS_TABSTOP | ES_AUTOHSCROLL | alignmentStyle(c.align, ES_LEFT, ES_CENTER, ES_RIGHT);
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Label:
            cls = L"STATIC";
            style |= SS_NOPREFIX | alignmentStyle(c.align, SS_LEFT, SS_CENTER, SS_RIGHT);
            break;
        case ControlKind::Button: cls = L"BUTTON", style |= WS_TABSTOP | BS_PUSHBUTTON; break;
        case ControlKind::CheckBox: cls = L"BUTTON", style |= WS_TABSTOP | BS_AUTOCHECKBOX; break;
        case ControlKind::GroupBox: cls = L"BUTTON", style |= BS_GROUPBOX; break;
        case ControlKind::CommonDlg: continue;  // data only: the dialog is made when shown
        case ControlKind::DrawPanel:
        case ControlKind::PicBox:
        case ControlKind::TransLabel:
            return c.name + "：这个系统上还不能创建 " + kindName(c.kind) + "。";
        }
        live.hwnd = CreateWindowExW(exStyle, cls, text.c_str(), style, dx + c.x, dy + c.y, c.width, c.height, parent,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!live.hwnd) return c.name + "：无法创建 " + kindName(c.kind) + "。";
        names_[live.hwnd] = c.name;
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        if (!c.font.isDefault()) {
            font = CreateFontW(-c.font.pixelHeight, 0, 0, 0, c.font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                               widen(c.font.face).c_str());
            fonts_.push_back(font);
        }
        SendMessageW(live.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (c.kind == ControlKind::EditBox) SendMessageW(live.hwnd, EM_LIMITTEXT, c.maxLength > 0 ? c.maxLength : 32767, 0);
        if (c.kind == ControlKind::CheckBox) SendMessageW(live.hwnd, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (c.kind == ControlKind::GroupBox) {
            const std::string failed = createControls(c.name, parent, dx + c.x, dy + c.y);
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
