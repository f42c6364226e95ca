#pragma once
// One page to make without windows, and what came of it: what the user would
// have typed, ticked and loaded, where the page goes, and whether it was written.

#include <optional>
#include <string>
#include <vector>

#include "base/Outcome.h"
#include "pages/PageFields.h"

namespace batch {

struct PageRequest {
    int row = 0;  // the spreadsheet's row number, or 0 for a single page
    std::string market;
    std::string title, price, sales, deals, reviews, stock;
    std::string picture;  // a path, or empty for none
    std::string output;
    double scale = 1;  // the page drawn at this many times its size, from 1 to 3
};

// A page's scale as people write it ("2", "1.5", "1.25"): a plain decimal from
// 1 to 3 in hundredths at the finest, whatever the locale; nothing for anything
// else ("0.5", "2.999", "abc", "nan", "1e0").
std::optional<double> scaleNamed(const std::string& text);
// A scale written as scaleNamed reads it back, exactly.
std::string scaleText(double scale);

// The value a request holds for one of the page's fields.
std::string& valueOf(PageRequest& page, pages::Field field);
const std::string& valueOf(const PageRequest& page, pages::Field field);

struct PageResult {
    std::string path;                // the file written, or that would have been
    std::vector<std::string> notes;  // values cut to the length a field takes
    base::Done made;                 // why no page was written, when none was
    bool pictureRefused = false;     // the picture was why: messages name it, not the file

    bool ok() const { return made.ok(); }
    std::string error() const { return made.why(); }
    // No other page can be written where this one was to go: the disk or the
    // quota is full, or the folder is gone or read-only. A run begins no page after it.
    bool endsRun() const { return made.failedWith(base::Problem::Kind::Unwritable); }
};

}  // namespace batch
