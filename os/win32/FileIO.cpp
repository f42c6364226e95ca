/*
 * Reads whole files and writes them by way of a temporary file, which takes the target's name once
 * its contents are complete, so a failure while writing leaves an existing target as it was. The
 * temporary's name carries the id of the process writing it. The clean-up functions parse that id
 * back to decide whether a leftover may go, so the name built in writeFileAtomic and the parsing
 * in removeTemporaries must change together. Windows error codes become the program's own problems
 * in one place, which is told whether the failed step was reading or writing.
 */
#include "os/FileIO.h"

#include <cerrno>
#include <cstring>
#include <cwctype>
#include <functional>
#include <random>
#include <string>
#include <windows.h>

#include "os/win32/Handles.h"
#include "os/win32/Text.h"

namespace os {

using win32::FindHandle;
using win32::Handle;

namespace {

// `reading` decides what a missing path means: a read lacks the file itself, while a write creates
// its file and so can lack only the folder. The codes for an existing file become fileKept, which
// is how a move that may not replace reports a target that turned up late.
base::Problem windowsProblem(DWORD error, bool reading) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return fileError(reading ? FileError::FileMissing : FileError::FolderMissing);
    case ERROR_ACCESS_DENIED: return fileError(reading ? FileError::ReadDenied : FileError::WriteDenied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return fileError(FileError::InUse);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return fileError(FileError::DiskFull);
    case ERROR_WRITE_PROTECT: return fileError(FileError::ReadOnlyPlace);
    case ERROR_FILENAME_EXCED_RANGE: return fileError(FileError::NameTooLong);
    case ERROR_INVALID_NAME: return fileError(FileError::BadName);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return fileError(FileError::OutOfMemory);
    case ERROR_TOO_MANY_OPEN_FILES: return fileError(FileError::TooManyOpen);
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return fileKept();
    default: return base::failure(systemMessage(error));
    }
}

std::wstring folderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return L".";
    // A root keeps its slash: "C:\a.png" gives "C:\", because "C:" alone means the current folder
    // on that drive.
    if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

}  // namespace

base::Outcome<base::Bytes> readWholeFile(const std::string& path, std::uint64_t cap) {
    const std::wstring wide = widePath(path);
    // Asked before opening, because CreateFileW refuses a folder with ERROR_ACCESS_DENIED, which
    // would be reported as a file that may not be read.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fileError(FileError::IsAFolder);
    // Full sharing lets other programs go on writing, renaming or deleting the file while it is
    // read here.
    const Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return windowsProblem(GetLastError(), true);
    LARGE_INTEGER size{};
    // Pipes, consoles and devices such as NUL have no size to allocate by, so they are turned
    // away.
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size))
        return fileError(FileError::NotAFile);
    if (size.QuadPart == 0) return fileError(FileError::Empty);
    // Checked before the buffer is allocated, so a huge file costs no memory. A file of exactly
    // `cap` bytes is still read.
    if (static_cast<std::uint64_t>(size.QuadPart) > cap) return fileTooLarge(cap);
    base::Bytes bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t got = 0;
    while (got < bytes.size()) {
        DWORD n = 0;
        // ReadFile takes a 32-bit count, so large files go in steps of at most 1 GiB: 2.5 GiB
        // takes at least three reads.
        const DWORD want = DWORD(std::min<std::size_t>(bytes.size() - got, 1u << 30));
        if (!ReadFile(file.get(), bytes.data() + got, want, &n, nullptr) || n == 0) {
            if (got == 0) return windowsProblem(GetLastError(), true);
            break;
        }
        got += n;
    }
    // A file that shrank after its size was taken ends early; this drops the zeros that were not
    // filled.
    bytes.resize(got);
    return bytes;
}

bool pathExists(const std::string& path) { return GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    // Access 0 asks for the file's details without the right to read its contents, and
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too.
    const Handle file(CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    auto join = [](DWORD high, DWORD low) { return std::uint64_t(high) << 32 | low; };
    // Volume serial and file index tell which file it is, whatever path led to it; size and last
    // write time tell whether it has changed since. Each 64-bit value comes in halves: high 1 and
    // low 5 join to 4294967301.
    return FileIdentity{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
                        join(info.nFileSizeHigh, info.nFileSizeLow),
                        std::int64_t(join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime))};
}


namespace {

// Whether the process may still write its temporaries: running, and a mockshot
// (an id the system gave again to another program is no longer ours).
bool liveMockshot(DWORD pid) {
    // Wherever the answer is in doubt this function says live, so that a file possibly in use is
    // kept. ERROR_INVALID_PARAMETER is how OpenProcess says that no process has this id.
    const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // denied: alive, and not ours to judge
    DWORD code = 0;
    wchar_t image[MAX_PATH];
    DWORD length = MAX_PATH;
    // A process that has ended can still be opened while another program holds a handle to it, so
    // its exit code is asked as well.
    const bool running = GetExitCodeProcess(process.get(), &code) && code == STILL_ACTIVE;
    const bool named = QueryFullProcessImageNameW(process.get(), 0, image, &length) != 0;
    if (!running) return false;
    if (!named) return true;
    std::wstring file(image, length);
    // Without a slash, npos + 1 wraps to 0 and the whole string stays. The lower-cased name need
    // only start with "mockshot", so "Mockshot-2.exe" counts as well.
    file = file.substr(file.find_last_of(L"\\/") + 1);
    for (wchar_t& c : file) c = wchar_t(towlower(c));
    return file.starts_with(L"mockshot");
}

}  // namespace

// Removes the temporary files in `folder` whose process `mayGo` says may lose them.
static int removeTemporaries(const std::string& folder, const std::function<bool(DWORD)>& mayGo) {
    const std::wstring base = widePath(folder.empty() ? "." : folder);
    const std::wstring prefix = base + (base.back() == L'\\' || base.back() == L'/' ? L"" : L"\\");
    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW((prefix + L".mockshot-*").c_str(), &found));
    if (!search) return 0;
    int removed = 0;
    do {
        const std::wstring name = found.cFileName;
        // The prefix ".mockshot-" is 10 characters long, so the id starts at index 10. In
        // ".mockshot-4321-aB3xK9Qz" the dash is found at 14 and the id is the four digits between.
        // At most ten digits pass, the length of 4294967295, which also keeps std::stoull from
        // throwing.
        const std::size_t dash = name.find(L'-', 10);
        if (dash == std::wstring::npos || dash == 10 || dash - 10 > 10 || name.find_first_not_of(L"0123456789", 10) != dash)
            continue;  // an older name without its process: nothing tells whether it is in use
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        const unsigned long long pid = std::stoull(name.substr(10, dash - 10));
        // A process id has 32 bits. Without the upper limit the cast would turn 4294967297 into 1
        // and ask about an unrelated process.
        if (pid == 0 || pid > 0xFFFFFFFFull || !mayGo(DWORD(pid))) continue;
        // Counts what was really deleted. A temporary still being written is open without sharing,
        // so DeleteFileW fails on it and adds 0.
        removed += DeleteFileW((prefix + name).c_str()) != 0;
    } while (FindNextFileW(search.get(), &found));
    return removed;
}

int removeLeftTemporaries(const std::string& folder) {
    return removeTemporaries(folder, [](DWORD pid) { return !liveMockshot(pid); });
}

// Does not ask whether the process still runs, unlike removeLeftTemporaries, so the caller must
// know that it has finished writing.
int removeTemporariesOf(const std::string& folder, std::uint64_t process) {
    return removeTemporaries(folder, [process](DWORD pid) { return std::uint64_t(pid) == process; });
}

base::Done writeFileAtomic(const std::string& path, const base::Bytes& bytes, Existing existing, Durability durability) {
    if (path.empty() || path.back() == '/' || path.back() == '\\') return fileError(FileError::NameEmpty);
    const std::wstring target = widePath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return fileError(FileError::FolderOfThatName);
    // This check saves writing a file that would not be used; the move at the end enforces Keep
    // again.
    if (replacing && existing == Existing::Keep) return fileKept();
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY)) return fileError(FileError::ReadOnlyFile);

    // The temporary file lies beside the target, so that the move is a rename on one volume.
    const std::wstring folder = folderOf(target);
    std::wstring temp;
    Handle out;
    std::random_device seed;
    std::mt19937 random(seed());
    // CREATE_NEW fails on a name already taken, and another random name is then tried. Other
    // errors, such as a missing folder, would come back for each name, so they end the loop.
    for (int attempt = 0; attempt < 100 && !out; ++attempt) {
        static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        // The process's id in the name tells a later run whether the file may still be written.
        std::wstring name = L".mockshot-" + std::to_wstring(GetCurrentProcessId()) + L"-";
        for (int i = 0; i < 8; ++i) name += letters[random() % 62];
        temp = (folder.back() == L'\\' || folder.back() == L'/') ? folder + name : folder + L"\\" + name;
        // Opened without sharing, so no other program can open it half written.
        // FILE_ATTRIBUTE_TEMPORARY asks Windows to hold the data in its cache where it can; it is
        // taken off before the file gets its final name.
        out.reset(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY, nullptr));
        if (!out && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!out) return refusedByFolder(windowsProblem(GetLastError(), false));

    // The error comes in as an argument because closing and deleting can overwrite GetLastError.
    // The handle is closed first, since a file open without sharing cannot be deleted.
    auto fail = [&](DWORD error) {
        out.reset();
        DeleteFileW(temp.c_str());
        return windowsProblem(error, false);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        const DWORD want = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(out.get(), bytes.data() + done, want, &n, nullptr) || n == 0) return fail(GetLastError());
        done += n;
    }
    const bool synced = durability == Durability::Synced;
    // Flushed before the rename, so that the final name does not come to stand for data that has
    // not reached the disk.
    if (synced && !FlushFileBuffers(out.get())) return fail(GetLastError());
    // Must come before the move: while this handle is open without sharing, the file cannot be
    // renamed.
    if (!out.closeChecked()) return fail(GetLastError());
    SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);

    // A file replaced keeps its attributes and permissions: ReplaceFileW carries them over.
    if (replacing && ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                  nullptr))
        return {};
    // With Keep the replace flag is absent, so a target created since the first check makes the
    // move fail; `fail` then deletes the temporary and reports fileKept. MOVEFILE_WRITE_THROUGH
    // holds the call until the move itself is on disk.
    const DWORD flags = (synced ? MOVEFILE_WRITE_THROUGH : 0) | (existing == Existing::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(temp.c_str(), target.c_str(), flags)) return fail(GetLastError());
    return {};
}

base::Done syncWritten(const std::vector<std::string>& paths) {
    // Windows flushes a file, with its entry in the folder, through a handle of its own.
    for (const std::string& path : paths) {
        // FlushFileBuffers needs a handle with write access, although nothing is written here. The
        // first file that fails ends the loop, and the ones after it are not flushed.
        const Handle file(CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file || !FlushFileBuffers(file.get())) return windowsProblem(GetLastError(), false);
    }
    return {};
}

}  // namespace os
