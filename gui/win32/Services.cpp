/*
 * Carries out the program's requests on windows with Win32 calls, finding a window and its
 * controls by name at the time of the call. Loading builds a window, runs its Created handler and
 * then either leaves it to the program's message loop or, for a modal one, runs a loop of its own
 * until the window is gone. The reads and writes act on live windows: a control with a window of
 * its own is sent messages, while labels, picture boxes and file dialogs are reached through their
 * kept state. System dialogs, the popup menu and the clipboard take the active window as owner
 * when it is one of ours.
 */
#include "gui/EditLimit.h"
#include "gui/Events.h"
#include "gui/FileFilter.h"
#include "gui/Headless.h"
#include "gui/Progress.h"
#include "gui/Services.h"
#include "gui/SystemDialogs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
// windows.h before the headers of its parts.
#include <windows.h>
#include <commdlg.h>
#include <commctrl.h>
#include <shellapi.h>

#include "gui/win32/Clipboard.h"
#include "gui/win32/LiveWindow.h"
#include "os/win32/Text.h"
#include "picture/BitmapEncoder.h"
#include "picture/Decoders.h"
#include "picture/Picture.h"

namespace gui {

using win32::FileDialogState;
using win32::LabelState;
using win32::LiveControl;
using win32::LiveWindow;
using win32::PictureBoxState;

namespace {

// A session of the commands: windows are made and drawn in memory, never shown.
bool headless = false;

// The modeless windows, owned here until they are destroyed.
std::vector<std::unique_ptr<LiveWindow>>& modelessWindows() {
    // Held by unique_ptr, so a window's object keeps its address while the list grows or drops
    // others.
    static std::vector<std::unique_ptr<LiveWindow>> all;
    return all;
}

// The control a handler names in a live window; a name the window's table
// lacks is a mistake, said loudly.
LiveControl* controlOf(LiveWindow* w, const std::string& control) {
    // A window that is not live is no mistake: the caller gets null without a report, and only an
    // unknown control name is reported.
    if (!w) return nullptr;
    LiveControl* c = w->control(control);
    if (!c) unknownControl(w->definition().name, control);
    return c;
}

// A result that is not null is still no promise of a window handle: labels and dialogs have none,
// so callers that send messages check hwnd as well.
LiveControl* find(const std::string& window, const std::string& control) {
    return controlOf(win32::liveWindow(window), control);
}

// One message: the table's keys first, then the system's own handling.
void dispatch(MSG& message) {
    // A key the tables handle must stop here; passed on, it would also reach the focused control
    // as ordinary input. Both the program's loop and a modal window's loop come through here, so
    // keys act alike in them.
    if (win32::handleTableKeys(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// Shows a window drawn whole, its controls and their texts with it, before
// the program goes on: never a frame of bare background while the first
// glyphs of a face load or a sheet is read.
void showWhole(HWND hwnd) {
    // ShowWindow alone leaves painting to later WM_PAINT messages. RDW_UPDATENOW has the window
    // and its children paint before the call returns.
    ShowWindow(hwnd, SW_SHOW);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// GetActiveWindow answers for the calling thread only, and null is a valid result here: the
// dialogs then open without an owner.
HWND activeOwner() {
    const HWND active = GetActiveWindow();
    return win32::liveWindowOf(active) ? active : nullptr;
}

}  // namespace

// A modeless window is handed to the list and the call returns at once; a modal one stays owned by
// this call, which returns only after the window is gone or the message loop ends.
base::Done loadWindow(const WindowDef& def, Modality modality) {
    // A modeless window that has closed leaves its object in the list with a null handle. Such
    // objects are dropped at the next load or unload.
    std::erase_if(modelessWindows(), [](const auto& w) { return w->destroyed(); });
    auto built = LiveWindow::build(def);
    if (!built) return built.problem();
    std::unique_ptr<LiveWindow> window = std::move(*built);
    // The empty control name stands for the window itself. The handler runs while the window is
    // still hidden, so what it writes into the controls is there in the first frame shown.
    window->deliver({}, EventKind::Created);
    const HWND hwnd = window->hwnd();
    if (modality == Modality::Modeless) {
        if (!headless) {
            showWhole(hwnd);
            // Focus is given after the window is shown. A first focus that names no control, or
            // one without a window of its own, leaves the focus as it is.
            if (const LiveControl* first = window->control(def.firstFocus); first && first->hwnd) SetFocus(first->hwnd);
        }
        modelessWindows().push_back(std::move(window));
        return {};
    }
    // Modal: every other window of the program takes no input until this one is gone.
    std::vector<HWND> disabled;
    // Only windows still enabled are disabled and noted. If a modal window opens a second one, the
    // second finds them disabled already, notes none, and so cannot enable them while the first is
    // still open.
    for (const auto& other : modelessWindows())
        if (!other->destroyed() && IsWindowEnabled(other->hwnd())) {
            EnableWindow(other->hwnd(), FALSE);
            disabled.push_back(other->hwnd());
        }
    showWhole(hwnd);
    if (const LiveControl* first = window->control(def.firstFocus); first && first->hwnd) SetFocus(first->hwnd);
    MSG message;
    bool quit = false;
    // Checked after each message, since a handler run by dispatch may have destroyed the window.
    while (!window->destroyed()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT and -1 for an error; both end this loop, but only 0 is
        // a request to quit. WM_QUIT is taken off the queue here, so it has to be posted again
        // below, with its exit code from wParam, or the outer loop would go on waiting.
        if (got <= 0) {
            quit = got == 0;
            break;
        }
        dispatch(message);
    }
    for (HWND h : disabled) EnableWindow(h, TRUE);
    // Activation goes to the first window that was disabled; when there was none, it stays where
    // the system put it.
    if (!disabled.empty()) SetActiveWindow(disabled.front());
    // After WM_QUIT or an error the window may still exist, so its object is released before the
    // quit is posted again.
    window.reset();
    if (quit) PostQuitMessage(int(message.wParam));  // the outer loop ends too
    return {};
}

void unloadWindow(const std::string& window) {
    // A modal window is not in the list: destroying it ends the loop in loadWindow, which then
    // frees the object itself.
    if (LiveWindow* w = win32::liveWindow(window)) DestroyWindow(w->hwnd());
    std::erase_if(modelessWindows(), [](const auto& w) { return w->destroyed(); });
}

bool windowLoaded(const std::string& window) { return win32::liveWindow(window) != nullptr; }

std::optional<WindowPlace> windowPlace(const std::string& window) {
    const LiveWindow* w = win32::liveWindow(window);
    if (!w) return std::nullopt;
    RECT frame{}, client{};
    MONITORINFOEXW monitor{};
    // The size has to be set before the call: it tells GetMonitorInfoW that this is the extended
    // structure, the one with room for the device name.
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(w->hwnd(), &frame) || !GetClientRect(w->hwnd(), &client) ||
        !MapWindowPoints(w->hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2) ||
        !GetMonitorInfoW(MonitorFromWindow(w->hwnd(), MONITOR_DEFAULTTONEAREST), &monitor))
        return std::nullopt;
    const RECT& work = monitor.rcWork;
    // The system's rectangles hold right and bottom edges, while these hold width and height: left
    // 100 and right 900 become x 100 and width 800. The client area is in screen coordinates by
    // now, like the frame. On a screen at 150 %, unitsPerPixel is 1.5.
    return WindowPlace{.frame = {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top},
                       .client = {client.left, client.top, client.right - client.left, client.bottom - client.top},
                       .workArea = {work.left, work.top, work.right - work.left, work.bottom - work.top},
                       .screen = os::narrow(monitor.szDevice),
                       .unitsPerPixel = win32::dpiOfWindow(w->hwnd()) / double(win32::kBaseDpi)};
}

// The rectangle is in screen pixels and means either the whole frame or the client area alone; the
// latter is first grown by the borders and caption that the window's style calls for.
void placeWindow(const std::string& window, const Rect& rect, PlaceOf of) {
    const LiveWindow* w = win32::liveWindow(window);
    if (!w) return;
    RECT outer{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    // The frame the system draws round that client area at the DPI of the screen it is on.
    if (of == PlaceOf::ClientArea)
        outer = win32::outerRect(outer, DWORD(GetWindowLongW(w->hwnd(), GWL_STYLE)), win32::dpiOfWindow(w->hwnd()));
    // SWP_NOZORDER makes the null second argument ignored, so the window keeps its place in the
    // stack, and SWP_NOACTIVATE leaves the focus where it was.
    SetWindowPos(w->hwnd(), nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// 0 means that no such window is live; a live one gives at least 1, as its DPI never goes below
// 100 %.
double pageScale(const std::string& window) {
    const LiveWindow* w = win32::liveWindow(window);
    return w ? w->scale() : 0;
}

std::string readText(const std::string& window, const std::string& control) {
    const LiveControl* c = find(window, control);
    // A label has no window to ask, so this comes before the hwnd check, which would turn it into
    // empty text.
    if (const LabelState* label = c ? c->as<LabelState>() : nullptr) return os::narrow(label->text);
    if (!c || !c->hwnd) return {};
    std::string text = os::narrow(win32::windowText(c->hwnd));
    // The text "a\r\nb" is returned as "a\nb"; writeText puts the '\r' back for an edit box.
    if (c->def->multiLine) std::erase(text, '\r');  // the control's line ends are "\r\n"
    return text;
}

void writeText(const std::string& window, const std::string& control, const std::string& text) {
    LiveWindow* w = win32::liveWindow(window);
    LiveControl* c = controlOf(w, control);
    if (LabelState* label = c ? c->as<LabelState>() : nullptr) return w->setLabelText(*label, os::widen(text));
    if (!c || !c->hwnd) return;
    // An edit box's limit holds for typing only; a text written takes the same cut.
    const int limit = c->def->kind == ControlKind::EditBox ? int(SendMessageW(c->hwnd, EM_GETLIMITTEXT, 0, 0)) : 0;
    // A limit of 0, as for other kinds of control, turns both cuts off. Single-line text is cut
    // before it is widened; multi-line text has to wait, because its line ends grow first.
    std::wstring wide = os::widen(limit > 0 && !c->def->multiLine ? cutToEditLimit(text, limit) : text);
    // Each '\n' becomes two characters, and both count towards the limit: with a limit of 4,
    // "a\nbc" grows to the five characters "a\r\nbc" and is cut to "a\r\nb".
    if (limit > 0 && c->def->multiLine) {
        std::wstring lines;
        for (const wchar_t ch : wide) lines += ch == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, ch);
        wide = std::move(lines);
        if (wide.size() > std::size_t(limit)) wide.resize(std::size_t(limit));
        if (!wide.empty() && IS_HIGH_SURROGATE(wide.back())) wide.pop_back();  // a character is whole or gone
    }
    SetWindowTextW(c->hwnd, wide.c_str());
    if (c->def->multiLine) {
        // The newest line in view.
        SendMessageW(c->hwnd, EM_SETSEL, wide.size(), wide.size());
        // Scrolls to the caret, which the empty selection at the end of the text has just put
        // there.
        SendMessageW(c->hwnd, EM_SCROLLCARET, 0, 0);
    }
}

void writeProgress(const std::string& window, const std::string& control, int done, int total) {
    // The kind is checked because PBM_SETPOS lies in the range of messages that each window class
    // defines for itself; another kind of control could take it for something else.
    if (const LiveControl* c = find(window, control); c && c->hwnd && c->def->kind == ControlKind::ProgressBar)
        SendMessageW(c->hwnd, PBM_SETPOS, progressSteps(done, total), 0);
}

void writeEnabled(const std::string& window, const std::string& control, bool enabled) {
    if (const LiveControl* c = find(window, control); c && c->hwnd) EnableWindow(c->hwnd, enabled);
}

void startTicking(const std::string& window, int milliseconds, std::function<void()> tick) {
    if (LiveWindow* w = win32::liveWindow(window)) w->startTicking(milliseconds, std::move(tick));
}

bool showFolder(const std::string& path) {
    // Explorer is another process, in another folder: it is given the whole path.
    const std::wstring relative = os::widen(path);
    std::wstring absolute(MAX_PATH, L'\0');
    for (DWORD needed = 0;;) {
        // On success the result is the length without the closing null, so it is less than the
        // buffer's size; when the buffer is too small, it is the size needed with the null. A path
        // of 300 characters first gives 301, the buffer grows to that, and the second call gives
        // 300.
        needed = GetFullPathNameW(relative.c_str(), DWORD(absolute.size()), absolute.data(), nullptr);
        if (needed == 0) return false;
        if (needed < absolute.size()) {
            absolute.resize(needed);
            break;
        }
        absolute.resize(needed);
    }
    // ShellExecuteW reports success as a value above 32, not as a real handle.
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", absolute.c_str(), nullptr, nullptr,
                                                   SW_SHOWNORMAL)) > 32;
}

bool readChecked(const std::string& window, const std::string& control) {
    const LiveControl* c = find(window, control);
    // A missing control, or one without a window, reads as unchecked.
    return c && c->hwnd && SendMessageW(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void writeChecked(const std::string& window, const std::string& control, bool checked) {
    // BM_SETCHECK raises no BN_CLICKED: no click handler runs.
    if (const LiveControl* c = find(window, control); c && c->hwnd)
        SendMessageW(c->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void writePicture(const std::string& window, const std::string& control, base::SharedBytes bytes,
                  std::shared_ptr<const picture::Image> decoded) {
    LiveWindow* w = win32::liveWindow(window);
    LiveControl* c = controlOf(w, control);
    // A control that was found implies a live window, since controlOf gives null for a null
    // window; w needs no check of its own.
    if (c) w->setPicture(*c, std::move(bytes), decoded);
}

void setPictureScale(const std::string& window, double scale) {
    if (LiveWindow* w = win32::liveWindow(window)) w->setPictureScale(scale);
}

bool showsPicture(const std::string& window, const std::string& control) {
    const LiveControl* c = find(window, control);
    const PictureBoxState* picture = c ? c->as<PictureBoxState>() : nullptr;
    // A picture box whose player has no frame to show counts as empty, just like a control of
    // another kind.
    return picture && !picture->player.shown().image.isNull();
}

base::Done captureControlRows(const std::string& window, const std::string& control, double scale,
                              picture::RowEncoder& into) {
    LiveWindow* w = win32::liveWindow(window);
    const LiveControl* c = controlOf(w, control);
    // Only a draw panel can be captured. The labels and picture boxes on it come along as part of
    // it.
    if (!c || c->def->kind != ControlKind::DrawPanel) return base::failure("无法截取页面。");
    return w->captureRows(*c, scale, into);
}

void setFileDialog(const std::string& window, const std::string& control, DialogKind kind, const std::string& filter,
                   const std::string& defaultSuffix) {
    LiveControl* c = find(window, control);
    FileDialogState* dialog = c ? c->as<FileDialogState>() : nullptr;
    if (!dialog) return;
    dialog->kind = kind;
    // The system's list: "description\0pattern\0...\0\0", none when the filter has no entry.
    std::wstring list;
    // An entry "Images" with "*.png" becomes "Images\0*.png\0", and the null added after the loop
    // closes the list. The nulls are appended as single characters because a string literal would
    // end at the first one.
    for (const FilterEntry& entry : parseFilter(filter))
        list += os::widen(entry.description) + L'\0' + os::widen(entry.pattern) + L'\0';
    if (!list.empty()) list.push_back(L'\0');
    dialog->filter = list;
    dialog->defaultSuffix = os::widen(defaultSuffix);
}

bool showFileDialog(const std::string& window, const std::string& control) {
    LiveWindow* w = win32::liveWindow(window);
    LiveControl* c = controlOf(w, control);
    FileDialogState* dialog = c ? c->as<FileDialogState>() : nullptr;
    if (!dialog) return false;
    // It starts with the path chosen last time.
    std::wstring buffer(32768, L'\0');
    // At most one character less than the buffer is copied, so a null always ends the path.
    std::copy_n(dialog->fileName.begin(), std::min(dialog->fileName.size(), buffer.size() - 1), buffer.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = w->hwnd();
    // The structure only points into the dialog's state and the buffer, so both must stay
    // unchanged until the call returns.
    ofn.lpstrFilter = dialog->filter.empty() ? nullptr : dialog->filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = DWORD(buffer.size());
    ofn.lpstrDefExt = dialog->defaultSuffix.empty() ? nullptr : dialog->defaultSuffix.c_str();
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    BOOL chosen;
    if (dialog->kind == DialogKind::Save) {
        ofn.Flags |= OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameW(&ofn);
    } else {
        ofn.Flags |= OFN_FILEMUSTEXIST;
        chosen = GetOpenFileNameW(&ofn);
    }
    // Cancelling or failing keeps the path chosen before, and the next showing starts with it
    // again.
    if (!chosen) return false;
    // Taken through c_str() to stop at the first null; assigning the buffer itself would keep all
    // its 32768 characters.
    dialog->fileName = buffer.c_str();
    return true;
}

std::string dialogFileName(const std::string& window, const std::string& control) {
    const LiveControl* c = find(window, control);
    const FileDialogState* dialog = c ? c->as<FileDialogState>() : nullptr;
    return dialog ? os::narrow(dialog->fileName) : std::string();
}

void enterProgramFolder() {
    std::wstring path(32768, L'\0');
    // The call returns the length written, and the path is cut to it. On failure that is 0, no
    // slash is found, and the current folder stays as it was.
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    const auto slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) SetCurrentDirectoryW(path.substr(0, slash).c_str());
}

int runHeadless(const std::function<int()>& body) {
    // While the body runs, loadWindow keeps modeless windows hidden and leaves the focus alone.
    headless = true;
    const int code = body();
    headless = false;
    return code;
}

int runMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatch(message);
    // The exit routine runs once the loop has ended, so no more messages are dispatched from here
    // while it works.
    if (auto routine = takeExitRoutine()) routine();
    return 0;
}

// Edit boxes, buttons, check boxes and group boxes; the system's dialogs keep
// the system's look.
void applySkin(SkinScheme scheme) { win32::setSkin(scheme); }

void systemShowError(const std::string& text) {
    MessageBoxW(activeOwner(), os::widen(text).c_str(), L"mockshot", MB_OK | MB_ICONERROR);
}

bool systemAskYesNo(const std::string& text) {
    // MB_DEFBUTTON2 makes No the default button, so pressing Enter straight away does not agree.
    return MessageBoxW(activeOwner(), os::widen(text).c_str(), L"mockshot", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

// Returns the index of the chosen item, or -1 when none was chosen or the menu could not be made.
int systemChooseFromMenu(const std::vector<std::string>& items) {
    const std::unique_ptr<std::remove_pointer_t<HMENU>, decltype(&DestroyMenu)> menu(CreatePopupMenu(), &DestroyMenu);
    if (!menu) return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        AppendMenuW(menu.get(), MF_STRING, UINT_PTR(i + 1), os::widen(items[i]).c_str());
    POINT at{};
    GetCursorPos(&at);
    // The command comes back as the call's result: 0 when the menu was closed without one.
    const HWND owner = activeOwner();
    const int chosen = int(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0,
                                          owner, nullptr));
    // Commands are numbered from 1 to keep 0 free for "none": the third item has command 3 and
    // returns 2, while a menu closed without a choice gives 0 and returns -1.
    return chosen - 1;
}

base::Done copyPicture(const picture::Image& picture) {
    // The data is encoded and copied into global memory before the clipboard is opened, so a
    // failure up to there leaves the clipboard's contents as they were.
    const std::vector<std::uint8_t> dib = picture::encodeDib(picture);
    if (dib.empty()) return base::failure("没有可复制的图片。");
    // Memory the clipboard takes over once it holds it; freed here until then.
    std::unique_ptr<void, decltype(&GlobalFree)> memory(GlobalAlloc(GMEM_MOVEABLE, dib.size()), &GlobalFree);
    if (!memory) return base::failure("内存不足。");
    // Movable memory, the sort the clipboard asks for, has no fixed address: it is locked for the
    // copy and unlocked before it is handed over.
    void* at = GlobalLock(memory.get());
    if (!at) return base::failure("内存不足。");
    std::memcpy(at, dib.data(), dib.size());
    GlobalUnlock(memory.get());
    const win32::ClipboardOpen clipboard(activeOwner());
    if (!clipboard) return base::failure("剪贴板正被别的程序占用，请稍后再试。");
    // Emptying must come before setting: it removes the old contents in their other formats too,
    // so that no stale text remains beside the new picture.
    EmptyClipboard();
    if (!SetClipboardData(CF_DIB, memory.get())) return base::failure("无法把图片放到剪贴板上。");
    // From here on the system owns the memory; freeing it as well would destroy what the clipboard
    // holds.
    memory.release();
    return {};
}

}  // namespace gui
