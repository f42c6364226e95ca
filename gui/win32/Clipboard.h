#pragma once
// The clipboard and dropped files as the Win32 layer reads them.

#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>

namespace gui::win32 {

// The clipboard, open for this thread until it goes out of scope. `owner`
// owns what is put on it: putting needs one, reading does not.
class ClipboardOpen {
public:
    explicit ClipboardOpen(HWND owner) : open_(::OpenClipboard(owner) != 0) {}
    ~ClipboardOpen() {
        if (open_) CloseClipboard();
    }
    ClipboardOpen(const ClipboardOpen&) = delete;
    ClipboardOpen& operator=(const ClipboardOpen&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// The paths of a list of files, as a drop or a copy in Explorer gives it.
std::vector<std::string> filesOf(HDROP files);

// Whether Ctrl+V means the window's paste: copied files, or a picture with no
// text beside it (text is an edit box's to paste).
bool clipboardOffersPicture();

}  // namespace gui::win32
