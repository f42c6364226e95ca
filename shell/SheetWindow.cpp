#include "shell/SheetWindow.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "base/Exit.h"
#include "batch/BatchPlan.h"
#include "batch/PageWorkers.h"
#include "batch/Tally.h"
#include "platform/FileIO.h"
#include "platform/Services.h"
#include "platform/System.h"
#include "sheet/Sheet.h"
#include "shell/SheetWindowDef.h"
#include "snapshot/SaveName.h"

namespace shell {

namespace {

const char* const kWindow = kSheetWindow;
// Rows listed as they fail; past these the window counts the rest.
constexpr int kListedFailures = 1000;

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One run of a sheet: its pages, the workers and what the window shows of them.
struct SheetRun {
    std::string folder;
    batch::Tally tally;
    int doneBeforeStart = 0;  // rows refused and files kept: no time was spent on them
    std::string failures;
    int listed = 0, listShown = 0;
    bool cancelled = false, finished = false;
    std::unique_ptr<batch::PageWorkers> workers;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    void fail(int row, const std::string& reason) {
        ++tally.failed;
        if (listed++ < kListedFailures) failures += batch::rowPrefix(row) + reason + "\n";
    }
    void show() {
        const int done = tally.done();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        platform::writeProgress(kWindow, "进度条", done, tally.rows);
        platform::writeText(kWindow, "进度", "已生成 " + std::to_string(tally.made) + " 页，剩余 " +
                                                 std::to_string(tally.left()) + " 页");
        std::string pace = batch::speedText(tally.made, seconds);
        if (const std::string left = batch::timeLeftText(done - doneBeforeStart, tally.rows - doneBeforeStart, seconds);
            !left.empty() && !finished)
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
        std::string summary = (cancelled ? "已取消：生成 " : "生成 ") + std::to_string(tally.made) + " 页，" +
                              std::to_string(tally.failed) + " 行出错";
        if (tally.kept > 0) summary += "，保留了 " + std::to_string(tally.kept) + " 个已有文件";
        if (cancelled) summary += "，" + std::to_string(tally.left()) + " 页没有生成";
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
        for (batch::PageWorkers::Finished page; workers && workers->next(0, page);) {
            if (page.result.ok()) ++tally.made;
            else fail(workers->page(page.index).row, page.result.error());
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

// The sheet's rows, or why there are none. Only a sheet in a format not read
// is Unsupported: its reason already names the formats that are.
base::Outcome<sheet::Sheet> readSheetFile(const std::string& sheetPath) {
    const base::Outcome<base::Bytes> raw = platform::readWholeFile(sheetPath, platform::kMaxReadBytes);
    if (!raw) return base::failure(raw.why());
    return sheet::readSheet(std::string(raw->begin(), raw->end()), "");
}

}  // namespace

std::string outputFolderFor(const std::string& sheetPath) {
    std::string name = fileNameOf(sheetPath);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return platform::resolvePath(platform::folderOfPath(sheetPath), name + "-截图");
}

int runSheetWindow(const std::string& sheetPath, const std::string& program) {
    const base::Outcome<sheet::Sheet> sheet = readSheetFile(sheetPath);
    if (!sheet) {
        // Every reason names the formats that are read.
        std::string why = sheet.why();
        if (!sheet.failedWith(base::Problem::Kind::Unsupported)) why += "\n\n" + std::string(sheet::kSheetFormatsHelp);
        platform::showError("无法读取表格 " + fileNameOf(sheetPath) + "：" + why);
        return base::code(base::Exit::Usage);
    }
    auto run = std::make_unique<SheetRun>();
    run->folder = outputFolderFor(sheetPath);
    base::Outcome<batch::BatchPlan> planned = batch::planBatch(sheet->records, platform::folderOfPath(sheetPath), run->folder);
    if (!planned) {
        platform::showError("无法使用表格 " + fileNameOf(sheetPath) + "：" + planned.why());
        return base::code(base::Exit::Usage);
    }
    batch::BatchPlan& plan = *planned;
    run->tally.rows = plan.rows;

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
    if (const base::Done loaded = platform::loadWindow(def, platform::Modality::Modeless); !loaded) {
        platform::setExitRoutine(nullptr);
        currentRun().reset();
        platform::showError("无法创建窗口。\n" + loaded.why());
        return base::code(base::Exit::CannotStart);
    }
    SheetRun& r = *currentRun();
    platform::writeText(kWindow, "表格", fileNameOf(sheetPath) + "（" + sheet->description + "）");
    platform::writeText(kWindow, "保存到", r.folder);
    platform::writeEnabled(kWindow, "关闭", false);
    platform::writeEnabled(kWindow, "打开文件夹", false);
    for (const batch::RowError& error : plan.errors) r.fail(error.row, error.reason);

    // Files already there: asked once, before anything is made.
    const auto there = [](const batch::PageRequest& page) {
        return platform::pathExists(snapshot::saveTargetFor(page.output).path);
    };
    const auto existing = std::count_if(plan.pages.begin(), plan.pages.end(), there);
    const bool replace = existing > 0 && platform::askYesNo("“" + fileNameOf(r.folder) + "”里已有 " + std::to_string(existing) +
                                                            " 个同名的文件。\n\n替换它们吗？选“否”则保留它们，不生成这几页。");
    if (!replace) r.tally.kept = int(std::erase_if(plan.pages, there));

    if (!plan.pages.empty()) {
        if (const base::Outcome<int> prepared = batch::prepareOutput(r.folder, plan.pages); !prepared) {
            for (const batch::PageRequest& page : plan.pages)
                r.fail(page.row, "无法创建文件夹 " + r.folder + "：" + prepared.why());
        } else {
            r.workers = std::make_unique<batch::PageWorkers>(std::move(plan.pages),
                                                             replace ? platform::Existing::Replace : platform::Existing::Keep,
                                                             platform::processorCount(), program);
        }
    }
    r.doneBeforeStart = r.tally.done();
    r.start = std::chrono::steady_clock::now();
    r.show();
    platform::startTicking(kWindow, 50, [] { currentRun()->tick(); });
    return platform::runMessageLoop();
}

}  // namespace shell
