#include <gtest/gtest.h>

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
        {"0123", "@", "0123"},            {"46000", "yyyy-mm-dd", std::nullopt}, {"0.5", "0%", std::nullopt},
        {"abc", "General", std::nullopt}, {"1e999", "General", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(sheet::formatNumber(c.value, c.format), c.shown) << c.value << " in " << c.format;
}

TEST(Workbook, RowsKeepTheirNumbersAndCellsTheirColumns) {
    const auto records = read(fixtures::workbookWithSheet(
        std::string(kHead) +
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>market</t></is></c><c r="C1" t="inlineStr"><is><t>title</t></is></c></row>)"
        R"(<row r="3"><c r="A3" t="inlineStr"><is><t>velora</t></is></c><c r="C3" t="b"><v>1</v></c></row>)"
        R"(<row r="7"><c t="inlineStr"><is><t>sundok</t></is></c><c><v>12</v></c><c t="e"><v>#DIV/0!</v></c></row>)" + kTail));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].row, 3);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"velora", "", "TRUE"}));
    EXPECT_EQ(records[2].row, 7);
    // Cells without a reference follow one another.
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"sundok", "12", "#DIV/0!"}));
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
