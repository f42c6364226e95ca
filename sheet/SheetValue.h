#pragma once
// Values from a sheet are data from anyone: anything echoed to a terminal or a
// window must not drive it, nor flood it.

#include <string>

namespace sheet {

// A value as a message may show it: control characters written as \xHH, and a
// value longer than `limit` characters cut, with its length said.
std::string shownValue(const std::string& value, std::size_t limit = 80);
// Enough of a path for a message to show a real one whole.
constexpr std::size_t kShownPathLength = 160;

}  // namespace sheet
