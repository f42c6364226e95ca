#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "WorkbookFixtures.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"

namespace {

std::vector<sheet::CsvRecord> read(const std::string& bytes, const std::string& sheet = "") {
    base::Outcome<std::vector<sheet::CsvRecord>> records = sheet::readWorkbook(bytes, sheet);
    EXPECT_TRUE(records) << records.why();
    return records ? std::move(records).value() : std::vector<sheet::CsvRecord>();
}

const char* const kHead = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const char* const kTail = "</sheetData></worksheet>";

}  // namespace

TEST(Workbook, NumbersShowAsTheSpreadsheetShowsThem) {
    const struct {
        const char* value;
        const char* format;
        std::optional<std::string> shown;
    } cases[] = {
        {"59", "0.00", "59.00"},          {"59.9", "0.00", "59.90"},          {"0.005", "0.00", "0.01"},
        {"1.005", "0.00", "1.01"},        {"-2.5", "0", "-3"},                {"2.5", "0", "3"},
        {"1234567.891", "#,##0.00", "1,234,567.89"}, {"999.5", "#,##0", "1,000"}, {"-1234", "#,##0", "-1,234"},
        {"3562", "General", "3562"},      {"59.9", "General", "59.9"},        {"0.30000000000000004", "General", "0.3"},
        {"1E-3", "General", "0.001"},     {"-0", "General", "0"},             {"12345678901234567", "General", "1.23456789012346e+16"},
        {"0123", "@", "0123"},            {"46000", "yyyy-mm-dd", std::nullopt},
        {"abc", "General", std::nullopt}, {"1e999", "General", std::nullopt},
        // Percentages, and more or fewer decimals.
        {"0.15", "0%", "15%"},            {"0.15", "0.00%", "15.00%"},        {"-0.125", "0.0%", "-12.5%"},
        {"2.25", "0.0", "2.3"},           {"1234.5678", "#,##0.000", "1,234.568"},
        // Yuan, the sign left to the page: bare, quoted, with its locale, escaped, full-width.
        {"1234.5", "¥#,##0.00", "1,234.50"},                 {"1234.5", "\"¥\"#,##0.00", "1,234.50"},
        {"1234.5", "[$¥-804]#,##0.00", "1,234.50"},          {"1234.5", "\\¥#,##0.00", "1,234.50"},
        {"1234.5", "￥#,##0.00", "1,234.50"},                 {"59", "¥#,##0", "59"},
        // The sections: positive; negative; zero; text. A negative section writes its own sign.
        {"-1234.5", "¥#,##0.00;[Red]¥-#,##0.00", "-1,234.50"}, {"-1234.5", "¥#,##0.00;[Red]¥#,##0.00", "1,234.50"},
        {"-1234.5", "#,##0.00_);(#,##0.00)", "(1,234.50)"},    {"-1234.5", "¥#,##0.00", "-1,234.50"},
        {"0", "_ ¥* #,##0.00_ ;_ ¥* \\-#,##0.00_ ;_ ¥* \"-\"??_ ;_ @_ ", "-"},
        {"1234.5", "_ ¥* #,##0.00_ ;_ ¥* \\-#,##0.00_ ;_ ¥* \"-\"??_ ;_ @_ ", "1,234.50"},
        {"-1234.5", "_ ¥* #,##0.00_ ;_ ¥* \\-#,##0.00_ ;_ ¥* \"-\"??_ ;_ @_ ", "-1,234.50"},
        {"-0.001", "0.00", "0.00"},
        // Other currencies, conditions, Chinese numerals, texts around the number: not shown as the page needs.
        {"12.5", "$#,##0.00", std::nullopt},  {"12.5", "[$$-409]#,##0.00", std::nullopt}, {"12.5", "€#,##0.00", std::nullopt},
        {"12.5", "[$USD] #,##0.00", std::nullopt},  {"12.5", "[>100]0;0.00", std::nullopt},
        {"12", "[DBNum1]General", std::nullopt},   {"12.5", "0.00\"元\"", std::nullopt}, {"0.5", "# ?/?", std::nullopt},
        {"1", "0;0;0;@;0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(sheet::formatNumber(c.value, c.format), c.shown) << c.value << " in " << c.format;
}

TEST(Workbook, RowsKeepTheirNumbersAndCellsTheirColumns) {
    const auto records = read(fixtures::workbookWithSheet(
        std::string(kHead) +
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>market</t></is></c><c r="C1" t="inlineStr"><is><t>title</t></is></c></row>)"
        R"(<row r="3"><c r="A3" t="inlineStr"><is><t>velora</t></is></c><c r="C3" t="b"><v>1</v></c></row>)"
        R"(<row r="7"><c t="inlineStr"><is><t>sundok</t></is></c><c><v>12</v></c><c t="str"><v>13</v></c></row>)" + kTail));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].row, 3);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"velora", "", "TRUE"}));
    EXPECT_EQ(records[2].row, 7);
    // Cells without a reference follow one another.
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"sundok", "12", "13"}));
}

// A cell becomes a page only when what the spreadsheet shows in it is certain:
// otherwise its row is refused, naming the cell.
TEST(Workbook, ACellWhoseShownValueIsNotCertainRefusesItsRow) {
    const auto rows = read(fixtures::workbookWithSheet(
        std::string(kHead) +
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>market</t></is></c></row>)"
        R"(<row r="2"><c r="A2" t="e"><v>#N/A</v></c></row>)"
        R"(<row r="3"><c r="C3"><f>A1*2</f></c></row>)"
        R"(<row r="4"><c r="B4"><f>A1*2</f><v>84</v></c><c r="C4" t="str"><f>IF(A1,"","x")</f><v></v></c></row>)"
        R"(<row r="5"><c r="D5" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="E5"><f>A1</f></c></row>)"
        R"(<row r="6"><c r="A6" t="s"/><c r="B6" t="b"><v>0</v></c></row>)" + kTail));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1].error, "单元格 A2 是错误值 #N/A；请在表格里改正后再试。");
    EXPECT_EQ(rows[2].error, "单元格 C3 是公式，文件里没有保存它算出的值；请用 Excel 或 WPS 打开、保存后再试。");
    // A formula with its result stored shows it; an empty text is a result too.
    EXPECT_EQ(rows[3].error, "");
    EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"", "84"}));
    EXPECT_EQ(rows[4].error, "单元格 D5 是错误值 #DIV/0!；请在表格里改正后再试。");  // the first reason of the row
    // A shared-string cell with no string is an empty cell, not a broken sheet.
    EXPECT_EQ(rows[5].error, "");
    EXPECT_EQ(rows[5].fields, (std::vector<std::string>{"", "FALSE"}));
}

namespace {

std::string committed(const std::string& name) {
    std::ifstream in(std::string(MOCKSHOT_WORKBOOKS) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each row's first field and its shown price, or its error.
std::map<std::string, std::string> pricesOf(const std::string& name) {
    const base::Outcome<sheet::Sheet> sheet = sheet::readSheet(committed(name), "");
    EXPECT_TRUE(sheet) << name << ": " << sheet.why();
    std::map<std::string, std::string> prices;
    if (!sheet) return prices;
    for (std::size_t r = 1; r < sheet->records.size(); ++r) {
        const sheet::CsvRecord& record = sheet->records[r];
        const std::string key = record.fields.size() > 4 ? record.fields[4] : std::to_string(record.row);
        prices[key] = !record.error.empty() ? record.error : record.fields.size() > 2 ? record.fields[2] : "";
    }
    return prices;
}

}  // namespace

// Workbooks as other programs write them (tests/sheet/workbooks/make_workbooks.py).
TEST(Workbook, FormulasAndFormatsAsOtherProgramsWriteThem) {
    const std::string noResult = "是公式，文件里没有保存它算出的值；请用 Excel 或 WPS 打开、保存后再试。";
    // openpyxl (and pandas through it): formulas with no result, an error, a boolean.
    const auto openpyxl = pricesOf("formulas-openpyxl.xlsx");
    EXPECT_EQ(openpyxl.at("a"), "59");
    EXPECT_EQ(openpyxl.at("b"), "单元格 C3 " + noResult);
    EXPECT_EQ(openpyxl.at("c"), "单元格 D4 是错误值 #DIV/0!；请在表格里改正后再试。");
    EXPECT_EQ(openpyxl.at("d"), "10");
    const base::Outcome<sheet::Sheet> booleans = sheet::readSheet(committed("formulas-openpyxl.xlsx"), "");
    ASSERT_TRUE(booleans);
    EXPECT_EQ(booleans->records[4].fields[1], "TRUE");

    // XlsxWriter: yuan and percent formats; a formula's stored zero in a workbook to be calculated on opening.
    const auto xlsxwriter = pricesOf("formats-xlsxwriter.xlsx");
    const std::map<std::string, std::string> expected = {
        {"yuan", "1,234.50"},     {"quoted", "1,234.50"}, {"locale", "1,234.50"}, {"negative", "-1,234.50"},
        {"accounting-zero", "-"}, {"percent", "15%"},     {"percent2", "15.00%"},
        {"dollars", "单元格 C9 的格式（[$$-409]#,##0.00）读不出表格里显示的样子；请把这一列设为“常规”、“数值”或“文本”格式。"},
        {"date", "单元格 C10 的格式（yyyy-mm-dd）读不出表格里显示的样子；请把这一列设为“常规”、“数值”或“文本”格式。"},
        {"formula", "单元格 C11 是公式，而文件要求打开时重新计算，里面保存的值不一定是表格显示的值；请用 Excel 或 WPS "
                    "打开、保存后再试。"},
    };
    EXPECT_EQ(xlsxwriter, expected);
}

// A built-in format is told by its pattern, as the spreadsheet's dialog shows it.
TEST(Workbook, ABuiltInFormatIsNamedByItsPattern) {
    const std::string styles = R"(<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="9"/><xf numFmtId="14"/>)"
                               R"(<xf numFmtId="7"/></cellXfs></styleSheet>)";
    const auto rows = read(fixtures::workbookWithSheet(
        std::string(kHead) + R"(<row r="1"><c r="A1" s="1"><v>0.5</v></c><c r="B1" s="3"><v>-2</v></c></row>)" +
            R"(<row r="2"><c r="A2" s="2"><v>46000</v></c></row>)" + kTail,
        "", styles));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"50%", "-2.00"}));
    EXPECT_EQ(rows[1].error, "单元格 A2 的格式（yyyy/m/d）读不出表格里显示的样子；请把这一列设为“常规”、“数值”或“文本”格式。");
}

// The parts are where the package's relationships say, under any folder, with
// relative or absolute targets, and zip names written with backslashes.
TEST(Workbook, PartsAreFoundThroughTheRelationships) {
    for (const char* name : {"package.xlsx", "backslash.xlsx"}) {
        SCOPED_TRACE(name);
        const base::Outcome<sheet::Sheet> sheet = sheet::readSheet(committed(name), "");
        ASSERT_TRUE(sheet) << sheet.why();
        ASSERT_EQ(sheet->records.size(), 3u);
        EXPECT_EQ(sheet->records[1].fields, (std::vector<std::string>{"sundok", "在别处的表", "5.00"}));
        EXPECT_EQ(sheet->records[2].fields, (std::vector<std::string>{"sundok", "", "7.00"}));
    }
    // A word processor's package is no workbook, whatever its relationships.
    EXPECT_FALSE(sheet::isWorkbook(fixtures::zipOf(
        {{"_rels/.rels", R"(<Relationships><Relationship Id="r" Type="x/officeDocument" Target="word/document.xml"/></Relationships>)"},
         {"word/document.xml", "<document><body/></document>"}})));
}

TEST(Workbook, APasswordProtectedWorkbookIsToldAsSuch) {
    const base::Outcome<sheet::Sheet> sheet = sheet::readSheet(committed("encrypted.xlsx"), "");
    ASSERT_FALSE(sheet);
    EXPECT_EQ(sheet.why(), "工作簿有密码保护，请在 Excel 或 WPS 里去掉密码后另存为 .xlsx。");
    // An old workbook is still one.
    const base::Outcome<sheet::Sheet> old = sheet::readSheet(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "Workbook", "");
    ASSERT_FALSE(old);
    EXPECT_NE(old.why().find("旧版 Excel 工作簿（.xls）"), std::string::npos) << old.why();
}

// A sheet of text asked for a workbook's sheet is told to drop the option, not to save it again as CSV.
TEST(Workbook, ASheetNamedForTextSaysToDropTheOption) {
    const base::Outcome<sheet::Sheet> text = sheet::readSheet("market,title\nvelora,x\n", "Sheet2");
    ASSERT_FALSE(text);
    EXPECT_EQ(text.problem().kind, base::Problem::Kind::Invalid);
    EXPECT_EQ(text.why(), "--sheet 只用于 Excel 工作簿，而这个表格是文本：去掉 --sheet 即可。");
}

TEST(Workbook, AWorkbookFromAnyoneIsRefusedWithAReasonInBoundedTime) {
    const std::map<std::string, std::string> reasons = {
        {"zip-bomb.xlsx", "解压后超过 64 MiB"},
        {"huge-shared-strings.xlsx", "解压后超过 64 MiB"},
        {"many-shared-strings.xlsx", "共享字符串太多"},
        {"row-4e9.xlsx", "行号不对（4000000000）"},
        {"two-million-rows.xlsx", "行和单元格超过 1000000 个"},
        {"three-million-cells.xlsx", "行和单元格超过 1000000 个"},
        {"deep.xlsx", "嵌套得太深"},
        {"billion-laughs.xlsx", "文档类型声明"},
        {"truncated.xlsx", "已损坏"},
        {"no-relationships.xlsx", "缺少 xl/_rels/workbook.xml.rels"},
    };
    const auto hostile = fixtures::hostileWorkbooks();
    ASSERT_EQ(hostile.size(), reasons.size());
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.name);
        ASSERT_TRUE(reasons.count(h.name));
        const base::Outcome<std::vector<sheet::CsvRecord>> records = sheet::readWorkbook(h.bytes, "");
        ASSERT_FALSE(records);
        EXPECT_NE(records.why().find(reasons.at(h.name)), std::string::npos) << records.why();
    }
}

TEST(Workbook, OnlyAZipOfAWorkbookIsTakenForOne) {
    EXPECT_TRUE(sheet::isWorkbook(fixtures::workbook({{"market"}})));
    EXPECT_FALSE(sheet::isWorkbook(fixtures::zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}})));
    EXPECT_FALSE(sheet::isWorkbook("market,title\n"));
    EXPECT_FALSE(sheet::isWorkbook(std::string("PK\x03\x04", 4)));
    // Read as a sheet: the text of its cells, and the formats that are read when it is none.
    const base::Outcome<sheet::Sheet> sheet =
        sheet::readSheet(fixtures::workbook({{"market", "title"}, {"velora", "陶瓷 & <杯>"}}), "");
    ASSERT_TRUE(sheet) << sheet.why();
    EXPECT_EQ(sheet->description, "Excel 工作簿");
    ASSERT_EQ(sheet->records.size(), 2u);
    EXPECT_EQ(sheet->records[1].fields[1], "陶瓷 & <杯>");
    const base::Outcome<sheet::Sheet> other = sheet::readSheet(fixtures::zipOf({{"content.xml", "<x/>"}}), "");
    ASSERT_FALSE(other);
    EXPECT_EQ(other.problem().kind, base::Problem::Kind::Unsupported);
    EXPECT_NE(other.why().find("能读的表格格式"), std::string::npos) << other.why();
}

TEST(Workbook, NamesFromTheWorkbookReachMessagesEscaped) {
    // XML lets a sheet's name hold a line break; a message shows it, and no raw one.
    const std::string book = fixtures::zipOf({
        {"xl/workbook.xml", R"(<workbook><sheets><sheet name="a&#10;b" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships><Relationship Id="rId1" Target="worksheets/s.xml"/></Relationships>)"},
        {"xl/worksheets/s.xml", "<worksheet><sheetData/></worksheet>"},
    });
    const base::Outcome<std::vector<sheet::CsvRecord>> records = sheet::readWorkbook(book, "c");
    ASSERT_FALSE(records);
    EXPECT_NE(records.why().find("“a\\x0ab”"), std::string::npos) << records.why();
    EXPECT_EQ(records.why().find('\n'), std::string::npos);
}
