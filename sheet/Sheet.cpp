#include "sheet/Sheet.h"

#include "os/FileIO.h"
#include "os/Paths.h"
#include "sheet/Workbook.h"

namespace sheet {

const char* const kSheetFormatsHelp =
    "能读的表格格式：CSV（UTF-8 或 GBK 编码）、制表符分隔的文本、Unicode 文本（UTF-16）和 Excel 工作簿（.xlsx）。"
    "在 Excel 或 WPS 里用“另存为”选择“CSV UTF-8（逗号分隔）”或“Excel 工作簿（*.xlsx）”即可。";

base::Outcome<std::string> readSheetFile(const std::string& path) {
    base::Outcome<base::Bytes> raw = os::readWholeFile(path, os::kMaxReadBytes);
    if (!raw) return raw.problem();
    // The file's bytes go once they are text: a sheet may be tens of megabytes.
    return std::string(raw->begin(), raw->end());
}

base::Outcome<Sheet> readSheet(std::string bytes, const std::string& sheetName) {
    const auto refuse = [](const std::string& what) {
        return base::problem(base::Problem::Kind::Unsupported, what + kSheetFormatsHelp);
    };
    // Old Excel and OpenDocument files, and any other zip, are not text. A
    // workbook with a password is a compound file too: it holds the encrypted
    // package under that stream's name (UTF-16 in the file's directory).
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        static const std::string kEncryptedPackage("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
        if (bytes.find(kEncryptedPackage) != std::string::npos)
            return base::problem(base::Problem::Kind::Unsupported,
                                 "工作簿有密码保护，请在 Excel 或 WPS 里去掉密码后另存为 .xlsx。");
        return refuse("这是旧版 Excel 工作簿（.xls），读不了。");
    }
    Sheet sheet;
    switch (zipKind(bytes)) {
    case ZipKind::Workbook: {
        base::Outcome<std::vector<CsvRecord>> records = readWorkbook(bytes, sheetName);
        if (!records) return records.problem();
        sheet.records = std::move(records).value();
        sheet.description = sheetName.empty() ? "Excel 工作簿" : "Excel 工作簿，工作表“" + sheetName + "”";
        return sheet;
    }
    case ZipKind::Broken:
        return base::problem(base::Problem::Kind::Damaged, "这个压缩文件（也许是 Excel 工作簿）已损坏或不完整，读不了。");
    case ZipKind::Other: return refuse("这个压缩文件不是能读的 Excel 工作簿（可能是 .ods 或 .numbers）。");
    case ZipKind::NotAZip: break;
    }
    // The file is fine: the option is what to drop, not the format.
    if (!sheetName.empty())
        return base::problem(base::Problem::Kind::Invalid, "--sheet 只用于 Excel 工作簿，而这个表格是文本：去掉 --sheet 即可。");
    auto decoded = decodeSpreadsheetText(std::move(bytes));
    if (!decoded) return refuse("它不是 UTF-8、GBK 或 UTF-16 编码的文本。");
    const char separator = separatorOf(decoded->text);
    sheet.description = std::string(encodingName(decoded->encoding)) + " 编码，" + (separator == '\t' ? "制表符分隔" : "逗号分隔");
    base::Outcome<Records> records = Records::ofText(std::move(decoded->text), separator);
    if (!records) return records.problem();
    sheet.records = std::move(records).value();
    return sheet;
}

bool isSheetName(const std::string& path) {
    const std::string extension = os::extensionOf(path);
    return extension == "csv" || extension == "txt" || extension == "xlsx" || extension == "xlsm";
}

}  // namespace sheet
