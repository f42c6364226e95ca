#include "sheet/Workbook.h"

#include "sheet/MemoryZip.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetValue.h"
#include "sheet/WorkbookParts.h"

namespace sheet {

namespace {

// "worksheets/sheet1.xml" from the workbook's folder, "/xl/worksheets/sheet1.xml" from the root.
std::string partPath(const std::string& target) {
    if (target.starts_with("/")) return target.substr(1);
    return "xl/" + target;
}

}  // namespace

ZipKind zipKind(const std::string& bytes) {
    if (!bytes.starts_with("PK\x03\x04")) return ZipKind::NotAZip;
    const MemoryZip zip(bytes);
    if (!zip.opened()) return ZipKind::Broken;
    return zip.has("xl/workbook.xml") ? ZipKind::Workbook : ZipKind::Other;
}

base::Outcome<std::vector<CsvRecord>> readWorkbook(const std::string& bytes, const std::string& sheetName) {
    using Kind = base::Problem::Kind;
    const MemoryZip zip(bytes);
    if (!zip.opened()) return base::problem(Kind::Damaged, "这个工作簿已损坏：它不是完整的 zip 文件。");
    std::string xml;
    // Reads and parses a part; a problem when it cannot be, or is missing and `required`.
    const auto read = [&](const std::string& name, bool required, XmlReader& reader) -> base::Done {
        switch (zip.read(name, kMaxPartBytes, xml)) {
        case MemoryZip::Part::Read: break;
        case MemoryZip::Part::Missing:
            if (!required) return {};
            return base::problem(Kind::Damaged, "这个工作簿缺少 " + shownValue(name) + "，已损坏。");
        case MemoryZip::Part::Broken:
            return base::problem(Kind::Damaged, "这个工作簿已损坏：无法解压 " + shownValue(name) + "。");
        case MemoryZip::Part::TooLarge:
            return base::problem(Kind::TooLarge, "工作簿里的 " + shownValue(name) + " 解压后超过 " +
                                                     std::to_string(kMaxPartBytes >> 20) + " MiB，不读。");
        }
        if (!reader.parse(xml))
            return base::problem(Kind::Damaged, "工作簿里的 " + shownValue(name) + " 读不了" +
                                                    (reader.error().empty() ? "：XML 有误。" : "：" + reader.error() + "。"));
        return {};
    };

    SheetList list;
    Relationships relationships;
    if (base::Done d = read("xl/workbook.xml", true, list); !d) return d.problem();
    if (base::Done d = read("xl/_rels/workbook.xml.rels", true, relationships); !d) return d.problem();
    if (list.sheets.empty()) return base::problem(Kind::Damaged, "这个工作簿里没有工作表。");
    auto chosen = list.sheets.begin();
    if (!sheetName.empty()) {
        while (chosen != list.sheets.end() && chosen->first != sheetName) ++chosen;
        if (chosen == list.sheets.end()) {
            std::string names;
            for (const auto& s : list.sheets) names += (names.empty() ? "“" : "、“") + shownValue(s.first) + "”";
            return base::problem(Kind::NotFound, "工作簿里没有名为“" + shownValue(sheetName) + "”的工作表。有：" + names + "。");
        }
    }
    const auto target = relationships.targets.find(chosen->second);
    if (target == relationships.targets.end())
        return base::problem(Kind::Damaged, "这个工作簿已损坏：找不到工作表“" + shownValue(chosen->first) + "”。");

    SharedStrings shared;
    Styles styles;
    if (base::Done d = read("xl/sharedStrings.xml", false, shared); !d) return d.problem();
    if (base::Done d = read("xl/styles.xml", false, styles); !d) return d.problem();
    SheetCells cells(shared.strings, styles.cellFormats);
    if (base::Done d = read(partPath(target->second), true, cells); !d) return d.problem();
    return std::move(cells.records);
}

}  // namespace sheet
