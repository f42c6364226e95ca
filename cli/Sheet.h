#pragma once
// A sheet as people keep their products: CSV or tab-separated text in UTF-8,
// GBK or UTF-16 (Excel's "Unicode text"), or an Excel workbook.

#include <string>
#include <vector>

#include "cli/Csv.h"

namespace cli {

struct Sheet {
    std::vector<CsvRecord> records;  // the first names the columns
    std::string description;         // what was read, as the user is told: "UTF-8 编码，逗号分隔"
};

// Reads a sheet from its bytes; `sheetName` picks a workbook's sheet (empty: the
// first). False, and the reason in the user's words, when it cannot be read; a
// format that is not read at all gets the formats that are, and how to save as one.
bool readSheet(const std::string& bytes, const std::string& sheetName, Sheet& sheet, std::string* why);

// The formats read, and how a spreadsheet saves as one of them.
extern const char* const kSheetFormatsHelp;

}  // namespace cli
