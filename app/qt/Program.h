#pragma once
// The whole program as main() runs it, from the display check to the exit code,
// so that the start-up benchmark times exactly what a user waits for.

#include <functional>
#include <string>

namespace app {

// `ready` runs once the application object exists, before the input window loads.
int runProgram(int argc, char** argv, const std::function<void()>& ready = {});
// The program with the window that makes the pages of `sheet`.
int runSheetProgram(int argc, char** argv, const std::string& sheet);

}  // namespace app
