#pragma once
// A sheet as people keep their products: CSV or tab-separated text in UTF-8,
// GBK or UTF-16 (Excel's "Unicode text"), or an Excel workbook.

#include <string>
#include <vector>

#include "base/Outcome.h"
#include "sheet/Csv.h"
#include "sheet/Records.h"

namespace sheet {

struct Sheet {
    Records records;          // the first names the columns
    std::string description;         // what was read, as the user is told: "UTF-8 编码，逗号分隔"
};

// Reads a sheet from its bytes; `sheetName` picks a workbook's sheet (empty: the
// first). A format that is not read at all is Problem::Kind::Unsupported, and
// its reason names the formats that are, and how to save as one.
base::Outcome<Sheet> readSheet(std::string bytes, const std::string& sheetName);

// A sheet file's bytes, as readSheet takes them; the file's problem when it cannot be read.
base::Outcome<std::string> readSheetFile(const std::string& path);

// Whether a file's name is a sheet's: .csv, .txt, .xlsx or .xlsm, in any case.
bool isSheetName(const std::string& path);

// The formats read, and how a spreadsheet saves as one of them.
extern const char* const kSheetFormatsHelp;

}  // namespace sheet
