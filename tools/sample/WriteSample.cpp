// Writes the sheet a new user starts from, 商品表示例.xlsx, and the same rows as
// 商品表示例.csv, into the folder given, with the pictures its rows name copied
// beside it into 图片/ (the rows that have one take the files given, in order).
// The header is the page fields' own column names, so the sample always reads;
// the line above it says what each column takes.
//   write_sample <folder> <picture>...

#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pages/PageFields.h"

namespace {

using pages::Field;

// What a spreadsheet user types into each column.
std::string whatItTakes(const pages::FieldInfo& f) {
    // The length suffix stays empty when the limit is zero or less. A limit of 5 gives "，最多 5
    // 个字符", and just the Deals and Stock texts append it.
    const std::string limit = f.limit > 0 ? "，最多 " + std::to_string(f.limit) + " 个字符" : "";
    switch (f.field) {
        case Field::Market: return "填 velora 或 sundok（必填）";
        case Field::Title: return "商品标题";
        case Field::Price: return "例如 59.00，不写 ¥";
        case Field::Sales: return "月销量";
        case Field::Deals: return "成交笔数" + limit;
        case Field::Reviews: return "评价条数";
        case Field::Stock: return "Velora 页面不显示" + limit;
        case Field::Picture: return "相对于本表格的文件夹，可不填";
        case Field::Output: return "存到“表格名-截图”文件夹里";
    }
    // A field with no case of its own still yields a cell, so the explanation row keeps one cell
    // for each page field.
    return "";
}

struct Row {
    // kRows fills these members by position. Swapping two of the same type here without swapping
    // the values there still compiles, and puts the figures under the wrong headers.
    std::string market, title;
    double price;
    int sales, deals, reviews, stock;
    std::string picture, output;
};

// Two pages of each market: one with a long title, one without a picture.
const std::vector<Row> kRows = {
    {"velora", "陶瓷马克杯 北欧简约大容量带盖带勺 办公室家用咖啡杯 情侣水杯 生日礼物 礼盒装", 59, 3562, 2987, 1856,
     1200, "图片/马克杯.jpg", "马克杯-velora.jpg"},
    {"velora", "不锈钢保温杯 500ml", 89, 1204, 980, 645, 300, "图片/保温杯.webp", "保温杯-velora.jpg"},
    {"sundok", "青瓷饭碗 4.5 英寸", 19.9, 812, 640, 233, 50, "图片/青瓷碗.jpg", "青瓷碗-sundok.jpg"},
    {"sundok", "竹制杯垫 4 片装", 12.8, 120, 98, 45, 300, "", "杯垫-sundok.jpg"},
};

// Fixes the price text that both outputs share: 59 becomes "59.00" and 19.9 becomes "19.90". The
// decimal mark is a point, as the sheet's XML needs, because the program stays in the C locale it
// starts in.
std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A row's cells in the order of the page fields, as text.
std::vector<std::string> cellsOf(const Row& row) {
    // Walking pageFields() here, as headerCells() and explanationCells() do, is what lines the
    // columns up. An empty picture still pushes an empty string, so the cells after it keep their
    // places, and dataRow() can index the result by field position.
    std::vector<std::string> cells;
    for (const pages::FieldInfo& f : pages::pageFields()) {
        switch (f.field) {
            case Field::Market: cells.push_back(row.market); break;
            case Field::Title: cells.push_back(row.title); break;
            case Field::Price: cells.push_back(twoDecimals(row.price)); break;
            case Field::Sales: cells.push_back(std::to_string(row.sales)); break;
            case Field::Deals: cells.push_back(std::to_string(row.deals)); break;
            case Field::Reviews: cells.push_back(std::to_string(row.reviews)); break;
            case Field::Stock: cells.push_back(std::to_string(row.stock)); break;
            case Field::Picture: cells.push_back(row.picture); break;
            case Field::Output: cells.push_back(row.output); break;
        }
    }
    return cells;
}

std::vector<std::string> headerCells() {
    std::vector<std::string> cells;
    for (const pages::FieldInfo& f : pages::pageFields()) cells.push_back(f.label);
    return cells;
}

std::vector<std::string> explanationCells() {
    std::vector<std::string> cells;
    for (const pages::FieldInfo& f : pages::pageFields()) cells.push_back(whatItTakes(f));
    return cells;
}

// CSV as Excel and WPS open it right: UTF-8 with a byte-order mark, CRLF lines.
std::string csvField(const std::string& text) {
    // Text without a comma, quote or line break goes out as it is. Searching single bytes works on
    // UTF-8, since the bytes of a multi-byte character never equal an ASCII one; the full-width
    // comma of the explanations therefore needs no quoting.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside the field is doubled, so a"b comes out as "a""b".
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string csv() {
    // The explanation comes before the header, the same order as rows 1 and 2 of the sheet.
    std::vector<std::vector<std::string>> lines = {explanationCells(), headerCells()};
    for (const Row& row : kRows) lines.push_back(cellsOf(row));
    std::string text = "\xEF\xBB\xBF";
    for (const auto& cells : lines) {
        // The comma goes before each cell except the first, whether or not the cell is empty, so
        // every line has the same number of columns.
        for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + csvField(cells[i]);
        text += "\r\n";
    }
    return text;
}

// Each source character is replaced once, so an ampersand that an escape brings in is not escaped
// again: a<b&c becomes a&lt;b&amp;c. Apostrophes pass through, which is fine for element text, the
// one place this is used.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Takes a column counted from 0, so 0 gives A and 8 gives I. The range is 0 to 25, because the
// result is a single letter.
std::string columnLetter(std::size_t column) { return std::string(1, char('A' + column)); }

// The cell styles of styles.xml, by their place in cellXfs.
enum Style { Plain = 0, Header = 1, Explanation = 2, Price = 3 };

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the namespace of the r: prefix and as the stem of the relationship types, to
// which "/worksheet", "/styles" and the like are added.
const char* const kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of one sheet, 商品表, with its texts in a shared-string table, the
// price a number shown with two decimals, the header frozen in view.
struct Workbook {
    // The distinct texts in order of first use. A cell stores a position in this list, so entries
    // must not be reordered or removed once a cell has been written.
    std::vector<std::string> strings;
    // Maps each text to its position in strings; stringCell() grows the two together.
    std::map<std::string, std::size_t> stringIndex;

    std::string stringCell(const std::string& ref, const std::string& text, Style style) {
        // The size is read before the push, so it is the position a new text will take. For a
        // known text emplace changes nothing and returns the existing entry: the second "velora"
        // row reuses the index of the first.
        auto [at, added] = stringIndex.emplace(text, strings.size());
        if (added) strings.push_back(text);
        // With t="s" the value is an index into the shared strings, not the text itself. Escaping
        // is therefore left to sharedStrings().
        return "<c r=\"" + ref + "\" s=\"" + std::to_string(style) + "\" t=\"s\"><v>" + std::to_string(at->second) +
               "</v></c>";
    }
    // Without a t attribute the value is read as a number. The text goes in unescaped, so it must
    // be a plain number such as "59.00"; the table of strings is not touched.
    static std::string numberCell(const std::string& ref, const std::string& number, Style style) {
        return "<c r=\"" + ref + "\" s=\"" + std::to_string(style) + "\"><v>" + number + "</v></c>";
    }

    std::string textRow(int number, const std::vector<std::string>& cells, Style style) {
        std::string xml = "<row r=\"" + std::to_string(number) + "\">";
        for (std::size_t c = 0; c < cells.size(); ++c)
            xml += stringCell(columnLetter(c) + std::to_string(number), cells[c], style);
        return xml + "</row>";
    }

    // Writes figures as numbers, so that a spreadsheet can calculate with them, and everything
    // else through the shared strings.
    std::string dataRow(int number, const Row& row) {
        const std::vector<std::string> cells = cellsOf(row);
        std::string xml = "<row r=\"" + std::to_string(number) + "\">";
        std::size_t c = 0;
        for (const pages::FieldInfo& f : pages::pageFields()) {
            const std::string ref = columnLetter(c) + std::to_string(number);
            // The index moves on only after the reference is built from it, and moves even when
            // the cell turns out empty. A row without a picture thus leaves a gap at that letter
            // instead of shifting the output name left.
            const std::string& text = cells[c++];
            // The range test that follows relies on the enum's order: whatever is declared from
            // Sales to Stock is written as a number, so a text field must not be placed between
            // them.
            if (f.field == Field::Price) xml += numberCell(ref, text, Price);
            else if (f.field >= Field::Sales && f.field <= Field::Stock) xml += numberCell(ref, text, Plain);
            else if (!text.empty()) xml += stringCell(ref, text, Plain);
        }
        return xml + "</row>";
    }

    std::string sheet() {
        std::string rows = textRow(1, explanationCells(), Explanation) + textRow(2, headerCells(), Header);
        // Rows 1 and 2 are taken by the texts above. The four sample rows get 3 to 6 and leave the
        // counter at 7, which is why the last row is later taken as number - 1.
        int number = 3;
        for (const Row& row : kRows) rows += dataRow(number++, row);
        std::string widths;
        // The col element counts columns from 1, unlike columnLetter(), which counts from 0.
        std::size_t c = 1;
        for (const pages::FieldInfo& f : pages::pageFields()) {
            // Title is tested first, then Picture and every field declared after it, so the widths
            // also depend on the enum's order.
            const int width = f.field == Field::Title ? 48 : f.field >= Field::Picture ? 24 : f.field == Field::Market ? 14 : 11;
            widths += "<col min=\"" + std::to_string(c) + "\" max=\"" + std::to_string(c) + "\" width=\"" +
                      std::to_string(width) + "\" customWidth=\"1\"/>";
            ++c;
        }
        // The bottom right corner of the used range; with nine fields and four rows it is I6.
        const std::string last = columnLetter(pages::pageFields().size() - 1) + std::to_string(number - 1);
        // The format fixes the order of these elements, with cols before sheetData. The frozen
        // pane's split of 2 and its first cell A3 belong together, and both change if rows are
        // added above the data.
        return std::string(kXmlHead) + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships + "\">" +
               "<dimension ref=\"A1:" + last + "\"/>"
               "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
               "<pane ySplit=\"2\" topLeftCell=\"A3\" activePane=\"bottomLeft\" state=\"frozen\"/>"
               "<selection pane=\"bottomLeft\" activeCell=\"A3\" sqref=\"A3\"/></sheetView></sheetViews>"
               "<sheetFormatPr defaultRowHeight=\"15\"/><cols>" + widths + "</cols>"
               "<sheetData>" + rows + "</sheetData>"
               "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
               "</worksheet>";
    }

    // Call this after sheet(), since the list is empty until the cells have been written. Items
    // are output in list order because the cells refer to them by position.
    std::string sharedStrings() const {
        std::string xml = std::string(kXmlHead) + "<sst xmlns=\"" + kMain + "\" count=\"" +
                          std::to_string(strings.size()) + "\" uniqueCount=\"" + std::to_string(strings.size()) + "\">";
        for (const std::string& s : strings) xml += "<si><t>" + xmlEscaped(s) + "</t></si>";
        return xml + "</sst>";
    }
};

// The four xf entries of cellXfs must stay in the order of the Style values 0 to 3: plain, bold on
// a filled ground, small grey, and number format 2, the built-in 0.00. Spreadsheets reserve the
// first two fills, so the header's own colour is fill 2. Each count has to match its list.
std::string styles() {
    return std::string(kXmlHead) + "<styleSheet xmlns=\"" + kMain + "\">" +
           "<fonts count=\"3\">"
           "<font><sz val=\"11\"/><name val=\"宋体\"/><family val=\"2\"/><charset val=\"134\"/></font>"
           "<font><b/><sz val=\"11\"/><name val=\"宋体\"/><family val=\"2\"/><charset val=\"134\"/></font>"
           "<font><sz val=\"10\"/><color rgb=\"FF7F7F7F\"/><name val=\"宋体\"/><family val=\"2\"/><charset val=\"134\"/></font>"
           "</fonts>"
           "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
           "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFDDEBF7\"/><bgColor indexed=\"64\"/></patternFill></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"4\">"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\"/>"
           "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
           "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
           "</cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
}

std::vector<std::pair<std::string, std::string>> workbookParts() {
    Workbook book;
    const std::string sheet = book.sheet();  // fills the shared strings
    const std::string type = "application/vnd.openxmlformats-officedocument.spreadsheetml";
    // A part's path must agree in its zip name, its content-type override and the relationship
    // that points to it. Readers go from _rels/.rels to the workbook, and from there by rId1 to
    // the sheet; targets in the workbook's own relationships are relative to xl/.
    return {
        {"[Content_Types].xml",
         std::string(kXmlHead) + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + type + ".sheet.main+xml\"/>"
             "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + type + ".worksheet+xml\"/>"
             "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + type + ".styles+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + type + ".sharedStrings+xml\"/>"
             "</Types>"},
        {"_rels/.rels",
         std::string(kXmlHead) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + kRelationships + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
             "</Relationships>"},
        {"xl/workbook.xml",
         std::string(kXmlHead) + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships + "\">"
             "<bookViews><workbookView/></bookViews>"
             "<sheets><sheet name=\"商品表\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         std::string(kXmlHead) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + kRelationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId2\" Type=\"" + kRelationships + "/styles\" Target=\"styles.xml\"/>"
             "<Relationship Id=\"rId3\" Type=\"" + kRelationships + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
             "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/styles.xml", styles()},
        {"xl/sharedStrings.xml", book.sharedStrings()},
    };
}

// The zip around the parts, deflated, with a fixed date so that every build
// makes the same file.
bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts) {
    // The create mode starts a new archive, replacing a file already at that path.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto& [name, data] : parts) {
        zip_fileinfo info{};
        // The fields run second, minute, hour, day, month and year, with months counted from 0.
        info.tmz_date = {0, 0, 12, 1, 0, 2026};  // 1 January 2026, noon
        // minizip has one entry open at a time, so each part is opened, written and closed before
        // the next. After a failure ok stays false and the remaining calls are skipped.
        ok = ok && zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_BEST_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, data.data(), unsigned(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // The close stands to the left of ok so that it runs even after a failure and releases the
    // handle. It also writes the central directory, without which the archive can't be read.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps the CRLF line ends of csv() as they are; text mode on Windows would turn
    // each into CR CR LF.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // The flush brings out errors that buffering would hide, such as a full disk. A file that
    // failed to open also ends up false here.
    return bool(out.flush());
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    // Both streams count: the first shows a source that did not open, the second a failed write.
    // Inserting a buffer that yields no characters sets the fail bit, so an empty picture is
    // reported as a failure too.
    return in && bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    // The min keeps the start within the arguments when no folder is given; the list is then
    // empty.
    std::vector<std::string> pictures(argv + std::min(argc, 2), argv + argc);
    std::size_t wanted = 0;
    // Adds 1 for each row that names a picture, which makes 3 for the present rows, so the usage
    // text follows the table.
    for (const Row& row : kRows) wanted += !row.picture.empty();
    // The count must match exactly, because the copy loop below takes one picture per row without
    // checking for the end.
    if (argc < 2 || pictures.size() != wanted) {
        std::fprintf(stderr, "usage: write_sample <folder> <picture>... (%zu pictures)\n", wanted);
        return 2;
    }
    const std::string folder = argv[1];
    // This comes before any writing, since opening a stream creates no folders. It makes the
    // target folder along with the pictures' one.
    std::filesystem::create_directories(std::filesystem::u8path(folder + "/图片"));
    bool ok = writeZip(folder + "/商品表示例.xlsx", workbookParts()) && writeText(folder + "/商品表示例.csv", csv());
    // Pictures are copied byte for byte under the row's name, without conversion, so each file
    // given should already be of the type its row's extension states.
    auto source = pictures.begin();
    for (const Row& row : kRows)
        if (!row.picture.empty()) ok = ok && copyFile(*source++, folder + "/" + row.picture);
    if (!ok) {
        std::fprintf(stderr, "write_sample: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
