#include "shell/SheetWindow.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "cli/Batch.h"
#include "cli/PageWorkers.h"
#include "cli/Progress.h"
#include "cli/Sheet.h"
#include "platform/FileIO.h"
#include "platform/Services.h"
#include "platform/System.h"
#include "snapshot/SaveName.h"

namespace shell {

using platform::ControlDef;
using platform::ControlKind;
using platform::HAlign;

namespace {

const char* const kWindow = "SheetWindow";
// Rows listed as they fail; past these the window counts the rest.
constexpr int kListedFailures = 1000;

platform::WindowDef makeDefinition() {
    platform::WindowDef w;
    w.name = kWindow;
    w.caption = "批量生成截图";
    w.outerWidth = 446;
    w.outerHeight = 325;
    // A stray Esc must not stop a run: 取消 and the close box do.
    w.escapeCloses = false;
    w.controls = {
        {.name = "标签_表格", .kind = ControlKind::Label, .x = 12, .y = 12, .width = 48, .height = 16, .text = "表格："},
        {.name = "表格", .kind = ControlKind::Label, .x = 60, .y = 12, .width = 368, .height = 16},
        {.name = "标签_保存到", .kind = ControlKind::Label, .x = 12, .y = 34, .width = 48, .height = 16, .text = "保存到："},
        {.name = "保存到", .kind = ControlKind::Label, .x = 60, .y = 34, .width = 368, .height = 16},
        {.name = "进度条", .kind = ControlKind::ProgressBar, .x = 12, .y = 60, .width = 416, .height = 18},
        {.name = "进度", .kind = ControlKind::Label, .x = 12, .y = 86, .width = 204, .height = 16},
        {.name = "速度", .kind = ControlKind::Label, .x = 216, .y = 86, .width = 212, .height = 16, .align = HAlign::Right},
        {.name = "标签_出错", .kind = ControlKind::Label, .x = 12, .y = 110, .width = 200, .height = 16, .text = "出错的行："},
        {.name = "出错的行", .kind = ControlKind::EditBox, .x = 12, .y = 128, .width = 416, .height = 108,
         .multiLine = true, .readOnly = true},
        {.name = "总结", .kind = ControlKind::Label, .x = 12, .y = 244, .width = 416, .height = 16},
        {.name = "打开文件夹", .kind = ControlKind::Button, .x = 12, .y = 266, .width = 96, .height = 24,
         .text = "打开文件夹"},
        {.name = "关闭", .kind = ControlKind::Button, .x = 270, .y = 266, .width = 76, .height = 24, .text = "关闭"},
        {.name = "取消", .kind = ControlKind::Button, .x = 352, .y = 266, .width = 76, .height = 24, .text = "取消"},
    };
    w.tabOrder = {"出错的行", "打开文件夹", "关闭", "取消"};
    w.firstFocus = "取消";
    return w;
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One run of a sheet: its pages, the workers and what the window shows of them.
struct SheetRun {
    std::string folder;
    int rows = 0, made = 0, failed = 0, kept = 0;
    int doneBeforeStart = 0;  // rows refused and files kept: no time was spent on them
    std::string failures;
    int listed = 0, listShown = 0;
    bool cancelled = false, finished = false;
    std::unique_ptr<cli::PageWorkers> workers;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    int done() const { return made + failed + kept; }
    void fail(int row, const std::string& reason) {
        ++failed;
        if (listed++ < kListedFailures) failures += cli::rowPrefix(row) + reason + "\n";
    }
    void show() {
        const int done = this->done();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        platform::writeProgress(kWindow, "进度条", done, rows);
        platform::writeText(kWindow, "进度", "已生成 " + std::to_string(made) + " 页，剩余 " +
                                                 std::to_string(rows - done) + " 页");
        std::string pace = cli::speedText(made, seconds);
        if (const std::string left = cli::timeLeftText(done - doneBeforeStart, rows - doneBeforeStart, seconds); !left.empty() && !finished)
            pace += (pace.empty() ? "" : "，") + left;
        platform::writeText(kWindow, "速度", pace);
        if (listShown == listed) return;
        listShown = listed;
        std::string list = failures;
        if (listed > kListedFailures) list += "……另有 " + std::to_string(listed - kListedFailures) + " 行出错\n";
        platform::writeText(kWindow, "出错的行", list);
    }
    void finish() {
        finished = true;
        std::string summary = (cancelled ? "已取消：生成 " : "生成 ") + std::to_string(made) + " 页，" +
                              std::to_string(failed) + " 行出错";
        if (kept > 0) summary += "，保留了 " + std::to_string(kept) + " 个已有文件";
        if (cancelled) summary += "，" + std::to_string(rows - done()) + " 页没有生成";
        show();
        platform::writeText(kWindow, "总结", summary);
        platform::writeEnabled(kWindow, "取消", false);
        platform::writeEnabled(kWindow, "关闭", true);
        platform::writeEnabled(kWindow, "打开文件夹", platform::isFolder(folder));
    }
    // Takes what the workers have finished, for a moment at most: the window stays live.
    void tick() {
        if (finished) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
        for (cli::PageWorkers::Finished page; workers && workers->next(0, page);) {
            if (page.result.ok) ++made;
            else fail(workers->page(page.index).row, page.result.error);
            if (std::chrono::steady_clock::now() > until) break;
        }
        if (!workers || workers->done()) {
            finish();
            return;
        }
        show();
    }
};

std::unique_ptr<SheetRun>& currentRun() {
    static std::unique_ptr<SheetRun> run;
    return run;
}

}  // namespace

const platform::WindowDef& sheetWindowDef() {
    static const platform::WindowDef def = makeDefinition();
    return def;
}

std::string outputFolderFor(const std::string& sheetPath) {
    std::string name = fileNameOf(sheetPath);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return platform::resolvePath(platform::folderOfPath(sheetPath), name + "-截图");
}

int runSheetWindow(const std::string& sheetPath, const std::string& program) {
    std::string why;
    const platform::Bytes raw = platform::readWholeFile(sheetPath, platform::kMaxReadBytes, &why);
    cli::Sheet sheet;
    if (raw.empty() || !cli::readSheet(std::string(raw.begin(), raw.end()), "", sheet, &why)) {
        // Every reason names the formats that are read.
        if (why.find(cli::kSheetFormatsHelp) == std::string::npos) why += "\n\n" + std::string(cli::kSheetFormatsHelp);
        platform::showError("无法读取表格 " + fileNameOf(sheetPath) + "：" + why);
        return 2;
    }
    auto run = std::make_unique<SheetRun>();
    run->folder = outputFolderFor(sheetPath);
    cli::BatchPlan plan;
    if (!cli::planBatch(sheet.records, platform::folderOfPath(sheetPath), run->folder, plan, &why)) {
        platform::showError("无法使用表格 " + fileNameOf(sheetPath) + "：" + why);
        return 2;
    }
    run->rows = plan.rows;

    // The windows: the skin as everywhere, the buttons that have nothing to do yet greyed.
    platform::applySkin(platform::SkinScheme::Blue);
    platform::WindowDef def = sheetWindowDef();
    def.events = {
        {"取消", platform::EventKind::Clicked,
         [](const platform::EventArgs&) {
             SheetRun& r = *currentRun();
             r.cancelled = true;
             if (r.workers) r.workers->stop();
             platform::writeEnabled(kWindow, "取消", false);
             platform::writeText(kWindow, "总结", "正在取消：等生成中的页面完成……");
         }},
        {"关闭", platform::EventKind::Clicked, [](const platform::EventArgs&) { platform::unloadWindow(kWindow); }},
        {"打开文件夹", platform::EventKind::Clicked,
         [](const platform::EventArgs&) {
             if (!platform::showFolder(currentRun()->folder))
                 platform::showError("无法打开文件夹 " + currentRun()->folder + "。");
         }},
    };
    currentRun() = std::move(run);
    // The pages under way finish before the program ends, whichever way the window goes.
    platform::setExitRoutine([] { currentRun().reset(); });
    if (!platform::loadWindow(def, platform::Modality::Modeless, &why)) {
        platform::setExitRoutine(nullptr);
        currentRun().reset();
        platform::showError("无法创建窗口。\n" + why);
        return -1;
    }
    SheetRun& r = *currentRun();
    platform::writeText(kWindow, "表格", fileNameOf(sheetPath) + "（" + sheet.description + "）");
    platform::writeText(kWindow, "保存到", r.folder);
    platform::writeEnabled(kWindow, "关闭", false);
    platform::writeEnabled(kWindow, "打开文件夹", false);
    for (const cli::RowError& error : plan.errors) r.fail(error.row, error.reason);

    // Files already there: asked once, before anything is made.
    const auto there = [](const cli::PageRequest& page) {
        return platform::pathExists(snapshot::saveTargetFor(page.output).path);
    };
    const auto existing = std::count_if(plan.pages.begin(), plan.pages.end(), there);
    const bool replace = existing > 0 && platform::askYesNo("“" + fileNameOf(r.folder) + "”里已有 " + std::to_string(existing) +
                                                            " 个同名的文件。\n\n替换它们吗？选“否”则保留它们，不生成这几页。");
    if (!replace) r.kept = int(std::erase_if(plan.pages, there));

    if (!plan.pages.empty()) {
        int removed = 0;
        if (const std::string problem = cli::prepareOutput(r.folder, plan.pages, removed); !problem.empty()) {
            for (const cli::PageRequest& page : plan.pages) r.fail(page.row, "无法创建文件夹 " + r.folder + "：" + problem);
        } else {
            r.workers = std::make_unique<cli::PageWorkers>(std::move(plan.pages),
                                                           replace ? platform::Existing::Replace : platform::Existing::Keep,
                                                           platform::processorCount(), program);
        }
    }
    r.doneBeforeStart = r.done();
    r.start = std::chrono::steady_clock::now();
    r.show();
    platform::startTicking(kWindow, 50, [] { currentRun()->tick(); });
    return platform::runMessageLoop();
}

}  // namespace shell
