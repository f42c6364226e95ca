/*
 * Gives Windows' answers about paths, folders, settings, the console, processors and GB18030 text.
 * Paths come in as narrow strings with either kind of slash and are widened just before a system
 * call; names that come back are narrowed again. Settings are string values under one registry key
 * of the current user, opened afresh for each read or write, so nothing is cached between calls.
 * File names are compared in the upper-case form that nameOnDisk gives, and linksIn already
 * returns its names in that form.
 */
#include "os/CodePage.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "os/Settings.h"
#include "os/Terminal.h"

#include <algorithm>

#include <io.h>
#include <windows.h>

#include "os/FileIO.h"
#include "os/win32/Handles.h"
#include "os/win32/Text.h"

namespace os {

static bool isSlash(char c) { return c == '/' || c == '\\'; }

bool isAbsolutePath(const std::string& path) {
    // "C:\a", "C:/a", "\a" and "\\server\share" count as absolute. "C:a" does not, as no slash
    // follows the colon.
    return (path.size() >= 3 && path[1] == ':' && isSlash(path[2])) || (!path.empty() && isSlash(path[0]));
}

std::string resolvePath(const std::string& folder, const std::string& path) {
    if (isAbsolutePath(path) || folder.empty() || folder == ".") return path;
    return isSlash(folder.back()) ? folder + path : folder + '\\' + path;
}

std::string shownPath(const std::string& path) {
    std::string shown = path;
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

std::string folderOfPath(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    // "C:\a.png" gives "C:\" with its slash, because "C:" alone means the current folder on that
    // drive.
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

// The colon ends a folder part too, so "C:a.png" gives "a.png". With no separator npos + 1 wraps
// to 0 and the whole path is the name.
std::string nameOfPath(const std::string& path) { return path.substr(path.find_last_of("/\\:") + 1); }

std::set<std::string> linksIn(const std::string& folder) {
    std::set<std::string> links;
    const std::wstring base = widePath(folder.empty() ? "." : folder);
    const std::wstring pattern = base + (base.back() == L'\\' || base.back() == L'/' ? L"*" : L"\\*");
    WIN32_FIND_DATAW found;
    const win32::FindHandle search(
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!search) return links;
    do {
        // Junctions and other reparse points count here as well as symbolic links. A caller must
        // pass a name through nameOnDisk before looking it up in this set.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) links.insert(nameOnDisk(narrow(found.cFileName)));
    } while (FindNextFileW(search.get(), &found));
    return links;
}

// Folds case for comparing, not for showing: "Shot.png" and "SHOT.PNG" both become "SHOT.PNG", as
// Windows by default treats them as one file.
std::string nameOnDisk(const std::string& name) {
    std::wstring wide = widen(name);
    if (!wide.empty()) CharUpperBuffW(wide.data(), DWORD(wide.size()));
    return narrow(wide);
}

bool isFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

base::Done makeFolders(const std::string& path) {
    if (path.empty() || isFolder(path)) return {};
    for (std::string::size_type at = 0; at != std::string::npos;) {
        // "C:\a\b" gives "C:", then "C:\a", then the whole path. The bare drive is skipped, since
        // it cannot be created.
        at = path.find_first_of("/\\", at + 1);
        const std::string part = path.substr(0, at);
        if (part.empty() || isFolder(part) || (part.size() == 2 && part[1] == ':')) continue;
        if (pathExists(part)) return notAFolder(part);
        // ERROR_ALREADY_EXISTS means another process was quicker; the check after the loop makes
        // sure that what stands there is a folder.
        if (!CreateDirectoryW(widePath(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return GetLastError() == ERROR_ACCESS_DENIED ? base::Problem{base::Problem::Kind::Denied, "没有写入这个位置的权限。"}
                                                         : base::failure("无法创建文件夹。");
    }
    if (isFolder(path)) return {};
    return base::failure("无法创建文件夹。");
}

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

int terminalWidth(std::FILE* stream) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (!GetConsoleScreenBufferInfo(handle, &info)) return 0;
    // The visible window counts, not the wider scroll buffer. Both edges are inclusive: 0 to 119
    // is 120 columns. Output sent to a file or pipe has no such window and gives 0 above.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

namespace {

const wchar_t* const kSettingsKey = L"Software\\mockshot";

// Owns an open registry key and closes it at the end of the scope. Copying is barred because two
// owners would close the same key; a failed open leaves null, and nothing is closed.
struct RegistryKey {
    HKEY key = nullptr;
    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() {
        if (key) RegCloseKey(key);
    }
};

}  // namespace

std::string readSetting(const std::string& key) {
    RegistryKey settings;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &settings.key) != ERROR_SUCCESS) return {};
    // The array has 512 bytes, of which 510 are offered: 255 characters, a stored terminator
    // included. A longer value makes the query fail and reads as empty, the same as a missing one
    // or one that is not a string.
    wchar_t value[256] = {};
    DWORD type = 0, bytes = sizeof value - sizeof(wchar_t);  // room for the terminator the value may lack
    if (RegQueryValueExW(settings.key, widen(key).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    std::wstring text(value, bytes / sizeof(wchar_t));
    text.resize(std::wcslen(text.c_str()));  // a stored terminator is no part of the value
    return narrow(text);
}

base::Done writeSetting(const std::string& key, const std::string& value) {
    RegistryKey settings;
    // Creates the key the first time and opens it afterwards. The other values under it stay
    // untouched.
    if (const LSTATUS made = RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                             &settings.key, nullptr);
        made != ERROR_SUCCESS)
        return base::failure("无法保存设置（注册表错误 " + std::to_string(made) + "）。");
    const std::wstring wide = widen(value);
    const LSTATUS set = RegSetValueExW(settings.key, widen(key).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                                       DWORD((wide.size() + 1) * sizeof(wchar_t)));
    if (set != ERROR_SUCCESS) return base::failure("无法保存设置（注册表错误 " + std::to_string(set) + "）。");
    return {};
}

int processorCount() {
    SYSTEM_INFO info{};
    // Counts the processors of the current processor group, 64 at most.
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? int(info.dwNumberOfProcessors) : 1;
}

constexpr UINT kGb18030 = 54936, kGbk = 936;

// Windows has GB18030; Wine, for one, has only GBK.
bool readsAllOfGb18030() { return IsValidCodePage(kGb18030); }

std::optional<std::string> gb18030ToUtf8(const std::string& bytes) {
    // Handled apart because MultiByteToWideChar fails on a length of 0, which would look like
    // invalid text.
    if (bytes.empty()) return std::string();
    const UINT page = readsAllOfGb18030() ? kGb18030 : kGbk;
    // The first call only counts the wide characters, the second fills them in.
    // MB_ERR_INVALID_CHARS makes bad bytes fail the conversion instead of being silently replaced.
    const int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(std::size_t(n), L'\0');
    MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), wide.data(), n);
    return narrow(wide);
}

}  // namespace os
