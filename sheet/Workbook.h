#pragma once
// Excel workbooks (.xlsx, .xlsm): a zip of XML parts, read with minizip and expat.
// A workbook is data from anyone: every part is read within a size, and the
// sheet within a count of rows and cells, so that a hostile file costs bounded
// time and memory and is refused with a reason.

#include <optional>
#include <string>
#include <vector>

#include "base/Outcome.h"
#include "sheet/Csv.h"

namespace sheet {

// What a zip's bytes hold, as far as a workbook goes.
enum class ZipKind { NotAZip, Broken, Workbook, Other };
ZipKind zipKind(const std::string& bytes);
inline bool isWorkbook(const std::string& bytes) { return zipKind(bytes) == ZipKind::Workbook; }

// The records of a workbook's sheet (the first one, or the one named
// `sheetName`), each with the row number the spreadsheet shows. Texts come from
// the shared-string table or inline; numbers are written as the spreadsheet
// shows them in the formats formatNumber reads; a formula gives its stored
// result. A cell in any other format (a date), an error value, and a formula
// whose shown value is not certain make the record's `error` name the cell.
// A problem when the workbook cannot be read.
base::Outcome<std::vector<CsvRecord>> readWorkbook(const std::string& bytes, const std::string& sheetName);

// A number as the spreadsheet shows it in a cell of format `formatCode`:
// General, text, numbers ("0", "#,##0.00"), percentages ("0%") and yuan
// amounts ("¥#,##0.00", the sign left out), each with its negative and zero
// sections; nothing for any other format.
std::optional<std::string> formatNumber(const std::string& value, const std::string& formatCode);

}  // namespace sheet
