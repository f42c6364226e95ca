#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "batch/BatchPlan.h"
#include "os/Paths.h"
#include "sheet/Sheet.h"

namespace {

std::vector<sheet::CsvRecord> csv(const std::string& text) {
    base::Outcome<std::vector<sheet::CsvRecord>> records = sheet::parseCsv(text);
    EXPECT_TRUE(records) << records.why();
    return records ? std::move(records).value() : std::vector<sheet::CsvRecord>();
}

// Plans the batch into `plan`; false, and the reason in `why`, when the header cannot be used.
bool planInto(const std::vector<sheet::CsvRecord>& records, const std::string& sheetFolder, const std::string& outFolder,
              batch::BatchPlan& plan, std::string* why) {
    base::Outcome<batch::BatchPlan> planned = batch::planBatch(records, sheetFolder, outFolder);
    if (!planned) {
        EXPECT_EQ(planned.problem().kind, base::Problem::Kind::Invalid);
        *why = planned.why();
        return false;
    }
    plan = std::move(planned).value();
    return true;
}

TEST(BatchPlan, ColumnsAreNamedByOptionOrByTheWindowsLabelsInAnyOrder) {
    for (const std::string header : {"output,picture,stock,reviews,deals,sales,price,title,market",
                                     "输出,图片,库存,评价,交易,销量,价格,标题,平台",
                                     " Output ,图片：,库存:,REVIEWS,deals,销量,价格,Title,平台"}) {
        batch::BatchPlan plan;
        std::string why;
        ASSERT_TRUE(planInto(csv(header + "\nout,pic.jpg,1200,1856,2987,3562,59.00, 陶瓷马克杯 ,Velora\n"), "in",
                                   "out", plan, &why))
            << header << ": " << why;
        ASSERT_EQ(plan.pages.size(), 1u) << header;
        const batch::PageRequest& p = plan.pages[0];
        EXPECT_EQ(p.row, 2);
        EXPECT_EQ(p.market, "Velora");
        // The figures stay exactly as written, spaces and all: typing would keep them.
        EXPECT_EQ(p.title, " 陶瓷马克杯 ");
        EXPECT_EQ(p.price, "59.00");
        EXPECT_EQ(p.sales, "3562");
        EXPECT_EQ(p.deals, "2987");
        EXPECT_EQ(p.reviews, "1856");
        EXPECT_EQ(p.stock, "1200");
        EXPECT_EQ(p.picture, os::resolvePath("in", "pic.jpg"));
        EXPECT_EQ(p.output, os::resolvePath("out", "out.jpg"));  // the page's type added
    }
}

TEST(BatchPlan, AHeaderThatCannotBeUsedStopsTheBatch) {
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "文件是空的"},
        {"market,title,colour\nvelora,a,red\n", "第 3 列的列名“colour”不认识"},
        {"market,标题,title\nvelora,a,b\n", "列“title”重复了"},
        {"title,price\na,1\n", "缺少 market（平台）列"},
        // No row names two known columns: the first row is the header, as it always was.
        {"2024年5月商品表\nmarket\nvelora\n", "第 1 列的列名“2024年5月商品表”不认识"},
    };
    for (const auto& c : cases) {
        batch::BatchPlan plan;
        std::string why;
        EXPECT_FALSE(planInto(csv(c.text), ".", "out", plan, &why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// The header is found where people put it: below a title and a date, in any
// column; what lies above it or left of it is no part of the table.
TEST(BatchPlan, TheHeaderIsTheFirstRowThatNamesTwoColumns) {
    const struct {
        std::string text;
        int headerRow, firstColumn;
        std::string description;
    } cases[] = {
        {"market,title\nvelora,杯子\n", 1, 1, "逗号分隔"},
        {"2024年5月商品表\n更新：5月3日,,\nmarket,title\nvelora,杯子\n", 3, 1, "逗号分隔，表头在第 3 行"},
        {",平台,标题,\n,velora,杯子\n", 1, 2, "逗号分隔，表头在第 2 列"},
        {"商品表\n,,\n,,market,title\n1,,velora,杯子\n", 3, 3, "逗号分隔，表头在第 3 行第 3 列"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        batch::BatchPlan plan;
        std::string why;
        ASSERT_TRUE(planInto(csv(c.text), ".", "out", plan, &why)) << why;
        EXPECT_EQ(plan.headerRow, c.headerRow);
        EXPECT_EQ(plan.firstColumn, c.firstColumn);
        EXPECT_EQ(batch::describeSheet("逗号分隔", plan), c.description);
        EXPECT_EQ(plan.rows, 1);
        ASSERT_EQ(plan.pages.size(), 1u);
        EXPECT_EQ(plan.pages[0].market, "velora");
        EXPECT_EQ(plan.pages[0].title, "杯子");
        EXPECT_EQ(plan.pages[0].row, c.headerRow + 1);
    }
    // A cell right of the table is still too many.
    batch::BatchPlan plan;
    std::string why;
    ASSERT_TRUE(planInto(csv("标题\n,market,title\n,velora,杯子,多的\n"), ".", "out", plan, &why)) << why;
    ASSERT_EQ(plan.errors.size(), 1u);
    EXPECT_EQ(plan.errors[0].row, 3);
}

TEST(BatchPlan, BadRowsAreToldByRowNumberAndTheOthersStay) {
    const std::string text =
        "market,title,output,picture,\n"         // a trailing comma, as spreadsheets write
        "velora,好,a.jpg,/abs/p.jpg\n"
        "\"amazonian\",坏,b.jpg,\n"
        "\n"
        ",,,\n"                                   // an empty row of a spreadsheet
        "sundok,\"多行\n标题\",,\n"               // no output name: its row number
        "sundok,重复,a.jpg,\n"                    // the same file as row 2
        "sundok,多,c.jpg,,extra\n"
        ",没有平台,d.jpg,\n"
        "SUNDOK,末,sub/e,p.gif\n";
    batch::BatchPlan plan;
    std::string why;
    ASSERT_TRUE(planInto(csv(text), "/data", "out", plan, &why)) << why;
    EXPECT_EQ(plan.rows, 7);
    std::vector<std::pair<int, std::string>> made;
    for (const auto& p : plan.pages) made.emplace_back(p.row, p.output);
    using os::resolvePath;
    EXPECT_EQ(made, (std::vector<std::pair<int, std::string>>{
                        {2, resolvePath("out", "a.jpg")}, {6, resolvePath("out", "6.jpg")}, {10, resolvePath("out", "sub/e.jpg")}}));
    EXPECT_EQ(plan.pages[0].picture, "/abs/p.jpg");
    EXPECT_EQ(plan.pages[2].picture, resolvePath("/data", "p.gif"));
    ASSERT_EQ(plan.errors.size(), 4u);
    const std::pair<int, std::string> expected[] = {
        {3, "平台“amazonian”不认识"}, {7, "与第 2 行的相同"}, {8, "比列名多"}, {9, "没有写平台"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.errors[i].row, expected[i].first);
        EXPECT_NE(plan.errors[i].reason.find(expected[i].second), std::string::npos) << plan.errors[i].reason;
    }
}

TEST(BatchPlan, OutputsThatDifferOnlyByTheAddedExtensionAreTheSameFile) {
    batch::BatchPlan plan;
    std::string why;
    ASSERT_TRUE(planInto(csv("market,output\nvelora,x\nvelora,x.jpg\nvelora,x.bmp\n"), ".", ".", plan, &why));
    ASSERT_EQ(plan.pages.size(), 2u);
    ASSERT_EQ(plan.errors.size(), 1u);
    EXPECT_EQ(plan.errors[0].row, 3);
}

TEST(BatchPlan, SpacesAroundValuesGoWhateverTheirKindAndNumber) {
    // Full-width spaces around a header and a market; a field of a million spaces
    // (a sheet from anyone) costs one pass, not one a space.
    const std::string wide = "\xE3\x80\x80";
    const std::string text = wide + " market " + wide + ",title\n" + wide + "velora" + wide + "," +
                             std::string(1'000'000, ' ') + "\n" + std::string(1'000'000, ' ') + ",\n";
    batch::BatchPlan plan;
    std::string why;
    ASSERT_TRUE(planInto(csv(text), ".", "out", plan, &why)) << why;
    ASSERT_EQ(plan.pages.size(), 1u);
    EXPECT_EQ(plan.pages[0].market, "velora");
    EXPECT_EQ(plan.rows, 1) << "a row of spaces is blank";
}

}  // namespace

// One sheet makes the same pages on both systems: names a Windows disk takes for
// one file are one page, the first row's; names it refuses are refused here too.
TEST(BatchPlan, NamesAWindowsDiskMergesAreOnePageAndThoseItRefusesAreRefused) {
    const std::string text = "market,output\n"
                             "velora,Dup.jpg\n"
                             "velora,dup.jpg\n"
                             "velora,DUP.JPG\n"
                             "velora,caf\xC3\xA9.jpg\n"
                             "velora,cafe\xCC\x81.jpg\n"
                             "velora,图\\杯子\n"
                             "velora,图/杯子.jpg\n"
                             "velora,CON.jpg\n";
    batch::BatchPlan plan;
    std::string why;
    ASSERT_TRUE(planInto(csv(text), ".", "out", plan, &why)) << why;
    std::vector<int> made;
    for (const auto& p : plan.pages) made.push_back(p.row);
    EXPECT_EQ(made, (std::vector<int>{2, 5, 7}));
    std::vector<std::pair<int, std::string>> errors;
    for (const auto& e : plan.errors) errors.emplace_back(e.row, e.reason);
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].second.find("与第 2 行的相同"), std::string::npos) << errors[0].second;
    EXPECT_NE(errors[1].second.find("与第 2 行的相同"), std::string::npos) << errors[1].second;
    EXPECT_EQ(errors[2].first, 6);
    EXPECT_NE(errors[2].second.find("与第 5 行的相同"), std::string::npos) << errors[2].second;
    EXPECT_NE(errors[3].second.find("与第 7 行的相同"), std::string::npos) << errors[3].second;
    EXPECT_NE(errors[4].second.find("设备名"), std::string::npos) << errors[4].second;
}

// Both front ends begin a run with the same read and plan; what they show of a
// failure names the step that failed, and keeps its kind.
TEST(BatchPlan, ASheetFileIsReadAndPlannedOrTheFailedStepIsNamed) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("mockshot-plan-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const auto put = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    const std::string good = put("good.csv", "title,market,picture\n杯子,velora,杯.jpg\n,,\n碗,sundok,碗.jpg\n");
    base::Outcome<batch::PlannedSheet> planned = batch::planSheetFile(good, "", "good.csv", "out", snapshot::SaveFormat::Png);
    ASSERT_TRUE(planned) << planned.why();
    EXPECT_EQ(planned->description, "UTF-8 编码，逗号分隔");
    EXPECT_EQ(planned->plan.rows, 2);
    ASSERT_EQ(planned->plan.pages.size(), 2u);
    // Pictures are found beside the sheet, pages named in the format asked for.
    EXPECT_EQ(planned->plan.pages[1].picture, os::resolvePath(dir.string(), "碗.jpg"));
    EXPECT_EQ(planned->plan.pages[1].output, os::resolvePath("out", "4.png"));

    const std::string formats = sheet::kSheetFormatsHelp;
    const struct {
        std::string path;
        base::Problem::Kind kind;
        std::string starts;
        bool namesFormatsOnce;  // in the reason, or after it
    } cases[] = {
        {(dir / "none.csv").string(), base::Problem::Kind::NotFound, "无法读取表格 表：文件不存在。", true},
        {put("old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12)), base::Problem::Kind::Unsupported,
         "无法读取表格 表：这是旧版 Excel 工作簿（.xls），读不了。", true},
        {put("cut.xlsx", std::string("PK\x03\x04 cut", 8)), base::Problem::Kind::Damaged, "无法读取表格 表：这个压缩文件", true},
        {put("header.csv", "market,colour\nvelora,red\n"), base::Problem::Kind::Invalid, "无法使用表格 表：", false},
    };
    for (const auto& c : cases) {
        const auto failed = batch::planSheetFile(c.path, "", "表", "out", snapshot::SaveFormat::Jpeg);
        ASSERT_FALSE(failed) << c.path;
        EXPECT_EQ(failed.problem().kind, c.kind) << failed.why();
        EXPECT_TRUE(failed.why().starts_with(c.starts)) << failed.why();
        const std::size_t first = failed.why().find(formats);
        EXPECT_EQ(first != std::string::npos, c.namesFormatsOnce) << failed.why();
        if (first != std::string::npos) {
            EXPECT_EQ(failed.why().find(formats, first + 1), std::string::npos) << failed.why();
        }
    }
    // A text sheet with a workbook's sheet named: the option is wrong, not the file.
    const auto option = batch::planSheetFile(good, "Sheet2", "表", "out", snapshot::SaveFormat::Jpeg);
    ASSERT_FALSE(option);
    EXPECT_EQ(option.problem().kind, base::Problem::Kind::Invalid);
    EXPECT_EQ(option.why().find(formats), std::string::npos) << option.why();
    std::filesystem::remove_all(dir);
}
