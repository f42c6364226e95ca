#pragma once
// Workbooks made in memory: a plain one from a few rows, and the hostile ones a
// sheet from anyone may be (tests, the fuzzer's seeds, the benchmark).

#include <string>
#include <utility>
#include <vector>

namespace fixtures {

// A zip of the given parts, each deflated (or stored).
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& parts, bool deflate = true);

// A workbook of one sheet whose rows hold inline strings, and the parts around it;
// `sheetXml` replaces the sheet's XML when given.
std::string workbook(const std::vector<std::vector<std::string>>& rows);
std::string workbookWithSheet(const std::string& sheetXml, const std::string& sharedStringsXml = "",
                              const std::string& stylesXml = "");

struct HostileWorkbook {
    std::string name;
    std::string bytes;
};
// A zip bomb, a huge shared-string table, rows past Excel's last, deep XML,
// entity expansion, a truncated zip, a workbook without its parts.
std::vector<HostileWorkbook> hostileWorkbooks();

}  // namespace fixtures
