#pragma once
// The terminal a command writes to.

#include <cstdio>

namespace os {

bool isTerminal(std::FILE* stream);
// Columns of the terminal behind the stream, or 0.
int terminalWidth(std::FILE* stream);

}  // namespace os
