#pragma once
// From the records of a spreadsheet to the pages to make: which column is which
// field, where pictures and pages are, and the rows that cannot be made at all.

#include <optional>
#include <string>
#include <vector>

#include "base/Outcome.h"
#include "batch/PageRequest.h"
#include "pages/PageFields.h"
#include "sheet/Csv.h"

namespace batch {

struct RowError {
    int row;
    std::string reason;
};

struct BatchPlan {
    std::vector<PageRequest> pages;
    std::vector<RowError> errors;  // rows left out, with the reason
    int rows = 0;                  // data rows, blank ones not counted
};

// The field a column names, by its English name (the option of `render`) or
// the input window's label, a colon after it or not; nothing for a name that is neither.
std::optional<pages::Field> columnField(const std::string& name);

// The first record names the columns. A picture path is taken from the sheet's
// folder, an output name from the output folder; a row without an output name
// is written as "<row number>.jpg". A problem when the header cannot be used
// (an unknown or repeated column, no market column).
base::Outcome<BatchPlan> planBatch(const std::vector<sheet::CsvRecord>& records, const std::string& sheetFolder,
                                   const std::string& outFolder);

// Makes the output folder, and clears what a run killed outright left in the
// folders the pages go to; gives how many such files it removed.
base::Outcome<int> prepareOutput(const std::string& outFolder, const std::vector<PageRequest>& pages);

}  // namespace batch
