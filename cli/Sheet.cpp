/*
 * Turns the bytes of a table file into records by looking at the content, not at a file name.
 * Binary formats are told apart first by their leading bytes, and only what is left is decoded as
 * text, its separator found and its lines parsed. A workbook goes to readWorkbook instead, and
 * both ways fill the same Sheet.
 */
#include "cli/Sheet.h"

#include "cli/Workbook.h"

namespace cli {

const char* const kSheetFormatsHelp =
    "能读的表格格式：CSV（UTF-8 或 GBK 编码）、制表符分隔的文本、Unicode 文本（UTF-16）和 Excel 工作簿（.xlsx）。"
    "在 Excel 或 WPS 里用“另存为”选择“CSV UTF-8（逗号分隔）”或“Excel 工作簿（*.xlsx）”即可。";

bool readSheet(const std::string& bytes, const std::string& sheetName, Sheet& sheet, std::string* why) {
    sheet = {};
    auto refuse = [&](const std::string& what) {
        if (why) *why = what + kSheetFormatsHelp;
        return false;
    };
    // Old Excel and OpenDocument files, and any other zip, are not text.
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return refuse("这是旧版 Excel 工作簿（.xls），读不了。");
    // readWorkbook and parseCsv give their own reasons; refuse adds the list of formats for input
    // of the wrong kind.
    switch (zipKind(bytes)) {
    case ZipKind::Workbook:
        if (!readWorkbook(bytes, sheetName, sheet.records, why)) return false;
        sheet.description = sheetName.empty() ? "Excel 工作簿" : "Excel 工作簿，工作表“" + sheetName + "”";
        return true;
    case ZipKind::Broken:
        if (why) *why = "这个压缩文件（也许是 Excel 工作簿）已损坏或不完整，读不了。";
        return false;
    case ZipKind::Other: return refuse("这个压缩文件不是能读的 Excel 工作簿（可能是 .ods 或 .numbers）。");
    case ZipKind::NotAZip: break;
    }
    if (!sheetName.empty()) return refuse("--sheet 只用于 Excel 工作簿，而这个表格是文本。");
    const auto decoded = decodeSpreadsheetText(bytes);
    if (!decoded) return refuse("它不是 UTF-8、GBK 或 UTF-16 编码的文本。");
    const char separator = separatorOf(decoded->text);
    if (!parseCsv(decoded->text, sheet.records, why, separator)) return false;
    sheet.description = std::string(encodingName(decoded->encoding)) + " 编码，" + (separator == '\t' ? "制表符分隔" : "逗号分隔");
    return true;
}

}  // namespace cli
