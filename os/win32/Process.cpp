/*
 * Starts other programs, either with pipes to their input and output or on their own, and looks
 * after this process's path, standard streams and console stops. A piped child is set up in
 * ChildProcess::start, which keeps this side's pipe ends and the process handle in a WindowsChild;
 * the caller writes, closes the input, reads until 0 comes back and then destroys the object,
 * which waits for the child to end. Stops are noted in one flag that the program has to poll.
 */
#include "os/Process.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

#include <windows.h>

#include "os/win32/Handles.h"
#include "os/win32/Text.h"

namespace os {

std::string runningProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut and the buffer's full size returned, so n equal to the
        // size means try again: 260, 520, 1040 characters and so on.
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0) return {};
        if (n < path.size()) return narrow(path.substr(0, n));
        path.resize(path.size() * 2);
    }
}

void binaryStandardStreams() {
    // In text mode the C runtime would write each "\n" as "\r\n" and take a Ctrl+Z byte in the
    // input as its end, which ruins binary data. Call this before data passes through either
    // stream.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

namespace {

// Atomic because Windows runs the console handler on a thread of its own while the program polls.
std::atomic<bool> stopAsked{false};

// TRUE tells Windows the event is dealt with. FALSE passes it on to the next handler, and the
// default one ends the process.
BOOL WINAPI noteStop(DWORD) {
    // The first is noted and the program goes on to end in order; the next one ends it at once.
    return stopAsked.exchange(true) ? FALSE : TRUE;
}

}  // namespace

void catchStopRequests() { SetConsoleCtrlHandler(&noteStop, TRUE); }

bool stopRequested() { return stopAsked.load(); }

// A null handler with TRUE makes this process ignore Ctrl+C, and processes it starts afterwards
// inherit that.
void leaveStopsToParent() { SetConsoleCtrlHandler(nullptr, TRUE); }

namespace {

// One argument as CommandLineToArgvW reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote. In a\"b the one backslash becomes 1 * 2 + 1
        // = 3, two for itself and one for the quote; in a\b it stays one.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

using win32::Handle;

class WindowsChild final : public ChildProcess {
public:
    // The order matters: closing the input tells the child that no more is coming, and closing the
    // output makes a child blocked on a full pipe fail instead of hang. The wait has no limit, so
    // a child that may not end by itself must be killed first. If start failed there is no
    // process, and the wait returns at once.
    ~WindowsChild() override {
        closeInput();
        output.reset();
        WaitForSingleObject(process.get(), INFINITE);
    }
    // Goes on until all of the data is taken, since one WriteFile may accept less. False means the
    // input was closed here or the child no longer reads.
    bool write(const void* data, std::size_t size) override {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            DWORD n = 0;
            if (!input.get() || !WriteFile(input.get(), p, DWORD(size), &n, nullptr) || n == 0) return false;
            p += n;
            size -= n;
        }
        return true;
    }
    // Waits for data and may return less than asked. 0 stands for both the end of the output and a
    // failure.
    std::size_t read(void* data, std::size_t size) override {
        DWORD n = 0;
        return ReadFile(output.get(), data, DWORD(size), &n, nullptr) ? n : 0;
    }
    void closeInput() override { input.reset(); }
    // Returns without waiting for the process to be gone; the destructor does that.
    void kill() override { TerminateProcess(process.get(), 1); }
    std::uint64_t id() const override { return GetProcessId(process.get()); }

    Handle process, input, output;
};

}  // namespace

// The system's reason for the last call's failure.
static base::Problem lastError() { return base::failure("无法启动进程：" + systemMessage(GetLastError())); }

base::Outcome<std::unique_ptr<ChildProcess>> ChildProcess::start(const std::string& program,
                                                                  const std::vector<std::string>& args) {
    const auto fail = [] { return lastError(); };
    auto child = std::make_unique<WindowsChild>();
    // The child's ends are inheritable, this process's ends are not: when this
    // process goes, the child's input ends.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // These are closed when start returns. If this process kept its copy of the child's output
    // end, read would not see the end after the child exits.
    Handle childInput, childOutput;
    if (!CreatePipe(childInput.out(), child->input.out(), &inheritable, 0) ||
        !CreatePipe(child->output.out(), childOutput.out(), &inheritable, 0))
        return fail();
    // CreatePipe made both ends inheritable, so this takes it off the two that stay here.
    SetHandleInformation(child->input.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(child->output.get(), HANDLE_FLAG_INHERIT, 0);
    // Errors go where this process's go, or nowhere.
    Handle nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
    // The error handle may not be inheritable, so an inheritable duplicate is made. Without one
    // inheritedErrors stays null, and NUL takes its place below.
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE inheritedErrors = nullptr;
    if (errors && errors != INVALID_HANDLE_VALUE)
        DuplicateHandle(GetCurrentProcess(), errors, GetCurrentProcess(), &inheritedErrors, 0, TRUE,
                        DUPLICATE_SAME_ACCESS);
    Handle errorsForChild(inheritedErrors);

    // Only the three handles go to the child, not every inheritable handle this
    // process has (another worker's pipe ends would keep that worker's input open).
    HANDLE handles[3] = {childInput.get(), childOutput.get(), errorsForChild.get() ? errorsForChild.get() : nul.get()};
    SIZE_T size = 0;
    // This first call is meant to fail: it only reports the size the list needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> list(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return fail();
    // The list keeps a pointer to `handles` and not a copy, so the array must live until the list
    // is deleted.
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles, sizeof handles, nullptr,
                              nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = handles[0];
    startup.StartupInfo.hStdOutput = handles[1];
    startup.StartupInfo.hStdError = handles[2];
    startup.lpAttributeList = attributes;

    std::wstring commandLine = quoted(widen(program));
    for (const std::string& a : args) commandLine += L" " + quoted(widen(a));
    PROCESS_INFORMATION info{};
    // Inheritance has to be TRUE for the handle list to work, and EXTENDED_STARTUPINFO_PRESENT
    // makes Windows read the list behind the ordinary startup data. CreateProcessW may write into
    // the command line, hence the mutable buffer.
    const BOOL started = CreateProcessW(widen(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr,
                                        &startup.StartupInfo, &info);
    DeleteProcThreadAttributeList(attributes);
    if (!started) return fail();
    const Handle thread(info.hThread);
    child->process.reset(info.hProcess);
    return std::unique_ptr<ChildProcess>(std::move(child));
}

// Starts the program and lets go of it: no pipes, no inherited handles, no wait. Success means
// that the process was created, not that it did its work.
base::Done startProgram(const std::string& program, const std::vector<std::string>& args) {
    std::wstring commandLine = quoted(widen(program));
    for (const std::string& a : args) commandLine += L" " + quoted(widen(a));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(widen(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return lastError();
    // Closing these handles does not end the program; it runs on.
    const Handle process(info.hProcess), thread(info.hThread);
    return {};
}

}  // namespace os
