/*
 * Plans a batch from the records of a sheet and prepares the folders its pages go to. The header
 * turns into a list of PageRequest members, and each later row is filled in through that list by
 * position. A bad header fails the whole plan, while a bad row leaves one error in it and the
 * other rows go on. Planning creates no files or folders. The preparing step needs the planned
 * pages, because it takes the folders from their resolved output paths.
 */
#include "cli/Batch.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>

#include "cli/SheetValue.h"
#include "platform/FileIO.h"
#include "platform/System.h"
#include "snapshot/SaveName.h"

namespace cli {

// Case does not matter, so "VELORA" is Velora, but spaces do: callers trim first.
std::optional<Market> marketNamed(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (n == "velora") return Market::Velora;
    if (n == "sundok") return Market::Sundok;
    return std::nullopt;
}

const pages::PageDef& pageOf(Market market) {
    return market == Market::Velora ? pages::veloraPage() : pages::sundokPage();
}

// Without the spaces around it, ASCII and full-width (U+3000, what a Chinese
// input method types). One pass from each end: a field from anyone may be long.
static std::string trimmed(const std::string& s) {
    static const std::string_view kFullWidthSpace = "\xE3\x80\x80";
    // Works on a view of `s` and copies once at the end, so taking off many spaces does not copy
    // the text each time.
    std::string_view v = s;
    // The two kinds of space may alternate, so the rounds go on until one removes nothing. With a
    // space, a U+3000 and a space before a word, the first round takes two of them, the second the
    // last, and the third ends the loop.
    for (bool more = true; more;) {
        more = false;
        while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1), more = true;
        while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1), more = true;
        if (v.starts_with(kFullWidthSpace)) v.remove_prefix(kFullWidthSpace.size()), more = true;
        if (v.ends_with(kFullWidthSpace)) v.remove_suffix(kFullWidthSpace.size()), more = true;
    }
    return std::string(v);
}

// Gives a pointer to member, not a value, so that one reading of the header serves every row as
// `page.*field`.
std::optional<std::string PageRequest::*> columnField(const std::string& raw) {
    std::string name = trimmed(raw);
    // The input window's labels end in a colon ("标题："); a header may keep it.
    for (const char* colon : {"：", ":"})
        if (name.ends_with(colon)) name = trimmed(name.substr(0, name.size() - std::string(colon).size()));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Both languages lead to the same member, which is how a header with "title" and "标题" is
    // caught as a repeated column.
    static const std::map<std::string, std::string PageRequest::*> names = {
        {"market", &PageRequest::market},   {"平台", &PageRequest::market},
        {"title", &PageRequest::title},     {"标题", &PageRequest::title},
        {"price", &PageRequest::price},     {"价格", &PageRequest::price},
        {"sales", &PageRequest::sales},     {"销量", &PageRequest::sales},
        {"deals", &PageRequest::deals},     {"交易", &PageRequest::deals},
        {"reviews", &PageRequest::reviews}, {"评价", &PageRequest::reviews},
        {"stock", &PageRequest::stock},     {"库存", &PageRequest::stock},
        {"picture", &PageRequest::picture}, {"图片", &PageRequest::picture},
        {"output", &PageRequest::output},   {"输出", &PageRequest::output},
    };
    const auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// A record that carries an error is not blank even without any text, or its error would be lost. A
// record with no fields is blank.
static bool blank(const CsvRecord& record) {
    return record.error.empty() && std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& f) { return trimmed(f).empty(); });
}

bool planBatch(const std::vector<CsvRecord>& records, const std::string& csvFolder, const std::string& outFolder,
               BatchPlan& plan, std::string* why) {
    plan = {};
    if (records.empty()) {
        if (why) *why = "文件是空的：第一行应当是列名（market,title,price,… 或 平台,标题,价格,…）。";
        return false;
    }
    const CsvRecord& header = records.front();
    // Spreadsheets write the empty cells of columns once used: the empty cells
    // that end the header name no column.
    std::size_t named = header.fields.size();
    while (named > 1 && trimmed(header.fields[named - 1]).empty()) --named;
    // columns[i] is the member that field i of a row fills. A header "market,title,," has four
    // cells but names two columns. An empty cell between named ones is still looked up, and
    // refused as an unknown name.
    std::vector<std::string PageRequest::*> columns;
    for (std::size_t i = 0; i < named; ++i) {
        const std::string& name = header.fields[i];
        const auto field = columnField(name);
        if (!field) {
            if (why)
                *why = "第 " + std::to_string(i + 1) + " 列的列名“" + shownValue(name) +
                       "”不认识。可用的列名：market, title, price, sales, deals, reviews, stock, picture, output"
                       "（或 平台, 标题, 价格, 销量, 交易, 评价, 库存, 图片, 输出）。";
            return false;
        }
        if (std::find(columns.begin(), columns.end(), *field) != columns.end()) {
            if (why) *why = "列“" + shownValue(name) + "”重复了。";
            return false;
        }
        columns.push_back(*field);
    }
    if (std::find(columns.begin(), columns.end(), &PageRequest::market) == columns.end()) {
        if (why) *why = "缺少 market（平台）列：每一行都要说明是 velora 还是 sundok。";
        return false;
    }

    // A page that two rows would write is made by the first of them only.
    std::map<std::string, int> outputs;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // A blank row is skipped but still takes up its place in `records`, so the numbers of the
        // rows after it stay right.
        if (blank(record)) continue;
        // From here each row ends as exactly one error or one page, so `rows` equals the sum of
        // both lists. A new check must keep to that: add one error, then continue.
        ++plan.rows;
        // As the spreadsheet numbers it: a workbook says, a text sheet's header is row 1.
        const int row = record.row > 0 ? record.row : static_cast<int>(r) + 1;
        if (!record.error.empty()) {
            plan.errors.push_back({row, record.error});
            continue;
        }
        // std::min keeps the start inside a row shorter than the header. With four columns, a row
        // of two fields has nothing extra, and one of six passes only if its last two are blank.
        const bool extra = std::any_of(record.fields.begin() + std::min(record.fields.size(), columns.size()),
                                       record.fields.end(), [](const std::string& f) { return !trimmed(f).empty(); });
        if (extra) {
            plan.errors.push_back({row, "这一行有 " + std::to_string(record.fields.size()) + " 个字段，比列名多。"});
            continue;
        }
        PageRequest page;
        page.row = row;
        // Fields that a short row lacks keep the defaults of PageRequest.
        for (std::size_t i = 0; i < columns.size() && i < record.fields.size(); ++i) page.*columns[i] = record.fields[i];
        // Names and paths around a value are no part of it; the figures stay exactly as written.
        page.market = trimmed(page.market);
        page.picture = trimmed(page.picture);
        page.output = trimmed(page.output);
        if (!marketNamed(page.market)) {
            plan.errors.push_back({row, page.market.empty() ? "没有写平台（velora 或 sundok）。"
                                                            : "平台“" + shownValue(page.market) + "”不认识：应为 velora 或 sundok。"});
            continue;
        }
        // A relative picture path counts from the sheet's folder. An empty one is left empty and
        // not resolved into a path.
        if (!page.picture.empty()) page.picture = platform::resolvePath(csvFolder, page.picture);
        // Every page stays inside the output folder, whatever the sheet says.
        const OutputName name = confinedOutputName(page.output.empty() ? std::to_string(row) + ".jpg" : page.output);
        // A row that names no output is called after its number, so row 7 asks for 7.jpg.
        if (!name.error.empty()) {
            plan.errors.push_back({row, "输出名“" + shownValue(page.output) + "”不能用：" + name.error});
            continue;
        }
        // The link check and the duplicate check both use the path that saveTargetFor gives, not
        // the text of the cell, so two names that lead to one path count as the same file.
        const std::string relative = snapshot::saveTargetFor(name.relative).path;
        if (const std::string link = platform::linkAlong(outFolder, relative); !link.empty()) {
            plan.errors.push_back({row, "输出名“" + shownValue(page.output) + "”经过符号链接 " + shownValue(link) +
                                            "，可能通到输出文件夹以外，不写。"});
            continue;
        }
        page.output = platform::resolvePath(outFolder, name.relative);
        const std::string written = snapshot::saveTargetFor(page.output).path;
        // emplace leaves an entry that is there alone, so `it->second` is the row that came first.
        // If rows 2 and 5 both ask for mug.jpg, row 5 gets the error and it names row 2. This
        // check comes last, so a row refused earlier does not hold a name.
        if (const auto [it, fresh] = outputs.emplace(written, row); !fresh) {
            plan.errors.push_back({row, "输出文件 " + shownValue(written) + " 与第 " + std::to_string(it->second) + " 行的相同。"});
            continue;
        }
        plan.pages.push_back(std::move(page));
    }
    // True says only that the header was usable. Every row may still have failed, so the caller
    // has to look at plan.errors.
    return true;
}

// Returns the problem's text, or an empty string on success. When the folder cannot be made,
// `removed` is left unset.
std::string prepareOutput(const std::string& outFolder, const std::vector<PageRequest>& pages, int& removed) {
    if (std::string problem = platform::makeFolders(outFolder); !problem.empty()) return problem;
    // A set, so a folder shared by many pages is cleaned once. The output folder is in it even
    // when no page lies directly there.
    std::set<std::string> folders{outFolder};
    for (const PageRequest& page : pages) folders.insert(platform::folderOfPath(page.output));
    removed = 0;
    for (const std::string& folder : folders) removed += platform::removeLeftTemporaries(folder);
    return {};
}

}  // namespace cli
