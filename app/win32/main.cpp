// The Windows program: the same start-up, windows and handlers as on Linux, or
// a command (render, batch) when the first argument names one, or the window
// that makes a sheet's pages when it is a sheet (a file dropped on the exe).
#include <cstdio>
#include <io.h>
#include <string>
#include <vector>

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "app/HowToStart.h"
#include "batch/WorkerProtocol.h"
#include "cli/Command.h"
#include "os/Process.h"
#include "os/win32/Text.h"
#include "shell/SheetWindow.h"
#include "shell/Start.h"

namespace {

// A window program started from a console writes to that console, unless its
// output already goes somewhere (a file, a pipe); in UTF-8, so that Chinese
// shows whatever the console's code page.
void writeToTheParentsConsole() {
    const bool toConsole = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    for (const auto& [id, stream] : {std::pair{STD_OUTPUT_HANDLE, stdout}, std::pair{STD_ERROR_HANDLE, stderr}}) {
        const HANDLE handle = GetStdHandle(id);
        if (toConsole && (handle == nullptr || handle == INVALID_HANDLE_VALUE)) (void)!std::freopen("CONOUT$", "w", stream);
    }
    if (!toConsole) return;
    SetConsoleOutputCP(CP_UTF8);
    // The progress bar redraws its line with escape sequences, which a console reads once asked to.
    const auto out = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace

int main() {
    // The wide command line: paths and titles in Chinese, whatever the code page.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; wide && i < count; ++i) args.push_back(os::narrow(wide[i]));
    LocalFree(wide);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    switch (app::howToStart(int(args.size()), argv.data())) {
    case app::Start::Command:
        // A worker talks through its pipes only: on its parent's console it would take Ctrl+C mid-page.
        if (args[1] != batch::kWorkerCommand) writeToTheParentsConsole();
        return cli::runCommand(int(args.size()), argv.data());
    case app::Start::SheetWindow: return shell::runSheetWindow(args[1], os::runningProgram());
    case app::Start::Window: break;
    }
    return shell::start();
}
