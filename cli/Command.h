#pragma once
// The program's commands: `mockshot render` makes one page, `mockshot batch`
// one page per row of a spreadsheet; neither needs a display. With no
// arguments the program is the desktop program.

#include <string>
#include <vector>

#include "cli/PageRequest.h"

namespace cli {

enum class Exit { Done = 0, SomeFailed = 1, Usage = 2 };

struct Arguments {
    enum class Action { Help, Version, Render, Batch } action = Action::Help;
    PageRequest page;          // render
    std::string csv;           // batch: the sheet
    std::string sheet;         // batch: a workbook's sheet by name; "" is the first
    std::string outFolder;     // batch; "" is the current folder
    int jobs = 0;              // batch; 0 is one for each processor
    bool force = false;        // replace files that are there
    std::string helpTopic;     // help: "", "render" or "batch"
};

// False and the reason when the arguments make no command.
bool parseArguments(const std::vector<std::string>& args, Arguments& parsed, std::string* why);

// What the arguments ask for: the desktop program (no arguments, or the
// toolkit's own options starting with "-"), the window that makes a sheet's
// pages (one path of a sheet, as a file dropped on the program gives), or a command.
enum class Start { Window, SheetWindow, Command };
Start howToStart(int argc, char** argv);

// Runs a command; returns the process's exit code.
int runCommand(int argc, char** argv);

std::string helpText(const std::string& topic);

}  // namespace cli
