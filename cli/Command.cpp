#include "cli/Command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Exit.h"
#include "batch/BatchPlan.h"
#include "batch/PageWorkers.h"
#include "batch/RenderPage.h"
#include "cli/Arguments.h"
#include "cli/Help.h"
#include "cli/Progress.h"
#include "gui/Headless.h"
#include "os/FileIO.h"
#include "os/Paths.h"
#include "os/Process.h"

#ifndef MOCKSHOT_VERSION
#define MOCKSHOT_VERSION "0"
#endif

namespace cli {

namespace {

using base::Exit;

void printError(const std::string& text) { std::fprintf(stderr, "mockshot: %s\n", text.c_str()); }

int usage(const std::string& why) {
    printError(why);
    std::fprintf(stderr, "用 mockshot --help 查看用法。\n");
    return base::code(Exit::Usage);
}

// A session of windows that show nothing.
void inSession(const std::function<void()>& body) {
    gui::runHeadless([&] {
        body();
        return base::code(Exit::Done);
    });
}

// What became of a single page, said; returns the exit code.
int reportPage(const batch::PageResult& result) {
    for (const std::string& note : result.notes) std::fprintf(stderr, "注意：%s\n", note.c_str());
    if (!result.ok()) {
        printError(result.pictureRefused ? failureText(result) : "无法保存 " + result.path + "：" + failureText(result));
        return base::code(Exit::SomeFailed);
    }
    return base::code(Exit::Done);
}

int render(const Arguments& args) {
    // -o names the page's file: a folder, or a name with no file's name at its
    // end, would get a page named ".jpg" in it that nobody sees.
    const std::string name = os::nameOfPath(args.page.output);
    if (name.empty() || name == "." || name == ".." || os::isFolder(args.page.output))
        return usage("-o 要给文件名，例如 页面/杯子.jpg；“" + os::shownPath(args.page.output) + "”是文件夹。");
    const os::Existing existing = args.force ? os::Existing::Replace : os::Existing::Keep;
    // The picture decodes while the windows start up.
    batch::PagePictures pictures;
    const batch::PagePicture picture = pictures.read(args.page);
    pictures.decodeAhead(args.page, picture);
    inSession([&] {
        const int code = reportPage(batch::renderPage(args.page, existing, pictures, picture));
        // The page is on disk and said: tearing the windows and the toolkit down
        // would only keep the user waiting.
        std::fflush(nullptr);
        std::_Exit(code);
    });
    return base::code(Exit::SomeFailed);  // not reached: the page ends the process
}

// How a run of pages ended: whether the pages made are on the disk, and the
// rows it did not begin once a page said that none could be written.
struct RunEnd {
    base::Done synced;
    std::optional<batch::RowsNotMade> notMade;
};

// One page at a time needs no worker: this process makes them. Whether the
// pages made are on the disk, synced once at the end.
RunEnd makePagesHere(const batch::PageList& pages, os::Existing existing, Progress& progress) {
    std::vector<std::string> made;
    std::optional<batch::RowsNotMade> notMade;
    batch::PagePictures pictures;
    if (!pages.empty())
        inSession([&] {
            for (std::size_t i = 0; i < pages.size(); ++i) {
                if (os::stopRequested()) break;
                const batch::PageRequest page = pages[i];
                batch::PageResult result = batch::renderPage(page, existing, pictures, os::Durability::Deferred);
                if (result.ok()) made.push_back(result.path);
                progress.pageDone(result, page.row);
                if (result.endsRun() && i + 1 < pages.size()) {
                    notMade = batch::rowsNotBegun(result, pages, i + 1);
                    break;
                }
            }
        });
    return {os::syncWritten(made), notMade};
}

RunEnd makePagesWithWorkers(batch::PageList pages, os::Existing existing, int jobs,
                            std::chrono::milliseconds deadline, Progress& progress) {
    batch::PageWorkers workers(std::move(pages), existing, jobs, os::runningProgram(), deadline);
    for (batch::PageWorkers::Finished page; !workers.done();) {
        if (os::stopRequested()) workers.stop();
        if (workers.next(100, page)) progress.pageDone(page.result, workers.page(page.index).row);
    }
    return {workers.synced(), workers.rowsNotMade()};
}

int runBatch(const Arguments& args) {
    const std::string outFolder = args.outFolder.empty() ? "." : args.outFolder;
    base::Outcome<batch::PlannedSheet> planned =
        batch::planSheetFile(args.csv, args.sheet, args.csv, outFolder, args.format, args.page.scale);
    if (!planned) return usage(planned.why());
    batch::BatchPlan& plan = planned->plan;

    std::printf("读取 %s（%s）：%d 行。\n", args.csv.c_str(), batch::describeSheet(planned->description, plan).c_str(),
                plan.rows);
    std::fflush(stdout);
    Progress progress(plan.rows);
    for (const batch::RowError& error : plan.errors) progress.rowRefused(error.row, error.reason);
    if (!plan.pages.empty()) {
        const base::Outcome<int> removed = batch::prepareOutput(outFolder, plan);
        if (!removed) {
            printError("无法创建输出文件夹 " + outFolder + "：" + removed.why());
            return base::code(Exit::SomeFailed);
        }
        if (*removed > 0) std::printf("清除了中断的运行留下的 %d 个临时文件。\n", *removed);
    }

    const os::Existing existing = args.force ? os::Existing::Replace : os::Existing::Keep;
    const int jobs = std::min(args.jobs > 0 ? args.jobs : os::processorCount(), int(plan.pages.size()));
    // Ctrl+C ends the run in order: the pages under way are finished, no other
    // is begun, and the summary counts what is on the disk.
    os::catchStopRequests();
    const auto deadline =
        args.pageTimeout > 0 ? std::chrono::milliseconds(args.pageTimeout * 1000) : batch::PageWorkers::kPageDeadline;
    const RunEnd end = jobs <= 1 ? makePagesHere(plan.pages, existing, progress)
                                 : makePagesWithWorkers(std::move(plan.pages), existing, jobs, deadline, progress);
    if (end.notMade) progress.rowsNotMade(*end.notMade);
    progress.finish();
    // What was made is said whatever became of its sync.
    if (!end.synced) printError("页面可能没有完整写入磁盘：" + end.synced.why());
    const batch::Tally& tally = progress.tally();
    const double seconds = progress.seconds();
    if (os::stopRequested() || end.notMade) {
        std::printf("%s：生成 %d 页，%d 行失败，%d 行没有生成。\n", end.notMade ? "已停止" : "已中断", tally.made,
                    tally.failed, tally.left());
        return base::code(Exit::SomeFailed);
    }
    if (tally.made > 0)
        std::printf("完成：生成 %d 页，%d 行失败，用时 %.1f 秒（%.1f 页/秒）。\n", tally.made, tally.failed, seconds,
                    seconds > 0 ? tally.made / seconds : 0.0);
    else
        std::printf("完成：没有生成页面，%d 行失败。\n", tally.failed);
    return base::code(tally.failed == 0 && end.synced ? Exit::Done : Exit::SomeFailed);
}

}  // namespace

int runCommand(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == batch::kWorkerCommand) return batch::runPageWorker();
    const base::Outcome<Arguments> parsed = parseArguments(args);
    if (!parsed) return usage(parsed.why());
    switch (parsed->action) {
    case Arguments::Action::Help: std::fputs(helpText(parsed->helpTopic).c_str(), stdout); return base::code(Exit::Done);
    case Arguments::Action::Version: std::printf("mockshot %s\n", MOCKSHOT_VERSION); return base::code(Exit::Done);
    case Arguments::Action::Render: return render(*parsed);
    case Arguments::Action::Batch: return runBatch(*parsed);
    }
    return base::code(Exit::Done);
}

}  // namespace cli
