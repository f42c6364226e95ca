#include "cli/Command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "cli/Batch.h"
#include "cli/Csv.h"
#include "cli/PageWorkers.h"
#include "cli/Progress.h"
#include "cli/Sheet.h"
#include "cli/RenderPage.h"
#include "platform/FileIO.h"
#include "platform/Headless.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "snapshot/SaveName.h"

#ifndef MOCKSHOT_VERSION
#define MOCKSHOT_VERSION "0"
#endif

namespace cli {

std::string helpText(const std::string& topic) {
    const std::string render =
        "mockshot render --market velora|sundok [字段…] [--picture 图片] -o 输出文件 [--force]\n"
        "  不打开窗口，生成一页并保存，与在页面窗口中点击保存得到的文件完全相同。\n"
        "  --market 平台      velora 或 sundok（必填）\n"
        "  --title 标题       --price 价格      --sales 销量\n"
        "  --deals 交易       --reviews 评价    --stock 库存\n"
        "                     与输入窗口的输入框相同：交易和库存最多 5 个字符，多出的部分截掉并提示。\n"
        "  --picture 文件     商品图片（BMP、JPEG、GIF、ICO、CUR、PCX）；不给则图片框为白色\n"
        "  -o, --output 文件  以 .bmp 结尾存为位图，以 .jpg/.jpeg 结尾存为 JPEG，其他名字加上 .jpg\n"
        "  --force            替换已有的文件（默认不替换）\n";
    const std::string batch =
        "mockshot batch 表格 [-o 输出文件夹] [--sheet 工作表] [--jobs N] [--force]\n"
        "  表格的每一行生成一页。第一行是列名，顺序随意：\n"
        "    market, title, price, sales, deals, reviews, stock, picture, output\n"
        "    或 平台, 标题, 价格, 销量, 交易, 评价, 库存, 图片, 输出\n"
        "  只有 market（平台）列必须有；图片路径相对于表格所在的文件夹；输出名是 -o 文件夹里的\n"
        "  相对路径（不能是绝对路径，不能含 .. 或控制字符），没写输出名的行存为“行号.jpg”。\n"
        "  表格可以是 CSV（UTF-8 或 GBK 编码）、制表符分隔的文本、Unicode 文本（UTF-16）\n"
        "  或 Excel 工作簿（.xlsx、.xlsm）。\n"
        "  -o, --output 文件夹  输出文件夹，没有时自动创建（默认为当前文件夹）\n"
        "  --sheet 名称         读工作簿里的这张工作表（默认第一张）\n"
        "  -j, --jobs N         同时生成的页数（默认每个处理器一页）\n"
        "  --force              替换已有的文件（默认不替换，该行报错）\n"
        "  出错的行会报出行号和原因，其他行照常生成。\n";
    const std::string tail =
        "\n退出码：0 全部生成；1 有页面没有生成；2 命令或表格有误。\n"
        "不带参数运行 mockshot 则打开图形界面。\n";
    if (topic == "render") return "用法：" + render + tail;
    if (topic == "batch") return "用法：" + batch + tail;
    return "mockshot " MOCKSHOT_VERSION " — 商品页面截图生成工具（Velora / Sundok）\n\n"
           "用法：\n  mockshot                 打开图形界面\n  " +
           render + "\n  " + batch +
           "\n  mockshot --help [render|batch]   显示帮助\n  mockshot --version               显示版本\n" + tail;
}

namespace {

bool parseCount(const std::string& text, int& value) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return value >= 1 && value <= 256;
}

}  // namespace

bool parseArguments(const std::vector<std::string>& args, Arguments& parsed, std::string* why) {
    parsed = {};
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (args.empty()) return fail("缺少命令。");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        parsed.action = Arguments::Action::Help;
        if (args.size() > 1) parsed.helpTopic = args[1];
        if (args.size() > 2 || (args.size() == 2 && args[1] != "render" && args[1] != "batch"))
            return fail("多余的参数“" + args.back() + "”。帮助可以是 --help、--help render 或 --help batch。");
        return true;
    }
    if (command == "--version" || command == "-V") {
        parsed.action = Arguments::Action::Version;
        return true;
    }
    if (command != "render" && command != "batch")
        return fail("未知命令“" + command + "”。可用的命令：render、batch。");
    const bool render = command == "render";
    parsed.action = render ? Arguments::Action::Render : Arguments::Action::Batch;

    static const std::map<std::string, std::string PageRequest::*> fields = {
        {"--market", &PageRequest::market}, {"--title", &PageRequest::title},   {"--price", &PageRequest::price},
        {"--sales", &PageRequest::sales},   {"--deals", &PageRequest::deals},   {"--reviews", &PageRequest::reviews},
        {"--stock", &PageRequest::stock},   {"--picture", &PageRequest::picture},
    };
    std::vector<std::string> positional;
    bool haveOutput = false, haveMarket = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string option = args[i], value;
        bool inlineValue = false;
        if (option.starts_with("--") && option.find('=') != std::string::npos) {
            value = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
            inlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        if (option == "--help" || option == "-h") {
            parsed.action = Arguments::Action::Help;
            parsed.helpTopic = command;
            return true;
        }
        if (option == "--force" || option == "-f") {
            if (inlineValue) return fail("选项 --force 不带值。");
            parsed.force = true;
        } else if (option == "-o" || option == "--output") {
            if (!takeValue()) return fail("选项 " + option + " 缺少值。");
            (render ? parsed.page.output : parsed.outFolder) = value;
            haveOutput = true;
        } else if (!render && option == "--sheet") {
            if (!takeValue()) return fail("选项 --sheet 缺少值。");
            parsed.sheet = value;
        } else if (!render && (option == "--jobs" || option == "-j")) {
            if (!takeValue()) return fail("选项 " + option + " 缺少值。");
            if (!parseCount(value, parsed.jobs)) return fail("--jobs 应为 1 到 256 之间的整数，而不是“" + value + "”。");
        } else if (render && fields.count(option)) {
            if (!takeValue()) return fail("选项 " + option + " 缺少值。");
            parsed.page.*fields.at(option) = value;
            haveMarket |= option == "--market";
        } else if (option.starts_with("-") && option != "-") {
            return fail("命令 " + command + " 没有选项 " + option + "。");
        } else {
            positional.push_back(option);
        }
    }
    if (render) {
        if (!positional.empty()) return fail("多余的参数“" + positional.front() + "”。");
        if (!haveMarket) return fail("缺少 --market（velora 或 sundok）。");
        if (!marketNamed(parsed.page.market))
            return fail("平台“" + parsed.page.market + "”不认识：应为 velora 或 sundok。");
        if (!haveOutput || parsed.page.output.empty()) return fail("缺少 -o 输出文件。");
        return true;
    }
    if (positional.empty()) return fail("缺少表格文件（.csv、.txt 或 .xlsx）。");
    if (positional.size() > 1) return fail("多余的参数“" + positional[1] + "”。");
    parsed.csv = positional.front();
    return true;
}

Start howToStart(int argc, char** argv) {
    if (argc < 2) return Start::Window;
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "--version" || first == "-V" || first == kWorkerCommand)
        return Start::Command;
    if (first.starts_with("-")) return Start::Window;  // the toolkit's own options
    if (first == "render" || first == "batch" || first == "help" || argc > 2) return Start::Command;
    // One path, as a file dropped on the program or opened with it gives.
    const std::string extension = snapshot::extensionOf(first);
    const bool sheetName = extension == "csv" || extension == "txt" || extension == "xlsx" || extension == "xlsm";
    return sheetName || platform::pathExists(first) ? Start::SheetWindow : Start::Command;
}

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Pages done so far, as a bar on a terminal or a line a page elsewhere.
class Progress {
public:
    explicit Progress(int total)
        : total_(total), bar_(platform::isTerminal(stdout)), start_(std::chrono::steady_clock::now()) {}

    void pageDone(const PageResult& result, int row) {
        ++done_;
        for (const std::string& note : result.notes) warn(rowPrefix(row) + "注意：" + note);
        if (!result.ok) {
            ++failed_;
            warn(rowPrefix(row) + (result.path.empty() ? "" : result.path + "：") + result.error);
        } else if (!bar_) {
            // A line as each page is made, even into a pipe or a log being watched.
            std::printf("[%d/%d] %s%s\n", done_, total_, rowPrefix(row).c_str(), result.path.c_str());
            std::fflush(stdout);
        }
        draw(false);
    }
    void rowRefused(int row, const std::string& reason) {
        ++done_;
        ++failed_;
        warn(rowPrefix(row) + reason);
    }
    void finish() {
        if (bar_ && drawn_) {
            draw(true);
            std::fputc('\n', stdout);
        }
        std::fflush(stdout);
    }
    int failed() const { return failed_; }
    double seconds() const { return secondsSince(start_); }

private:
    // A line on standard error, above the bar when there is one.
    void warn(const std::string& text) {
        if (bar_ && drawn_) {
            std::fputs("\r\033[K", stdout);
            std::fflush(stdout);
        }
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        if (bar_ && drawn_) draw(true);
    }
    void draw(bool now) {
        if (!bar_) return;
        const auto t = std::chrono::steady_clock::now();
        // A tenth of a second between redraws is smooth and costs nothing.
        if (!now && drawn_ && done_ < total_ && t - lastDraw_ < std::chrono::milliseconds(100)) return;
        lastDraw_ = t;
        drawn_ = true;
        const int columns = platform::terminalWidth(stdout);
        std::printf("\r%s\033[K", progressBar(done_, done_ - failed_, total_, secondsSince(start_), columns > 0 ? columns : 80).c_str());
        std::fflush(stdout);
    }

    int total_, done_ = 0, failed_ = 0;
    bool bar_, drawn_ = false;
    std::chrono::steady_clock::time_point start_, lastDraw_;
};

void printError(const std::string& text) { std::fprintf(stderr, "mockshot: %s\n", text.c_str()); }

int usage(const std::string& why) {
    printError(why);
    std::fprintf(stderr, "用 mockshot --help 查看用法。\n");
    return static_cast<int>(Exit::Usage);
}

// A session of windows that show nothing, with the input window loaded.
int inSession(const std::function<void()>& body) {
    return platform::runHeadless([&] {
        std::string why;
        if (!prepareRendering(&why)) {
            printError("无法创建输入窗口：" + why);
            return static_cast<int>(Exit::SomeFailed);
        }
        body();
        return 0;
    });
}

// What became of a single page, said; returns the exit code.
int reportPage(const PageResult& result) {
    for (const std::string& note : result.notes) std::fprintf(stderr, "注意：%s\n", note.c_str());
    if (!result.ok) {
        printError("无法保存 " + result.path + "：" + result.error);
        return static_cast<int>(Exit::SomeFailed);
    }
    return static_cast<int>(Exit::Done);
}

int render(const Arguments& args) {
    const platform::Existing existing = args.force ? platform::Existing::Replace : platform::Existing::Keep;
    // The picture decodes while the windows start up.
    const PagePicture picture = readPagePicture(args.page);
    decodeAheadFor(args.page, picture);
    inSession([&] {
        const int code = reportPage(renderPage(args.page, existing, picture));
        // The page is on disk and said: tearing the windows and the toolkit down
        // would only keep the user waiting.
        std::fflush(nullptr);
        std::_Exit(code);
    });
    return static_cast<int>(Exit::SomeFailed);  // no session: its reason is said
}

int batch(const Arguments& args) {
    std::string why;
    const platform::Bytes raw = platform::readWholeFile(args.csv, platform::kMaxReadBytes, &why);
    if (raw.empty()) return usage("无法读取表格 " + args.csv + "：" + why);
    Sheet sheet;
    if (!readSheet(std::string(raw.begin(), raw.end()), args.sheet, sheet, &why))
        return usage("表格 " + args.csv + "：" + why);
    BatchPlan plan;
    const std::string outFolder = args.outFolder.empty() ? "." : args.outFolder;
    if (!planBatch(sheet.records, platform::folderOfPath(args.csv), outFolder, plan, &why))
        return usage("表格 " + args.csv + "：" + why);

    std::printf("读取 %s（%s）：%d 行。\n", args.csv.c_str(), sheet.description.c_str(), plan.rows);
    std::fflush(stdout);
    Progress progress(plan.rows);
    for (const RowError& error : plan.errors) progress.rowRefused(error.row, error.reason);
    if (!plan.pages.empty()) {
        int removed = 0;
        if (const std::string problem = prepareOutput(outFolder, plan.pages, removed); !problem.empty()) {
            printError("无法创建输出文件夹 " + outFolder + "：" + problem);
            return static_cast<int>(Exit::SomeFailed);
        }
        if (removed > 0) std::printf("清除了中断的运行留下的 %d 个临时文件。\n", removed);
    }

    const platform::Existing existing = args.force ? platform::Existing::Replace : platform::Existing::Keep;
    const int jobs = std::min(args.jobs > 0 ? args.jobs : platform::processorCount(), int(plan.pages.size()));
    if (jobs <= 1) {
        // One page at a time needs no worker: this process makes them.
        if (!plan.pages.empty() && inSession([&] {
                for (const PageRequest& page : plan.pages) progress.pageDone(renderPage(page, existing), page.row);
            }) != 0)
            for (const PageRequest& page : plan.pages) progress.rowRefused(page.row, "无法创建输入窗口。");
    } else {
        PageWorkers workers(std::move(plan.pages), existing, jobs, platform::runningProgram());
        for (PageWorkers::Finished page; workers.next(-1, page);) progress.pageDone(page.result, workers.page(page.index).row);
    }
    progress.finish();
    const int made = plan.rows - progress.failed();
    const double seconds = progress.seconds();
    if (made > 0)
        std::printf("完成：生成 %d 页，%d 行失败，用时 %.1f 秒（%.1f 页/秒）。\n", made, progress.failed(), seconds,
                    seconds > 0 ? made / seconds : 0.0);
    else
        std::printf("完成：没有生成页面，%d 行失败。\n", progress.failed());
    return static_cast<int>(progress.failed() == 0 ? Exit::Done : Exit::SomeFailed);
}

}  // namespace

int runCommand(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Arguments parsed;
    std::string why;
    if (!args.empty() && args[0] == kWorkerCommand) return runPageWorker();
    if (!parseArguments(args, parsed, &why)) return usage(why);
    switch (parsed.action) {
    case Arguments::Action::Help: std::fputs(helpText(parsed.helpTopic).c_str(), stdout); return 0;
    case Arguments::Action::Version: std::printf("mockshot %s\n", MOCKSHOT_VERSION); return 0;
    case Arguments::Action::Render: return render(parsed);
    case Arguments::Action::Batch: return batch(parsed);
    }
    return 0;
}

}  // namespace cli
