#pragma once
// Reading a spreadsheet saved as CSV: its text encoding, then its records.

#include <optional>
#include <string>
#include <vector>

#include "base/Outcome.h"

namespace sheet {

enum class TextEncoding { Utf8, Utf8WithBom, Gb18030, Utf16Le, Utf16Be };

// The name of an encoding as the user is told which one was read.
const char* encodingName(TextEncoding encoding);

struct DecodedText {
    std::string text;  // UTF-8, without a byte-order mark
    TextEncoding encoding;
};

// UTF-8, with or without a byte-order mark, is taken as it is; UTF-16 with a
// byte-order mark (Excel's "Unicode text") is turned into UTF-8; anything else
// is read as GB18030 (which GBK files are too). Nothing when it is none of them.
std::optional<DecodedText> decodeSpreadsheetText(std::string bytes);

struct CsvRecord {
    std::vector<std::string> fields;
    int line = 0;  // the line of the file it starts on, from 1
    int row = 0;   // the row number a workbook gives it; 0 when rows are counted
    std::string error;  // why the record cannot be read as its spreadsheet shows it
};

// Records separated by line breaks (LF, CRLF or CR), fields by `separator`; a
// field in double quotes may hold separators, line breaks and doubled double
// quotes. A blank line is a record of one empty field, as a spreadsheet shows an
// empty row. A problem when a quoted field is never closed. (A sheet keeps its
// records as Records, which reads them the same way.)
base::Outcome<std::vector<CsvRecord>> parseCsv(const std::string& text, char separator = ',');

// The separator of a sheet's fields: a tab when its first line holds tabs and
// no comma (tab-separated text, Excel's "Unicode text"), otherwise a comma.
char separatorOf(const std::string& text);

}  // namespace sheet
