#pragma once
// Values from a sheet are data from anyone: an output name must stay inside the
// output folder, and anything echoed to a terminal must not drive it.

#include <string>

namespace cli {

// An output name as a path below the output folder, with "." and repeated
// separators dropped and "/" between its parts; or, in `error`, why it is not
// one: an absolute path, a drive or network prefix, a ".." part, a NUL or
// another control character.
struct OutputName {
    std::string relative;
    std::string error;
};
OutputName confinedOutputName(const std::string& name);

// A value as a message may show it: control characters written as \xHH, and a
// value longer than `limit` characters cut, with its length said.
std::string shownValue(const std::string& value, std::size_t limit = 80);
// Enough of a path for a message to show a real one whole.
constexpr std::size_t kShownPathLength = 160;

}  // namespace cli
