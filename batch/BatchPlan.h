#pragma once
// From the records of a spreadsheet to the pages to make: which column is which
// field, where pictures and pages are, and the rows that cannot be made at all.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Outcome.h"
#include "batch/PageList.h"
#include "batch/PageRequest.h"
#include "pages/PageFields.h"
#include "sheet/Records.h"
#include "snapshot/SaveName.h"

namespace batch {

struct RowError {
    int row;
    std::string reason;
};

struct BatchPlan {
    PageList pages;
    std::set<std::string> folders;  // the folders the pages go to, the output folder first among them
    std::vector<RowError> errors;   // rows left out, with the reason
    int rows = 0;                  // data rows, blank ones not counted
    int headerRow = 1;             // the header's row, as the spreadsheet numbers it
    int firstColumn = 1;           // the table's first column, from 1
};

// The line that describes a sheet (its kind, "Excel 工作簿"), with where its
// header was found when not at the top left ("，表头在第 2 行第 3 列").
std::string describeSheet(const std::string& kind, const BatchPlan& plan);

// The field a column names, by its English name (the option of `render`) or
// the input window's label, a colon after it or not; nothing for a name that is neither.
std::optional<pages::Field> columnField(const std::string& name);

// The header is the first record that names at least two known columns (a
// title or a date may stand above it, empty columns before it); the first
// record when none does. A picture path is taken from the sheet's
// folder, an output name from the output folder; an output name that names no
// picture type is written as `unnamed`, and a row without one as "<row
// number>.jpg" (or .png, .bmp). A problem when the header cannot be used
// (an unknown or repeated column, no market column). The plan keeps the
// records, and makes each page's request from its row when it is asked for,
// each at `scale`.
base::Outcome<BatchPlan> planBatch(sheet::Records records, const std::string& sheetFolder,
                                   const std::string& outFolder,
                                   snapshot::SaveFormat unnamed = snapshot::SaveFormat::Jpeg, double scale = 1);

// A sheet file read and planned, as a run of either front end begins.
struct PlannedSheet {
    std::string description;  // what was read, as describeSheet takes it
    BatchPlan plan;
};

// Reads the sheet file at `path` (of a workbook, the sheet `sheetName`, or the
// first), and plans its pages as planBatch does, pictures taken from the
// sheet's folder. A problem keeps the failed step's kind, and its words name
// the sheet as `shown` and say what failed: "无法读取表格 …：" when the file or
// the sheet in it cannot be read (with the formats that are read, unless the
// reason names them already), "无法使用表格 …：" when its header cannot be used.
base::Outcome<PlannedSheet> planSheetFile(const std::string& path, const std::string& sheetName,
                                          const std::string& shown, const std::string& outFolder,
                                          snapshot::SaveFormat unnamed, double scale = 1);

// Makes the output folder and the folders in it that the plan's pages go to,
// and clears what a run killed outright left in them; gives how many such
// files it removed.
base::Outcome<int> prepareOutput(const std::string& outFolder, const BatchPlan& plan);

}  // namespace batch
