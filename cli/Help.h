#pragma once
// What `mockshot --help` says: the whole program, or one command.

#include <string>

namespace cli {

// `topic` is "", "render" or "batch".
std::string helpText(const std::string& topic);

}  // namespace cli
