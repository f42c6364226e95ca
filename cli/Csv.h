#pragma once
// Reading a spreadsheet saved as CSV: its text encoding, then its records.

#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class TextEncoding { Utf8, Utf8WithBom, Gb18030 };

// The name of an encoding as the user is told which one was read.
const char* encodingName(TextEncoding encoding);

struct DecodedText {
    std::string text;  // UTF-8, without a byte-order mark
    TextEncoding encoding;
};

// UTF-8, with or without a byte-order mark, is taken as it is; anything else is
// read as GB18030 (which GBK files are too). Nothing when it is neither.
std::optional<DecodedText> decodeSpreadsheetText(const std::string& bytes);

bool isUtf8(const std::string& bytes);

struct CsvRecord {
    std::vector<std::string> fields;
    int line = 0;  // the line of the file it starts on, from 1
};

// Records separated by line breaks (LF, CRLF or CR), fields by commas; a field
// in double quotes may hold commas, line breaks and doubled double quotes.
// A blank line is a record of one empty field, as a spreadsheet shows an empty
// row. False, and the reason, when a quoted field is never closed.
bool parseCsv(const std::string& text, std::vector<CsvRecord>& records, std::string* why);

}  // namespace cli
