/*
 * Checks the two steps from a spreadsheet's text file to its rows: decodeSpreadsheetText works out
 * the encoding of raw bytes and gives UTF-8, and parseCsv splits text into records that remember
 * their line. Each step is tested alone, the CSV cases starting from text that is already decoded.
 * Most checks run over tables of cases and print the case with a failure. Both steps are also
 * given input they must refuse.
 */
#include <gtest/gtest.h>

#include "os/CodePage.h"
#include "sheet/Csv.h"

namespace {

using sheet::TextEncoding;

TEST(SpreadsheetText, EachEncodingIsReadAndNamed) {
    const struct {
        const char* name;
        // The UTF-16 cases contain zero bytes, at which a plain literal would end, so they are
        // built with an explicit length that has to be kept in step with the bytes.
        std::string bytes;
        TextEncoding encoding;
        std::string text;
    } cases[] = {
        {"plain UTF-8", "标题,平台\n", TextEncoding::Utf8, "标题,平台\n"},
        {"ASCII is UTF-8", "title,market\n", TextEncoding::Utf8, "title,market\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF标题,平台\n", TextEncoding::Utf8WithBom, "标题,平台\n"},
        {"GBK", "\xB1\xEA\xCC\xE2,\xC6\xBD\xCC\xA8\n", TextEncoding::Gb18030, "标题,平台\n"},
        {"GBK with ASCII between", "a\xCC\xD5\xB4\xC9,59.00", TextEncoding::Gb18030, "a陶瓷,59.00"},
        // Excel's "Unicode text": 标题 TAB a, and a character beyond the first plane.
        {"UTF-16 LE", std::string("\xFF\xFE\x07\x68\x98\x98\t\0a\0\x3D\xD8\x00\xDE", 14), TextEncoding::Utf16Le,
         "标题\ta😀"},
        {"UTF-16 BE", std::string("\xFE\xFF\x68\x07\x98\x98\0,\0b", 10), TextEncoding::Utf16Be, "标题,b"},
    };
    for (const auto& c : cases) {
        const auto decoded = sheet::decodeSpreadsheetText(c.bytes);
        // Stops the test here, since the lines below dereference the result.
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(decoded->encoding, c.encoding) << c.name;
        EXPECT_EQ(decoded->text, c.text) << c.name;
    }
    EXPECT_STREQ(sheet::encodingName(TextEncoding::Gb18030), "GBK/GB18030");
}

TEST(SpreadsheetText, GB18030sFourByteCharactersWhereTheSystemReadsThem) {
    // The decoder's reach depends on the system's own code page, so the test is skipped, not
    // failed, where that covers GBK only.
    if (!os::readsAllOfGb18030()) GTEST_SKIP() << "this system reads GBK only";
    // A four-byte character, and the euro sign where GB18030 puts it.
    const auto decoded = sheet::decodeSpreadsheetText("\xB1\xEA\x81\x30\x81\x30\xA2\xE3");
    ASSERT_TRUE(decoded);
    // 81 30 81 30 is the first four-byte code and stands for U+0080, written C2 80 in UTF-8.
    EXPECT_EQ(decoded->text, "标\xC2\x80€");
}

TEST(SpreadsheetText, BytesOfNeitherEncodingAreRefused) {
    // A byte-order mark is binding: after the UTF-8 mark, bytes that would be valid GBK are still
    // refused. The last case ends in a lead byte with nothing after it.
    for (const std::string& bytes : std::vector<std::string>{std::string("\xFF\xFE" "a\0b", 5),  // an odd length
                                    std::string("\xFF\xFE\x00\xDC", 4),                            // a lone low surrogate
                                    std::string("\xFE\xFF\xD8\x3D\x00\x41", 6),                    // a high one without its pair
                                    std::string("\xEF\xBB\xBF\xB1\xEA"), std::string("ok\x81")})
        EXPECT_FALSE(sheet::decodeSpreadsheetText(bytes)) << bytes;
}

// Drops the line numbers so that the fields compare with plain nested lists; the lines are checked
// apart.
std::vector<std::vector<std::string>> fieldsOf(const std::vector<sheet::CsvRecord>& records) {
    std::vector<std::vector<std::string>> all;
    for (const auto& r : records) all.push_back(r.fields);
    return all;
}

TEST(Csv, FieldsRecordsAndQuotes) {
    using Rows = std::vector<std::vector<std::string>>;
    const struct {
        const char* name;
        std::string text;
        Rows rows;
        std::vector<int> lines;
    } cases[] = {
        {"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"no line break at the end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CRLF and CR", "a,b\r\n1,2\r3,4\r\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 3}},
        {"empty fields", "a,,c\n,\n", {{"a", "", "c"}, {"", ""}}, {1, 2}},
        {"blank lines are empty rows", "a\n\n\r\nb\n", {{"a"}, {""}, {""}, {"b"}}, {1, 2, 3, 4}},
        {"a comma in quotes", "\"杯子, 大号\",59\n", {{"杯子, 大号", "59"}}, {1}},
        {"line breaks in quotes", "\"第一行\n第二行\r\n第三行\",x\ny,z\n", {{"第一行\n第二行\r\n第三行", "x"}, {"y", "z"}}, {1, 4}},
        {"doubled quotes", "\"他说\"\"好\"\"\",\"\"\n", {{"他说\"好\"", ""}}, {1}},
        {"a quote inside an unquoted field is kept", "5\"屏,a\"b\n", {{"5\"屏", "a\"b"}}, {1}},
        {"a quoted empty field makes a record", "\"\"\n", {{""}}, {1}},
    };
    for (const auto& c : cases) {
        const base::Outcome<std::vector<sheet::CsvRecord>> records = sheet::parseCsv(c.text);
        ASSERT_TRUE(records) << c.name << ": " << records.why();
        EXPECT_EQ(fieldsOf(*records), c.rows) << c.name;
        std::vector<int> lines;
        for (const auto& r : *records) lines.push_back(r.line);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(Csv, AQuoteNeverClosedIsAnErrorAtItsLine) {
    const base::Outcome<std::vector<sheet::CsvRecord>> records = sheet::parseCsv("a,b\n1,2\n\"open,\n3,4\n");
    ASSERT_FALSE(records);
    EXPECT_EQ(records.why(), "第 3 行的引号没有结束。");
}

}  // namespace
