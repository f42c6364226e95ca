#pragma once
// From the records of a spreadsheet to the pages to make: which column is which
// field, where pictures and pages are, and the rows that cannot be made at all.

#include <string>
#include <vector>

#include "cli/Csv.h"
#include "cli/PageRequest.h"

namespace cli {

struct RowError {
    int row;
    std::string reason;
};

struct BatchPlan {
    std::vector<PageRequest> pages;
    std::vector<RowError> errors;  // rows left out, with the reason
    int rows = 0;                  // data rows, blank ones not counted
};

// The fields a column may name, by the option of `render` or the input
// window's label; nothing for a name that is neither.
std::optional<std::string PageRequest::*> columnField(const std::string& name);

// The first record names the columns. A picture path is taken from the CSV's
// folder, an output name from the output folder; a row without an output name
// is written as "<row number>.jpg". False and the reason when the header
// cannot be used (an unknown or repeated column, no market column).
bool planBatch(const std::vector<CsvRecord>& records, const std::string& csvFolder, const std::string& outFolder,
               BatchPlan& plan, std::string* why);

// Makes the output folder, and clears what a run killed outright left in the
// folders the pages go to (`removed` counts it); empty, or why the folder
// could not be made.
std::string prepareOutput(const std::string& outFolder, const std::vector<PageRequest>& pages, int& removed);

}  // namespace cli
