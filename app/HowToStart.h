#pragma once
// What the arguments ask for: the desktop program (no arguments, or the
// toolkit's own options starting with "-"), the window that makes a sheet's
// pages (one path of a sheet, as a file dropped on the program gives), or a command.

namespace app {

enum class Start { Window, SheetWindow, Command };
Start howToStart(int argc, char** argv);

}  // namespace app
