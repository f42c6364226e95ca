#include "batch/BatchPlan.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <set>
#include <string_view>

#include "batch/OutputName.h"
#include "os/FileIO.h"
#include "os/Paths.h"
#include "pages/Market.h"
#include "sheet/Sheet.h"
#include "sheet/SheetValue.h"
#include "snapshot/SaveName.h"

namespace batch {

// Without the spaces around it, ASCII and full-width (U+3000, what a Chinese
// input method types). One pass from each end: a field from anyone may be long.
static std::string trimmed(const std::string& s) {
    static const std::string_view kFullWidthSpace = "\xE3\x80\x80";
    std::string_view v = s;
    for (bool more = true; more;) {
        more = false;
        while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1), more = true;
        while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1), more = true;
        if (v.starts_with(kFullWidthSpace)) v.remove_prefix(kFullWidthSpace.size()), more = true;
        if (v.ends_with(kFullWidthSpace)) v.remove_suffix(kFullWidthSpace.size()), more = true;
    }
    return std::string(v);
}

std::optional<pages::Field> columnField(const std::string& raw) {
    std::string name = trimmed(raw);
    // The input window's labels end in a colon ("标题："); a header may keep it.
    for (const char* colon : {"：", ":"})
        if (name.ends_with(colon)) name = trimmed(name.substr(0, name.size() - std::string(colon).size()));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const pages::FieldInfo& f : pages::pageFields())
        if (name == f.key || name == f.label) return f.field;
    return std::nullopt;
}

static bool blank(const sheet::CsvRecord& record) {
    return record.error.empty() && std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& f) { return trimmed(f).empty(); });
}

namespace {

// 64-bit FNV-1a: the same on every system, so that two names meet as often
// under a 32-bit Windows as anywhere.
std::uint64_t hashOf(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// How the rows of a sheet become requests: which column is which field, and
// where pictures and pages are. The same for the plan and for each page made
// from it later, so that the page made is the one planned.
struct RowReading {
    std::vector<pages::Field> columns;
    std::size_t first = 0;  // the table's first column, from 0
    std::string sheetFolder, outFolder;
    snapshot::SaveFormat unnamed = snapshot::SaveFormat::Jpeg;  // the type of a name that gives none
    double scale = 1;                                            // every page's

    // As the spreadsheet numbers it: a workbook says, a text sheet's first line is row 1.
    static int rowOf(const sheet::CsvRecord& record, std::size_t index) {
        return record.row > 0 ? record.row : static_cast<int>(index) + 1;
    }
    // The request a row asks for, with the output name it gives (or its row's)
    // before it is placed in the output folder.
    PageRequest requestOf(const sheet::CsvRecord& record, std::size_t index, std::string& name) const {
        PageRequest page;
        page.row = rowOf(record, index);
        page.scale = scale;
        for (std::size_t i = 0; i < columns.size() && first + i < record.fields.size(); ++i)
            valueOf(page, columns[i]) = record.fields[first + i];
        // Names and paths around a value are no part of it; the figures stay exactly as written.
        page.market = trimmed(page.market);
        page.picture = trimmed(page.picture);
        page.output = trimmed(page.output);
        if (!page.picture.empty()) page.picture = os::resolvePath(sheetFolder, page.picture);
        name = page.output.empty() ? std::to_string(page.row) : page.output;
        return page;
    }
    // A planned row's request, placed where the plan found it may go.
    PageRequest plannedRequest(const sheet::CsvRecord& record, std::size_t index) const {
        std::string name;
        PageRequest page = requestOf(record, index, name);
        page.output = os::resolvePath(outFolder, confinedOutputName(name, unnamed).value());
        return page;
    }
};

base::Problem unusable(const std::string& why) { return base::problem(base::Problem::Kind::Invalid, why); }

// People put a title or a date above their table, and start it in any column:
// the header is the first row that names two known columns (or the first row).
std::size_t headerIndex(const sheet::Records& records) {
    for (std::size_t r = 0; r < records.size(); ++r) {
        const sheet::CsvRecord record = records[r];
        if (std::count_if(record.fields.begin(), record.fields.end(),
                          [](const std::string& f) { return columnField(f).has_value(); }) >= 2)
            return r;
    }
    return 0;
}

// Where the table starts and which column is which field, from the header
// (`belowOthers` when rows lie above it); why the header cannot be used.
base::Done readHeader(const sheet::CsvRecord& header, bool belowOthers, RowReading& reading) {
    std::size_t& first = reading.first;
    if (belowOthers || header.fields.size() > 1)
        while (first + 1 < header.fields.size() && trimmed(header.fields[first]).empty()) ++first;
    // Spreadsheets write the empty cells of columns once used: the empty cells
    // that end the header name no column.
    std::size_t named = header.fields.size();
    while (named > first + 1 && trimmed(header.fields[named - 1]).empty()) --named;
    std::vector<pages::Field>& columns = reading.columns;
    for (std::size_t i = first; i < named; ++i) {
        const std::string& name = header.fields[i];
        const auto field = columnField(name);
        if (!field)
            return unusable("第 " + std::to_string(i + 1) + " 列的列名“" + sheet::shownValue(name) + "”不认识。可用的列名：" +
                            pages::fieldKeys() + "（或 " + pages::fieldLabels() + "）。");
        if (std::find(columns.begin(), columns.end(), *field) != columns.end())
            return unusable("列“" + sheet::shownValue(name) + "”重复了。");
        columns.push_back(*field);
    }
    if (std::find(columns.begin(), columns.end(), pages::Field::Market) == columns.end())
        return unusable("缺少 market（平台）列：每一行都要说明是 velora 还是 sundok。");
    return {};
}

// A row checked on its own: its page's path below the output folder, or why
// the row is refused (the words for the user).
base::Outcome<std::string> checkedRow(const sheet::CsvRecord& record, std::size_t index, const RowReading& reading,
                                      os::LinkFinder& links) {
    if (!record.error.empty()) return base::failure(record.error);
    // A value right of the table's last column is a field the header does not name.
    const std::size_t end = reading.first + reading.columns.size();
    if (std::any_of(record.fields.begin() + std::min(record.fields.size(), end), record.fields.end(),
                    [](const std::string& f) { return !trimmed(f).empty(); }))
        return base::failure("这一行有 " + std::to_string(record.fields.size()) + " 个字段，比列名多。");
    std::string asked;
    const PageRequest page = reading.requestOf(record, index, asked);
    if (!pages::marketNamed(page.market))
        return base::failure(page.market.empty() ? "没有写平台（velora 或 sundok）。"
                                                 : "平台“" + sheet::shownValue(page.market) + "”不认识：应为 velora 或 sundok。");
    // Every page stays inside the output folder, whatever the sheet says.
    const base::Outcome<std::string> name = confinedOutputName(asked, reading.unnamed);
    if (!name) return base::failure("输出名“" + sheet::shownValue(page.output) + "”不能用：" + name.why());
    if (const std::string link = links.firstLink(*name); !link.empty())
        return base::failure("输出名“" + sheet::shownValue(page.output) + "”经过符号链接 " + sheet::shownValue(link) +
                             "，可能通到输出文件夹以外，不写。");
    return *name;
}

// The rows whose pages are one file (names that differ only in case or in how
// their accents are written are one file on Windows): the first of them makes
// it. The names are kept as hashes of the key that says when two are one file,
// with the record that named it first: a name met again is compared whole.
class FirstOfEachFile {
public:
    FirstOfEachFile(const sheet::Records& records, const RowReading& reading) : records_(records), reading_(reading) {
        first_.reserve(records.size());
    }
    // The record that names the file first, when one before `index` does.
    std::optional<std::uint32_t> earlier(const std::string& relative, std::size_t index) {
        const std::string key = sameFileKey(relative);
        const auto [it, fresh] = first_.emplace(hashOf(key), std::uint32_t(index));
        // (Two keys of one hash: this one is not remembered, and a later row of the same
        // name is compared with the first; a chance of one in 2^64 a pair.)
        if (fresh || keyOf(it->second) != key) return std::nullopt;
        return it->second;
    }

private:
    std::string keyOf(std::uint32_t index) const {
        std::string name;
        reading_.requestOf(records_[index], index, name);
        return sameFileKey(confinedOutputName(name, reading_.unnamed).value());
    }

    const sheet::Records& records_;
    const RowReading& reading_;
    std::unordered_map<std::uint64_t, std::uint32_t> first_;
};

}  // namespace

base::Outcome<BatchPlan> planBatch(sheet::Records records, const std::string& sheetFolder,
                                   const std::string& outFolder, snapshot::SaveFormat unnamed, double scale) {
    if (records.empty())
        return unusable("文件是空的：第一行应当是列名（market,title,price,… 或 平台,标题,价格,…）。");
    const std::size_t headerAt = headerIndex(records);
    const sheet::CsvRecord header = records[headerAt];
    RowReading reading{.sheetFolder = sheetFolder, .outFolder = outFolder, .unnamed = unnamed, .scale = scale};
    if (const base::Done read = readHeader(header, headerAt > 0, reading); !read) return read.problem();

    BatchPlan plan;
    plan.headerRow = RowReading::rowOf(header, headerAt);
    plan.firstColumn = static_cast<int>(reading.first) + 1;
    plan.folders.insert(outFolder);
    std::vector<std::uint32_t> planned;
    os::LinkFinder links(outFolder);
    FirstOfEachFile files(records, reading);
    for (std::size_t r = headerAt + 1; r < records.size(); ++r) {
        const sheet::CsvRecord record = records[r];
        if (blank(record)) continue;
        ++plan.rows;
        const int row = RowReading::rowOf(record, r);
        const base::Outcome<std::string> relative = checkedRow(record, r, reading, links);
        if (!relative) {
            plan.errors.push_back({row, relative.why()});
            continue;
        }
        const std::string output = os::resolvePath(outFolder, *relative);
        if (const auto earlier = files.earlier(*relative, r)) {
            plan.errors.push_back({row, "输出文件 " + sheet::shownValue(output) + " 与第 " +
                                            std::to_string(RowReading::rowOf(records[*earlier], *earlier)) + " 行的相同。"});
            continue;
        }
        plan.folders.insert(os::folderOfPath(output));
        planned.push_back(std::uint32_t(r));
    }
    auto shared = std::make_shared<const sheet::Records>(std::move(records));
    plan.pages = PageList(
        [shared, reading = std::move(reading)](std::uint32_t index) {
            return reading.plannedRequest((*shared)[index], index);
        },
        std::move(planned));
    return plan;
}

std::string describeSheet(const std::string& kind, const BatchPlan& plan) {
    // Short: the sheet window shows it on one line after the file's name.
    if (plan.headerRow == 1 && plan.firstColumn == 1) return kind;
    std::string line = kind + "，表头在";
    if (plan.headerRow > 1) line += "第 " + std::to_string(plan.headerRow) + " 行";
    if (plan.firstColumn > 1) line += "第 " + std::to_string(plan.firstColumn) + " 列";
    return line;
}

base::Outcome<PlannedSheet> planSheetFile(const std::string& path, const std::string& sheetName,
                                          const std::string& shown, const std::string& outFolder,
                                          snapshot::SaveFormat unnamed, double scale) {
    const auto failed = [&](const char* what, const base::Problem& problem, const std::string& more = "") {
        return base::problem(problem.kind, what + shown + "：" + problem.text + more);
    };
    // A format not read says which are, and a wrong option is the user's to drop;
    // any other reason is followed by the formats that are read.
    const auto unread = [&](const base::Problem& problem) {
        const bool needsFormats =
            problem.kind != base::Problem::Kind::Unsupported && problem.kind != base::Problem::Kind::Invalid;
        return failed("无法读取表格 ", problem, needsFormats ? "\n\n" + std::string(sheet::kSheetFormatsHelp) : "");
    };
    base::Outcome<std::string> text = sheet::readSheetFile(path);
    if (!text) return unread(text.problem());
    base::Outcome<sheet::Sheet> read = sheet::readSheet(std::move(*text), sheetName);
    if (!read) return unread(read.problem());
    base::Outcome<BatchPlan> plan = planBatch(std::move(read->records), os::folderOfPath(path), outFolder, unnamed, scale);
    if (!plan) return failed("无法使用表格 ", plan.problem());
    return PlannedSheet{std::move(read->description), std::move(*plan)};
}

base::Outcome<int> prepareOutput(const std::string& outFolder, const BatchPlan& plan) {
    if (const base::Done made = os::makeFolders(outFolder); !made) return made.problem();
    int removed = 0;
    // The folders the pages name lie inside the output folder, and no link leads
    // out of it (the plan refuses those rows): they are made here.
    for (const std::string& folder : plan.folders) {
        if (const base::Done made = os::makeFolders(folder); !made) return made.problem();
        removed += os::removeLeftTemporaries(folder);
    }
    return removed;
}

}  // namespace batch
