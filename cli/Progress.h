#pragma once
// How far a batch has come, as one line to redraw on a terminal.

#include <string>

namespace cli {

// "第 12 行：" before what is said of a sheet's row; nothing for row 0 (no sheet).
std::string rowPrefix(int row);

// Columns a UTF-8 text takes on a terminal: Chinese characters take two.
int displayWidth(const std::string& utf8);

// "12.3 页/秒", or nothing before the first page is made.
std::string speedText(int made, double seconds);
// "剩余 2 秒" at the pace of the rows done so far, or nothing before the first or after the last.
std::string timeLeftText(int done, int total, double seconds);

// "[=====>      ]  23/50 页  12.3 页/秒  剩余 2 秒", fitted to `columns`: the
// bar and the time left follow the rows done, made or failed; the count and the
// pages a second follow the pages made, so that rows that fail make no pages.
std::string progressBar(int done, int made, int total, double seconds, int columns);

}  // namespace cli
