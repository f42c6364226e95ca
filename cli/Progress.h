#pragma once
// How far a batch has come, as one line to redraw on a terminal.

#include <string>

namespace cli {

// Columns a UTF-8 text takes on a terminal: Chinese characters take two.
int displayWidth(const std::string& utf8);

// "[=====>      ]  23/50 页  12.3 页/秒  剩余 2 秒", fitted to `columns`.
// Pages a second and the time left are shown once a page is done.
std::string progressBar(int done, int total, double seconds, int columns);

}  // namespace cli
