#pragma once
// How far a run of a sheet has come, as both front ends count and tell it.

#include <string>

namespace batch {

struct Tally {
    int rows = 0;    // data rows of the sheet
    int made = 0;    // pages written
    int failed = 0;  // rows refused or pages not made
    int kept = 0;    // files already there, left as they were

    int done() const { return made + failed + kept; }
    int left() const { return rows - done(); }
};

// The rows a run did not begin once a page said that none could be written.
struct RowsNotMade {
    std::string why;   // that page's problem, in the user's words
    int firstRow = 0;  // the sheet's row of the first page not begun
    int count = 0;
};
// "磁盘空间不足：第 76 行起的 225 行没有生成。"
std::string rowsNotMadeText(const RowsNotMade& rows);

// "第 12 行：" before what is said of a sheet's row; nothing for row 0 (no sheet).
std::string rowPrefix(int row);

// "12.3 页/秒", or nothing before the first page is made.
std::string speedText(int made, double seconds);
// "剩余 2 秒" at the pace of the rows done so far, or nothing before the first or after the last.
std::string timeLeftText(int done, int total, double seconds);

}  // namespace batch
