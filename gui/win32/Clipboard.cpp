/*
 * Turns what the clipboard or a drop holds into paths, encoded picture bytes or a decoded image.
 * The two picture readers open the clipboard, then lock one format at a time and copy or decode
 * what they need, since the memory stays the clipboard's. Each Locked is declared after the
 * ClipboardOpen, so it unlocks before the clipboard closes. Failing to open or decode gives an
 * empty result, not an error.
 */
#include "gui/win32/Clipboard.h"

#include <cstdint>

#include "gui/Services.h"
#include "os/FileIO.h"
#include "os/win32/Text.h"
#include "picture/Decoders.h"
#include "picture/PngEncoder.h"

namespace gui {

namespace {

// A clipboard format's memory, locked for reading while this lives.
class Locked {
public:
    // A null handle is never locked, so the result of GetClipboardData can be passed straight in
    // and the object tested afterwards.
    explicit Locked(HANDLE memory)
        : memory_(memory), data_(memory ? static_cast<const std::uint8_t*>(GlobalLock(memory)) : nullptr) {}
    ~Locked() {
        if (data_) GlobalUnlock(memory_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    explicit operator bool() const { return data_ != nullptr; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return data_ ? GlobalSize(memory_) : 0; }

private:
    HANDLE memory_;
    const std::uint8_t* data_;
};

UINT registered(const wchar_t* name) { return RegisterClipboardFormatW(name); }

}  // namespace

std::vector<std::string> win32::filesOf(HDROP files) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // With no buffer the call returns the length without its terminator. For a 10-character
        // path the string holds 10 and the next call is told 11, its null landing on the string's
        // own.
        std::wstring path(DragQueryFileW(files, i, nullptr, 0), L'\0');
        if (path.empty()) continue;
        DragQueryFileW(files, i, path.data(), UINT(path.size() + 1));
        paths.push_back(os::narrow(path));
    }
    return paths;
}

bool win32::clipboardOffersPicture() {
    if (IsClipboardFormatAvailable(CF_HDROP)) return true;
    const bool picture = IsClipboardFormatAvailable(CF_DIBV5) || IsClipboardFormatAvailable(CF_DIB) ||
                         IsClipboardFormatAvailable(registered(L"PNG"));
    return picture && !IsClipboardFormatAvailable(CF_UNICODETEXT);
}

picture::Image clipboardPicture() {
    const win32::ClipboardOpen clipboard(nullptr);
    if (!clipboard) return {};
    const Locked dib(GetClipboardData(CF_DIB));
    if (!dib) return {};
    return picture::decodeClipboardBitmap(dib.data(), dib.size()).valueOr({});
}

ClipboardPicture clipboardPictureFile() {
    ClipboardPicture found;
    const win32::ClipboardOpen clipboard(nullptr);
    if (!clipboard) return found;
    if (const HANDLE files = GetClipboardData(CF_HDROP)) {
        found.files = win32::filesOf(static_cast<HDROP>(files));
        // A list that yields no paths falls through to the picture formats.
        if (!found.files.empty()) return found;
    }
    // A picture file's own bytes, as a browser copies one.
    for (const wchar_t* name : {L"PNG", L"image/png", L"JFIF", L"image/jpeg", L"GIF"}) {
        const Locked bytes(GetClipboardData(registered(name)));
        if (!bytes || bytes.size() == 0 || bytes.size() > os::kMaxReadBytes) continue;
        found.bytes.assign(bytes.data(), bytes.data() + bytes.size());
        return found;
    }
    // A bitmap: kept as a PNG, with the alpha a V5 header gives it.
    for (const UINT format : {UINT(CF_DIBV5), UINT(CF_DIB)}) {
        // V5 comes first because the system can synthesize either format from the other, and plain
        // CF_DIB could lose the alpha.
        const Locked dib(GetClipboardData(format));
        if (!dib) continue;
        const picture::Image image = picture::decodeClipboardBitmap(dib.data(), dib.size()).valueOr({});
        if (image.isNull()) continue;
        found.bytes = picture::encodePng(image, picture::kPagePng, picture::PngAlpha::Kept).valueOr({});
        return found;
    }
    return found;
}

}  // namespace gui
