#include "sheet/Workbook.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "sheet/MemoryZip.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetValue.h"
#include "sheet/WorkbookParts.h"

namespace sheet {

namespace {

std::string folderOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

// The part a relationship's target names: from the root when it starts with a
// slash, else from the folder of the part whose relationship it is; "." and
// ".." taken as folders take them.
std::string partPath(const std::string& fromFolder, std::string target) {
    std::replace(target.begin(), target.end(), '\\', '/');
    const std::string joined = target.starts_with("/") || fromFolder.empty() ? target : fromFolder + "/" + target;
    std::vector<std::string> segments;
    std::size_t at = 0;
    while (at <= joined.size()) {
        const std::size_t slash = std::min(joined.find('/', at), joined.size());
        const std::string segment = joined.substr(at, slash - at);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = slash + 1;
    }
    std::string path;
    for (const std::string& s : segments) path += (path.empty() ? "" : "/") + s;
    return path;
}

// Where a part's relationships are: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
std::string relationshipsOf(const std::string& part) {
    const std::string folder = folderOf(part);
    return (folder.empty() ? "" : folder + "/") + "_rels/" + part.substr(folder.empty() ? 0 : folder.size() + 1) + ".rels";
}

// The workbook's main part, as the package's relationships name it ("xl/workbook.xml"
// where they say nothing); nothing when the zip holds no workbook.
std::optional<std::string> workbookPart(const MemoryZip& zip) {
    Relationships package;
    std::string part = "xl/workbook.xml";
    // Without relationships that can be read, the part is where writers put it.
    const base::Outcome<std::string> rels = zip.read("_rels/.rels", kMaxPartBytes);
    if (rels && package.parse(*rels))
        if (const auto it = package.byType.find("officeDocument"); it != package.byType.end())
            part = partPath("", it->second);
    // A word processor's or a presentation's package names its own main part.
    RootName root;
    const base::Outcome<std::string> main = zip.read(part, kMaxPartBytes);
    if (!main) return std::nullopt;
    // The root's name is all that is asked: a part damaged after it is still a workbook's.
    (void)root.parse(*main);
    if (root.name != "workbook") return std::nullopt;
    return part;
}

}  // namespace

ZipKind zipKind(const std::string& bytes) {
    if (!bytes.starts_with("PK\x03\x04")) return ZipKind::NotAZip;
    const MemoryZip zip(bytes);
    if (!zip.opened()) return ZipKind::Broken;
    return workbookPart(zip) ? ZipKind::Workbook : ZipKind::Other;
}

base::Outcome<std::vector<CsvRecord>> readWorkbook(const std::string& bytes, const std::string& sheetName) {
    using Kind = base::Problem::Kind;
    const MemoryZip zip(bytes);
    if (!zip.opened()) return base::problem(Kind::Damaged, "这个工作簿已损坏：它不是完整的 zip 文件。");
    // Reads and parses a part; a problem when it cannot be, or is missing and `required`.
    const auto read = [&](const std::string& name, bool required, XmlReader& reader) -> base::Done {
        const base::Outcome<std::string> xml = zip.read(name, kMaxPartBytes);
        if (xml.failedWith(Kind::NotFound)) {
            if (!required) return {};
            return base::problem(Kind::Damaged, "这个工作簿缺少 " + shownValue(name) + "，已损坏。");
        }
        if (xml.failedWith(Kind::TooLarge))
            return base::problem(Kind::TooLarge, "工作簿里的 " + shownValue(name) + " 解压后超过 " +
                                                     std::to_string(kMaxPartBytes >> 20) + " MiB，不读。");
        if (!xml) return base::problem(Kind::Damaged, "这个工作簿已损坏：无法解压 " + shownValue(name) + "。");
        if (base::Done parsed = reader.parse(*xml); !parsed)
            return base::problem(Kind::Damaged, "工作簿里的 " + shownValue(name) + " 读不了：" + parsed.why() + "。");
        return {};
    };

    const std::optional<std::string> main = workbookPart(zip);
    if (!main) return base::problem(Kind::Damaged, "这个工作簿已损坏：找不到它的工作簿部分。");
    const std::string folder = folderOf(*main);
    SheetList list;
    Relationships relationships;
    if (base::Done d = read(*main, true, list); !d) return d.problem();
    if (base::Done d = read(relationshipsOf(*main), true, relationships); !d) return d.problem();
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

    // The shared strings and the styles where the relationships say, else where writers put them.
    const auto partOfType = [&](const char* type, const char* usual) {
        const auto it = relationships.byType.find(type);
        return it != relationships.byType.end() ? partPath(folder, it->second) : partPath(folder, usual);
    };
    SharedStrings shared;
    Styles styles;
    if (base::Done d = read(partOfType("sharedStrings", "sharedStrings.xml"), false, shared); !d) return d.problem();
    if (base::Done d = read(partOfType("styles", "styles.xml"), false, styles); !d) return d.problem();
    SheetCells cells(shared.strings, styles.cellFormats, list.calculatedOnOpening);
    if (base::Done d = read(partPath(folder, target->second), true, cells); !d) return d.problem();
    return std::move(cells.records);
}

}  // namespace sheet
