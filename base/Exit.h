#pragma once
// The program's exit codes, whichever front end ends it.

namespace base {

enum class Exit {
    Done = 0,         // everything asked for was made
    SomeFailed = 1,   // a page was not made
    Usage = 2,        // the command or the sheet cannot be used
    CannotStart = -1  // the first window could not be made
};

constexpr int code(Exit exit) { return static_cast<int>(exit); }

}  // namespace base
