/*
 * Converts text between UTF-8 and UTF-16, each way with one system call to measure and a second to
 * fill.
 */
#include "platform/win32/Text.h"

#include <windows.h>

namespace platform {

std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The explicit length means no terminator is counted, so n is exactly the string's size.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
    // A failed measurement, n = 0, ends as an empty string.
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace platform
