#pragma once
// The program's commands: `mockshot render` makes one page, `mockshot batch`
// one page per row of a spreadsheet; neither needs a display. The arguments are
// read in Arguments.h, the help is in Help.h.

namespace cli {

// Runs a command (or, with the hidden worker command, a page worker); returns the process's exit code.
int runCommand(int argc, char** argv);

}  // namespace cli
