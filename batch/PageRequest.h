#pragma once
// One page to make without windows, and what came of it: what the user would
// have typed, ticked and loaded, where the page goes, and whether it was written.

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
};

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
