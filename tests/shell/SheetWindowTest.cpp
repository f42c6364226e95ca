#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "gui/Services.h"
#include "gui/qt/LiveWindow.h"
#include "os/Settings.h"
#include "picture/Picture.h"
#include "shell/SheetWindow.h"

namespace fs = std::filesystem;

namespace {

const char* const kWindow = "SheetWindow";

std::string text(const char* control) { return gui::readText(kWindow, control); }

bool enabled(const char* control) {
    gui::LiveWindow* w = gui::liveWindow(kWindow);
    return w && w->controlAs<QWidget>(control)->isEnabled();
}

void click(const char* control) {
    if (gui::LiveWindow* w = gui::liveWindow(kWindow)) w->controlAs<QAbstractButton>(control)->click();
}

class SheetWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mockshot-sheet-window-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        put("mug.jpg", fixtures::photoLike(400, 300));
        gui::setQuestionHook([this](const std::string& q) {
            questions.push_back(q);
            return replace;
        });
        gui::setMessageHook([this](const std::string& m) { messages.push_back(m); });
        // The choices a run keeps go to a folder of the test's own.
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        gui::setQuestionHook(nullptr);
        gui::setMessageHook(nullptr);
        fs::remove_all(dir);
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / fs::u8path(name), std::ios::binary) << bytes;
    }
    void put(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        put(name, std::string(bytes.begin(), bytes.end()));
    }
    static std::string rows(int count) {
        std::string sheet = "平台,标题,价格,图片,输出\n";
        for (int i = 1; i <= count; ++i) sheet += "sundok,第 " + std::to_string(i) + " 个杯子,59.00,mug.jpg,杯子" + std::to_string(i) + "\n";
        return sheet;
    }
    // Runs the window on the sheet; `tick` looks at it every few milliseconds, as a
    // person watching it would, and acts. A window still open after 40 s is closed.
    int run(const std::string& sheet, std::function<void()> tick) {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, tick);
        watch.start(10);
        bool cutShort = false;
        QTimer::singleShot(40000, [&] {
            cutShort = true;
            QApplication::closeAllWindows();
        });
        const int code = shell::runSheetWindow((dir / fs::u8path(sheet)).string(), MOCKSHOT_BINARY);
        EXPECT_FALSE(cutShort) << "the window was still open";
        return code;
    }
    // The pages in the folder beside the sheet, each a whole page that decodes,
    // of the Sundok page's width at `scale`.
    std::vector<std::string> pages(const std::string& folder, int scale = 1) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / fs::u8path(folder))) {
            const std::string name = entry.path().filename().string();
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            const picture::Image page = picture::decodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).valueOr({});
            EXPECT_EQ(page.width(), 823 * scale) << name << " is not a whole page at " << scale;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    bool replace = false;
    std::vector<std::string> questions, messages;
};

TEST_F(SheetWindow, MakesThePagesBesideTheSheetShowsTheFailedRowAndCloses) {
    put("商品表.csv", rows(12) + "amazonian,坏的,1,mug.jpg,坏的\n");
    std::string summaryWhileRunning = "unset";
    bool closeWasGreyedWhileRunning = false;
    const int code = run("商品表.csv", [&] {
        if (summaryWhileRunning == "unset" && text("总结").empty()) {
            summaryWhileRunning = text("总结");
            closeWasGreyedWhileRunning = !enabled("关闭") && enabled("取消");
        }
        if (!text("总结").empty() && enabled("关闭")) click("关闭");
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(gui::liveWindow(kWindow), nullptr);
    EXPECT_TRUE(closeWasGreyedWhileRunning);
    EXPECT_TRUE(questions.empty()) << "nothing to replace, nothing asked";
    EXPECT_TRUE(messages.empty());
    const std::vector<std::string> made = pages("商品表-截图");
    EXPECT_EQ(made.size(), 12u);
    EXPECT_EQ(made.front(), "杯子1.jpg");
}

TEST_F(SheetWindow, TheWindowSaysWhatItMadeAndWhatFailed) {
    // A picture cut short: the decoder's reason, the picture blamed.
    const fixtures::Bytes jpeg = fixtures::jpeg(32, 16, [](int x, int) { return x < 16 ? 0xFFFF0000u : 0xFF0000FFu; });
    put("cut.jpg", fixtures::Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 6 / 10)));
    put("表.csv", rows(5) + "amazonian,坏的,1,mug.jpg,坏的\nvelora,没有图,2,missing.jpg,没有图\nsundok,断的,3,cut.jpg,断的\n");
    std::string summary, failures, progress, sheet, folder;
    bool folderButton = false;
    int longLineCut = -1, longLineLines = 0;
    run("表.csv", [&] {
        if (text("总结").empty() || !enabled("关闭")) return;
        summary = text("总结"), failures = text("出错的行"), progress = text("进度");
        sheet = text("表格"), folder = text("保存到"), folderButton = enabled("打开文件夹");
        // The row with the long path goes on below, nothing of it beyond the box's edge.
        auto* box = gui::liveWindow(kWindow)->controlAs<QPlainTextEdit>("出错的行");
        longLineCut = box->horizontalScrollBar()->maximum();
        longLineLines = box->document()->findBlockByNumber(1).layout()->lineCount();
        click("关闭");
    });
    EXPECT_EQ(longLineCut, 0);
    EXPECT_GT(longLineLines, 1);
    EXPECT_EQ(summary, "生成 5 页，3 行出错");
    EXPECT_EQ(failures, "第 7 行：平台“amazonian”不认识：应为 velora 或 sundok。\n"
                        "第 8 行：无法读取图片 " + (dir / "missing.jpg").string() + "：文件不存在。\n"
                        "第 9 行：图片 " + (dir / "cut.jpg").string() + " 不能显示：数据不完整（文件可能被截断）。\n");
    EXPECT_EQ(progress, "已生成 5 页，剩余 0 页");
    EXPECT_EQ(sheet, "表.csv（UTF-8 编码，逗号分隔）");
    EXPECT_EQ(folder, (dir / fs::u8path("表-截图")).string());
    EXPECT_TRUE(folderButton);
}

TEST_F(SheetWindow, FailedRowsAreListedInTheSheetsOrderWheneverEachFailureIsFound) {
    // Row 2's picture is missing (found by a worker), row 4 writes row 3's page (found before any page).
    put("序.csv", "平台,标题,图片,输出\nsundok,缺图,missing.jpg,甲\nsundok,好,mug.jpg,乙\nsundok,重复,mug.jpg,乙\n");
    std::string failures;
    run("序.csv", [&] {
        if (text("总结").empty() || !enabled("关闭")) return;
        failures = text("出错的行");
        click("关闭");
    });
    const std::string second = failures.substr(failures.find('\n') + 1);
    EXPECT_TRUE(failures.starts_with("第 2 行：无法读取图片 " + (dir / "missing.jpg").string() + "：文件不存在。\n")) << failures;
    EXPECT_TRUE(second.starts_with("第 4 行：输出文件 ") && second.ends_with(" 与第 3 行的相同。\n")) << failures;
}

TEST_F(SheetWindow, IsDrawnBeforeABigSheetIsReadAndListsItsFirstThousandFailures) {
    std::string sheet = "平台,标题\n";
    for (int i = 0; i < 200'000; ++i) sheet += "amazonian,第 " + std::to_string(i) + " 个\n";
    put("大.csv", sheet);
    std::string firstSeen, failures, summary;
    run("大.csv", [&] {
        if (firstSeen.empty()) firstSeen = text("表格");
        if (text("总结").empty() || !enabled("关闭")) return;
        failures = text("出错的行"), summary = text("总结");
        click("关闭");
    });
    EXPECT_EQ(firstSeen, "正在读取 大.csv…");
    EXPECT_EQ(summary, "生成 0 页，200000 行出错");
    EXPECT_TRUE(failures.starts_with("第 2 行：平台“amazonian”不认识")) << failures.substr(0, 200);
    EXPECT_TRUE(failures.ends_with("第 1001 行：平台“amazonian”不认识：应为 velora 或 sundok。\n……另有 199000 行出错\n"))
        << failures.substr(failures.size() - 200);
}

TEST_F(SheetWindow, FilesThereAreAskedAboutOnceThenKeptOrReplaced) {
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "replace" : "keep");
        replace = answer;
        questions.clear();
        fs::create_directories(dir / fs::u8path("表-截图"));
        put("表-截图/杯子1.jpg", std::string("mine"));
        put("表-截图/杯子2.jpg", std::string("mine"));
        put("表.csv", rows(4));
        std::string summary;
        run("表.csv", [&] {
            if (!text("总结").empty() && enabled("关闭")) {
                summary = text("总结");
                click("关闭");
            }
        });
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("已有 2 个同名的文件"), std::string::npos) << questions[0];
        std::ifstream kept(dir / fs::u8path("表-截图/杯子1.jpg"), std::ios::binary);
        const std::string first((std::istreambuf_iterator<char>(kept)), {});
        if (answer) {
            EXPECT_EQ(summary, "生成 4 页，0 行出错");
            EXPECT_EQ(pages("表-截图").size(), 4u);
        } else {
            EXPECT_EQ(summary, "生成 2 页，0 行出错，保留了 2 个已有文件");
            EXPECT_EQ(first, "mine");
        }
        fs::remove_all(dir / fs::u8path("表-截图"));
    }
}

TEST_F(SheetWindow, TheFormatChosenIsKeptAndOffersTheSheetAgainInIt) {
    put("表.csv", rows(2));
    replace = true;
    const std::vector<std::string> formats = {"格式_jpg", "格式_png", "格式_bmp"};
    std::vector<std::vector<bool>> seen;  // each format box: ticked, changeable; at each run's start
    int finishes = 0;
    bool closing = false;  // once 关闭 is pressed, a window going away reads as one starting
    run("表.csv", [&] {
        if (!closing && text("总结").empty() && text("进度").empty() && seen.size() == std::size_t(finishes)) {
            std::vector<bool> boxes;
            for (const std::string& box : formats) boxes.push_back(gui::readChecked(kWindow, box)), boxes.push_back(enabled(box.c_str()));
            seen.push_back(boxes);
        }
        if (text("总结").empty() || !enabled("关闭")) return;
        if (++finishes == 1) {
            click("格式_png");  // offered again at once: yes
        } else {
            closing = true;
            click("关闭");
        }
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::vector<bool>{true, false, false, false, false, false}));  // JPG, fixed while it runs
    EXPECT_EQ(seen[1], (std::vector<bool>{false, false, true, false, false, false}));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("按 PNG 格式重新生成"), std::string::npos) << questions[0];
    EXPECT_EQ(pages("表-截图"), (std::vector<std::string>{"杯子1.jpg", "杯子1.png", "杯子2.jpg", "杯子2.png"}));
    EXPECT_EQ(os::readSetting("batch.format"), "png");

    // The next window starts in the format kept; a choice after it is kept without a question when declined.
    replace = false;
    bool checkedAtStart = false;
    run("表.csv", [&] {
        if (text("总结").empty()) checkedAtStart |= gui::readChecked(kWindow, "格式_png");
        if (!text("总结").empty() && enabled("关闭")) {
            click("格式_bmp");
            click("关闭");
        }
    });
    EXPECT_TRUE(checkedAtStart);
    EXPECT_EQ(os::readSetting("batch.format"), "bmp");
    EXPECT_EQ(pages("表-截图").size(), 4u);  // the PNG pages kept, nothing in BMP
}

// The scale chosen is kept for the runs to come, without a question (pages made
// again would have the names of those there, which a run keeps), and the pages
// of the next run are drawn at it.
TEST_F(SheetWindow, TheScaleChosenIsKeptAndThePagesOfTheNextRunAreDrawnAtIt) {
    put("表.csv", rows(2));
    const char* const boxes[] = {"倍率_1", "倍率_2", "倍率_3"};
    // Each run's boxes at its start, ticked and changeable, and once it has ended.
    const auto watch = [&](std::vector<bool>& atStart, std::vector<bool>& atEnd, const char* choose) {
        return [&, choose] {
            if (text("总结").empty() && atStart.empty() && !text("表格").empty())
                for (const char* box : boxes) atStart.push_back(gui::readChecked(kWindow, box)), atStart.push_back(enabled(box));
            if (text("总结").empty() || !enabled("关闭")) return;
            if (choose) click(choose);
            for (const char* box : boxes) atEnd.push_back(gui::readChecked(kWindow, box)), atEnd.push_back(enabled(box));
            click("关闭");
        };
    };
    std::vector<bool> start, end;
    run("表.csv", watch(start, end, "倍率_2"));
    EXPECT_EQ(start, (std::vector<bool>{true, false, false, false, false, false})) << "100 %, fixed while it runs";
    EXPECT_EQ(end, (std::vector<bool>{false, true, true, true, false, true}));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(os::readSetting("batch.scale"), "2");
    EXPECT_EQ(pages("表-截图").size(), 2u);

    fs::remove_all(dir / "表-截图");
    start.clear(), end.clear();
    run("表.csv", watch(start, end, nullptr));
    EXPECT_EQ(start, (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_EQ(pages("表-截图", 2), (std::vector<std::string>{"杯子1.jpg", "杯子2.jpg"}));
}

TEST_F(SheetWindow, CancelStopsBetweenPagesAndLeavesOnlyWholeOnes) {
    put("多.csv", rows(300));
    std::string summary;
    bool cancelled = false;
    run("多.csv", [&] {
        if (!cancelled && text("进度").starts_with("已生成 ") && !text("进度").starts_with("已生成 0 ")) {
            click("取消");
            cancelled = true;
        }
        if (!text("总结").empty() && enabled("关闭")) {
            summary = text("总结");
            click("关闭");
        }
    });
    ASSERT_TRUE(cancelled);
    const std::vector<std::string> made = pages("多-截图");  // no temporary, nothing half-written
    EXPECT_LT(made.size(), 300u);
    EXPECT_EQ(summary, "已取消：生成 " + std::to_string(made.size()) + " 页，0 行出错，" +
                           std::to_string(300 - made.size()) + " 页没有生成");
}

TEST_F(SheetWindow, AFolderMovedAwayStopsTheRunAndSaysTheRowsLeftInOneLine) {
    put("多.csv", rows(300));
    std::string summary, failures;
    bool moved = false;
    const int code = run("多.csv", [&] {
        if (!moved && text("进度").starts_with("已生成 ") && !text("进度").starts_with("已生成 0 ")) {
            fs::rename(dir / fs::u8path("多-截图"), dir / fs::u8path("移走"));
            moved = true;
        }
        if (!text("总结").empty() && enabled("关闭")) {
            summary = text("总结"), failures = text("出错的行");
            click("关闭");
        }
    });
    ASSERT_TRUE(moved);
    EXPECT_EQ(code, 1);
    const std::vector<std::string> made = pages("移走");  // the pages under way land whole in it
    // The page refused, and another under way beside it, each on its line; then the rest in one.
    const std::size_t refused = std::size_t(std::count(failures.begin(), failures.end(), '\n')) - 1;
    EXPECT_GE(refused, 1u);
    EXPECT_LE(refused, 2u);
    const std::size_t left = 300 - made.size() - refused;
    EXPECT_GT(left, 250u);
    EXPECT_TRUE(failures.ends_with("\n文件夹不存在：第 " + std::to_string(made.size() + refused + 2) + " 行起的 " +
                                   std::to_string(left) + " 行没有生成。\n"))
        << failures;
    // (The pages' sync is then said to have failed too: they are no longer where they were written.)
    const std::string said = "已停止：生成 " + std::to_string(made.size()) + " 页，" + std::to_string(refused) +
                             " 行出错，" + std::to_string(left) + " 页没有生成";
    EXPECT_TRUE(summary.starts_with(said)) << summary;
}

TEST_F(SheetWindow, ASheetThatCannotBeReadIsOneMessageNamingTheFormats) {
    put("旧.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12));
    put("空.csv", std::string());
    for (const char* sheet : {"旧.xls", "空.csv", "没有.csv"}) {
        messages.clear();
        EXPECT_EQ(shell::runSheetWindow((dir / fs::u8path(sheet)).string(), MOCKSHOT_BINARY), 2) << sheet;
        ASSERT_EQ(messages.size(), 1u) << sheet;
        EXPECT_TRUE(messages[0].starts_with(std::string("无法读取表格 ") + sheet + "：")) << messages[0];
        EXPECT_NE(messages[0].find("Excel 工作簿（.xlsx）"), std::string::npos) << messages[0];
        EXPECT_EQ(gui::liveWindow(kWindow), nullptr);
    }
    EXPECT_FALSE(fs::exists(dir / fs::u8path("旧-截图")));
}

TEST(SheetWindowFolder, IsBesideTheSheetAndNamedAfterIt) {
    EXPECT_EQ(shell::outputFolderFor("/home/李/商品表.xlsx"), "/home/李/商品表-截图");
    EXPECT_EQ(shell::outputFolderFor("商品表.csv"), "商品表-截图");
    EXPECT_EQ(shell::outputFolderFor("/data/v1.2/list"), "/data/v1.2/list-截图");
    EXPECT_EQ(shell::outputFolderFor("/data/.hidden"), "/data/.hidden-截图");
}

}  // namespace
