#pragma once
// How far a batch has come on a terminal: a bar redrawn on one line, or a line a
// page when the output is not a terminal; the rows that fail, above it.

#include <chrono>
#include <string>

#include "batch/PageRequest.h"
#include "batch/Tally.h"

namespace cli {

// Columns a UTF-8 text takes on a terminal: Chinese characters take two.
int displayWidth(const std::string& utf8);

// "[=====>      ]  23/50 页  12.3 页/秒  剩余 2 秒", fitted to `columns`: the
// bar and the time left follow the rows done, made or failed; the count and the
// pages a second follow the pages made, so that rows that fail make no pages.
std::string progressBar(int done, int made, int total, double seconds, int columns);

// Why a page was not made, as the terminal says it: a file kept says how to replace it.
std::string failureText(const batch::PageResult& result);

class Progress {
public:
    explicit Progress(int rows);

    void pageDone(const batch::PageResult& result, int row);
    void rowRefused(int row, const std::string& reason);
    // The rows a run did not begin, in one line.
    void rowsNotMade(const batch::RowsNotMade& rows);
    // Ends the bar's line.
    void finish();
    const batch::Tally& tally() const { return tally_; }
    double seconds() const;

private:
    // A line on standard error, above the bar when there is one.
    void warn(const std::string& text);
    void draw(bool now);

    batch::Tally tally_;
    bool bar_, drawn_ = false;
    std::chrono::steady_clock::time_point start_, lastDraw_;
};

}  // namespace cli
