/*
 * Converts text between UTF-8 and UTF-16 and readies paths and error texts for use with Windows
 * calls. Both conversions ask the system for the length first, then fill a string of that size.
 * widePath builds on them: it widens a path, makes it absolute if need be and rebuilds it part by
 * part behind a prefix. No state is kept between calls.
 */
#include "os/win32/Text.h"

#include <algorithm>
#include <string>
#include <vector>
#include <windows.h>

namespace os {

std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The length is passed explicitly, so n counts no terminating NUL; a failed call gives 0 and
    // the result stays empty.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring widePath(const std::string& utf8) {
    std::wstring path = widen(utf8);
    // A folder's name must leave room for the 8.3 names inside it: CreateDirectoryW stops at 248.
    constexpr std::size_t kShortEnough = 240;
    // The length is counted in UTF-16 units, after widening. A short path leaves here untouched,
    // forward slashes included.
    if (path.size() < kShortEnough || path.starts_with(L"\\\\?\\")) return path;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    const bool unc = path.starts_with(L"\\\\");
    const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
    if (!unc && !drive) {
        std::wstring current(MAX_PATH, L'\0');
        DWORD n = GetCurrentDirectoryW(DWORD(current.size()), current.data());
        if (n >= current.size()) {  // too small: n is the size it needs, its NUL included
            current.resize(n);
            n = GetCurrentDirectoryW(n, current.data());
        }
        // On success n now excludes the NUL, so this cuts the string to the folder's name alone.
        current.resize(n);
        // "\\x" is from the current drive's root; "x" from the current folder.
        path = path.starts_with(L"\\") ? current.substr(0, current.starts_with(L"\\\\") ? current.size() : 2) + path
                                        : current + (current.ends_with(L"\\") ? L"" : L"\\") + path;
        // The joined path goes through the whole function again, to be classed as drive or share
        // and have its dots resolved.
        return widePath(narrow(path));
    }
    // The prefixed form takes no "." or ".." parts: they are resolved here.
    std::size_t rootEnd = 2;  // "C:"
    if (unc) {  // "\\\\server\\share"
        const std::size_t server = path.find(L'\\', 2);
        rootEnd = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
        if (rootEnd == std::wstring::npos) return path;  // no share: nothing a long path could name
    }
    const std::wstring root = path.substr(0, rootEnd);
    std::vector<std::wstring> parts;
    // `at` rests on the backslash before each part. C:\a\.\b\..\c leaves the parts a and c; a ".."
    // with nothing left to drop is ignored, so the path can't climb above its root.
    for (std::size_t at = root.size(); at < path.size();) {
        const std::size_t next = std::min(path.find(L'\\', at + 1), path.size());
        const std::wstring part = path.substr(at + 1, next - at - 1);
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        at = next;
    }
    // substr(1) drops one of the share's two leading backslashes: \\server\share becomes
    // \\?\UNC\server\share.
    std::wstring whole = unc ? L"\\\\?\\UNC" + root.substr(1) : L"\\\\?\\" + root;
    for (const std::wstring& part : parts) whole += L"\\" + part;
    return whole;
}

std::string systemMessage(unsigned long error) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? narrow(text) : std::string();
    // The system allocated this buffer for the call, so it is released with LocalFree once narrow
    // has copied it.
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "错误 " + std::to_string(error) + "。" : message;
}

}  // namespace os
