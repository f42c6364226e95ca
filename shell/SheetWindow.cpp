#include "shell/SheetWindow.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <optional>

#include "base/Exit.h"
#include "batch/BatchPlan.h"
#include "batch/PageWorkers.h"
#include "batch/Tally.h"
#include "gui/Services.h"
#include "os/FileIO.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "os/Settings.h"
#include "shell/SheetWindowDef.h"
#include "snapshot/SaveName.h"

namespace shell {

namespace {

const char* const kWindow = kSheetWindow;
// Rows listed as they fail; past these the window counts the rest.
constexpr std::size_t kListedFailures = 1000;

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A sheet read and planned, off the window's thread.
struct PreparedSheet {
    base::Outcome<batch::PlannedSheet> planned;
    std::vector<bool> there;  // for each page planned, whether its file is there already
};

PreparedSheet prepare(const std::string& sheetPath, const std::string& folder, snapshot::SaveFormat format,
                      double scale) {
    PreparedSheet prepared{batch::planSheetFile(sheetPath, "", fileNameOf(sheetPath), folder, format, scale)};
    // The files already there are looked for here too, where a million of them
    // cannot hold the window up; in folders not made yet, none is.
    if (!prepared.planned) return prepared;
    const batch::BatchPlan& plan = prepared.planned->plan;
    prepared.there.assign(plan.pages.size(), false);
    if (std::any_of(plan.folders.begin(), plan.folders.end(), os::isFolder))
        for (std::size_t i = 0; i < plan.pages.size(); ++i)
            prepared.there[i] = os::pathExists(snapshot::saveTargetFor(plan.pages[i].output).path);
    return prepared;
}

// The format boxes and the scale boxes: in each row one ticked, as a choice of one.
const std::pair<snapshot::SaveFormat, const char*> kFormatBoxes[] = {
    {snapshot::SaveFormat::Jpeg, "格式_jpg"}, {snapshot::SaveFormat::Png, "格式_png"}, {snapshot::SaveFormat::Bmp, "格式_bmp"}};
const std::pair<double, const char*> kScaleBoxes[] = {{1, "倍率_1"}, {2, "倍率_2"}, {3, "倍率_3"}};
// The user's choices, kept from run to run.
const char* const kFormatSetting = "batch.format";
const char* const kScaleSetting = "batch.scale";

snapshot::SaveFormat chosenFormat() {
    return snapshot::formatNamed(os::readSetting(kFormatSetting)).value_or(snapshot::SaveFormat::Jpeg);
}
double chosenScale() {
    const std::optional<double> scale = batch::scaleNamed(os::readSetting(kScaleSetting));
    const bool offered = scale && std::any_of(std::begin(kScaleBoxes), std::end(kScaleBoxes),
                                              [&](const auto& box) { return box.first == *scale; });
    return offered ? *scale : 1.0;
}

// While pages are being made a row's boxes show the run's choice and cannot change.
template <class Value, std::size_t N>
void showChoice(const std::pair<Value, const char*> (&boxes)[N], Value chosen, bool changeable) {
    for (const auto& [value, box] : boxes) {
        gui::writeChecked(kWindow, box, value == chosen);
        gui::writeEnabled(kWindow, box, changeable);
    }
}

// One run of a sheet: its reading, its pages, the workers and what the window shows of them.
struct SheetRun {
    std::string sheetPath, program, folder;
    snapshot::SaveFormat format = snapshot::SaveFormat::Jpeg;  // of the pages whose names give none
    double scale = 1;                                            // of every page
    std::future<PreparedSheet> reading;  // until the sheet is read
    batch::Tally tally;
    int doneBeforeStart = 0;  // rows refused and files kept: no time was spent on them
    std::map<int, std::string> failures;  // by row: listed in the sheet's order, whenever found
    std::string rowsNotMade;              // the line that ends the list when a full disk stopped the run
    std::size_t listShown = 0;
    bool cancelled = false, finished = false;
    int exitCode = base::code(base::Exit::Done);
    std::unique_ptr<batch::PageWorkers> workers;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    void fail(int row, const std::string& reason) {
        ++tally.failed;
        failures.emplace(row, reason);
    }
    void show() {
        const int done = tally.done();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gui::writeProgress(kWindow, "进度条", done, tally.rows);
        gui::writeText(kWindow, "进度", "已生成 " + std::to_string(tally.made) + " 页，剩余 " +
                                                 std::to_string(tally.left()) + " 页");
        std::string pace = batch::speedText(tally.made, seconds);
        if (const std::string left = batch::timeLeftText(done - doneBeforeStart, tally.rows - doneBeforeStart, seconds);
            !left.empty() && !finished)
            pace += (pace.empty() ? "" : "，") + left;
        gui::writeText(kWindow, "速度", pace);
        if (listShown == failures.size() + !rowsNotMade.empty()) return;
        listShown = failures.size() + !rowsNotMade.empty();
        std::string list;
        std::size_t listed = 0;
        for (const auto& [row, reason] : failures) {
            if (listed++ == kListedFailures) break;
            list += batch::rowPrefix(row) + reason + "\n";
        }
        if (failures.size() > kListedFailures)
            list += "……另有 " + std::to_string(failures.size() - kListedFailures) + " 行出错\n";
        if (!rowsNotMade.empty()) list += rowsNotMade + "\n";
        gui::writeText(kWindow, "出错的行", list);
    }
    void finish() {
        finished = true;
        // A full disk or a folder gone stopped the run as 取消 would; why ends the list of rows.
        const auto notMade = workers ? workers->rowsNotMade() : std::nullopt;
        if (notMade) {
            rowsNotMade = batch::rowsNotMadeText(*notMade);
            exitCode = base::code(base::Exit::SomeFailed);
        }
        const bool stopped = cancelled || notMade;
        std::string summary = std::string(notMade ? "已停止：生成 " : cancelled ? "已取消：生成 " : "生成 ") +
                              std::to_string(tally.made) + " 页，" + std::to_string(tally.failed) + " 行出错";
        if (tally.kept > 0) summary += "，保留了 " + std::to_string(tally.kept) + " 个已有文件";
        if (stopped) summary += "，" + std::to_string(tally.left()) + " 页没有生成";
        if (workers)
            if (const base::Done synced = workers->synced(); !synced) {
                summary += "；页面可能没有完整写入磁盘：" + synced.why();
                exitCode = base::code(base::Exit::SomeFailed);
            }
        show();
        gui::writeText(kWindow, "总结", summary);
        gui::writeEnabled(kWindow, "取消", false);
        gui::writeEnabled(kWindow, "关闭", true);
        gui::writeEnabled(kWindow, "打开文件夹", os::isFolder(folder));
        showChoice(kFormatBoxes, format, true);
        showChoice(kScaleBoxes, scale, true);
    }
    // A sheet that cannot be used: one message, and the window goes.
    void refuse(const std::string& message) {
        finished = true;
        exitCode = base::code(base::Exit::Usage);
        gui::showError(message);
        gui::unloadWindow(kWindow);
    }
    // The sheet is read: the rows it refuses, the one question about files there, then the workers.
    void begin(PreparedSheet prepared) {
        if (!prepared.planned) return refuse(prepared.planned.why());
        batch::BatchPlan& plan = prepared.planned->plan;
        tally.rows = plan.rows;
        gui::writeText(kWindow, "表格",
                       fileNameOf(sheetPath) + "（" + batch::describeSheet(prepared.planned->description, plan) + "）");
        for (const batch::RowError& error : plan.errors) fail(error.row, error.reason);

        // Files already there: asked once, before anything is made.
        const auto existing = std::count(prepared.there.begin(), prepared.there.end(), true);
        const bool replace =
            existing > 0 && gui::askYesNo("“" + fileNameOf(folder) + "”里已有 " + std::to_string(existing) +
                                               " 个同名的文件。\n\n替换它们吗？选“否”则保留它们，不生成这几页。");
        if (!replace) tally.kept = int(plan.pages.eraseIf([&](std::size_t page) { return prepared.there[page]; }));

        if (!plan.pages.empty() && !cancelled) {
            if (const base::Outcome<int> prepared = batch::prepareOutput(folder, plan); !prepared) {
                for (const batch::PageRequest page : plan.pages)
                    fail(page.row, "无法创建文件夹 " + folder + "：" + prepared.why());
            } else {
                workers = std::make_unique<batch::PageWorkers>(
                    std::move(plan.pages), replace ? os::Existing::Replace : os::Existing::Keep,
                    os::processorCount(), program);
            }
        }
        doneBeforeStart = tally.done();
        start = std::chrono::steady_clock::now();
        show();
    }
    // Takes what the workers have finished, for a moment at most: the window stays live.
    // The workers go on by themselves; this only reads and shows.
    void tick() {
        if (finished) return;
        if (reading.valid()) {
            if (reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
            begin(reading.get());
            if (finished) return;
        }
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

}  // namespace

std::string outputFolderFor(const std::string& sheetPath) {
    std::string name = fileNameOf(sheetPath);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return os::resolvePath(os::folderOfPath(sheetPath), name + "-截图");
}

namespace {

// A run of the sheet in the window that is open: the window shows it from its start.
void startRun(const std::string& sheetPath, const std::string& program, snapshot::SaveFormat format, double scale) {
    auto run = std::make_unique<SheetRun>();
    run->sheetPath = sheetPath;
    run->program = program;
    run->folder = outputFolderFor(sheetPath);
    run->format = format;
    run->scale = scale;
    currentRun() = std::move(run);
    SheetRun& r = *currentRun();
    gui::writeText(kWindow, "表格", "正在读取 " + fileNameOf(sheetPath) + "…");
    gui::writeText(kWindow, "保存到", r.folder);
    for (const char* cleared : {"进度", "速度", "出错的行", "总结"}) gui::writeText(kWindow, cleared, "");
    gui::writeProgress(kWindow, "进度条", 0, 1);
    gui::writeEnabled(kWindow, "关闭", false);
    gui::writeEnabled(kWindow, "取消", true);
    gui::writeEnabled(kWindow, "打开文件夹", false);
    showChoice(kFormatBoxes, format, false);
    showChoice(kScaleBoxes, scale, false);
    // A big sheet is read off the window's thread.
    r.reading = std::async(std::launch::async, prepare, sheetPath, r.folder, format, scale);
}

// A format ticked: kept for the runs to come, and after a run in another
// format, offered for this sheet at once.
void formatChosen(snapshot::SaveFormat format) {
    SheetRun& r = *currentRun();
    showChoice(kFormatBoxes, format, r.finished);
    if (const base::Done kept = os::writeSetting(kFormatSetting, snapshot::extensionFor(format)); !kept)
        gui::showError("无法记住所选的格式：" + kept.why());
    if (!r.finished || format == r.format) return;
    std::string name = snapshot::extensionFor(format);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (gui::askYesNo("按 " + name + " 格式重新生成这张表格的页面吗？\n\n已经生成的页面保留不动。")) {
        const std::string sheetPath = r.sheetPath, program = r.program;  // the run they belong to ends here
        startRun(sheetPath, program, format, chosenScale());
    }
}

// A scale ticked: kept for the runs to come. The pages made are not offered
// again: they would have the names of the pages there, which a run keeps.
void scaleChosen(double scale) {
    showChoice(kScaleBoxes, scale, currentRun()->finished);
    if (const base::Done kept = os::writeSetting(kScaleSetting, batch::scaleText(scale)); !kept)
        gui::showError("无法记住所选的倍率：" + kept.why());
}

}  // namespace

int runSheetWindow(const std::string& sheetPath, const std::string& program) {
    // The windows: the skin as everywhere, the buttons that have nothing to do yet greyed.
    gui::applySkin(gui::SkinScheme::Blue);
    gui::WindowDef def = sheetWindowDef();
    def.events = {
        {"取消", gui::EventKind::Clicked,
         [](const gui::EventArgs&) {
             SheetRun& r = *currentRun();
             r.cancelled = true;
             if (r.workers) r.workers->stop();
             gui::writeEnabled(kWindow, "取消", false);
             gui::writeText(kWindow, "总结", "正在取消：等生成中的页面完成……");
         }},
        {"关闭", gui::EventKind::Clicked, [](const gui::EventArgs&) { gui::unloadWindow(kWindow); }},
        {"打开文件夹", gui::EventKind::Clicked,
         [](const gui::EventArgs&) {
             if (!gui::showFolder(currentRun()->folder))
                 gui::showError("无法打开文件夹 " + currentRun()->folder + "。");
         }},
    };
    for (const auto& [format, box] : kFormatBoxes)
        def.events.push_back({box, gui::EventKind::Clicked, [format = format](const gui::EventArgs&) { formatChosen(format); }});
    for (const auto& [scale, box] : kScaleBoxes)
        def.events.push_back({box, gui::EventKind::Clicked, [scale = scale](const gui::EventArgs&) { scaleChosen(scale); }});
    // The pages under way finish before the program ends, whichever way the window goes.
    static int exitCode = 0;
    gui::setExitRoutine([] {
        if (!currentRun()) return;
        exitCode = currentRun()->exitCode;
        currentRun().reset();
    });
    if (const base::Done loaded = gui::loadWindow(def, gui::Modality::Modeless); !loaded) {
        gui::setExitRoutine(nullptr);
        gui::showError("无法创建窗口。\n" + loaded.why());
        return base::code(base::Exit::CannotStart);
    }
    startRun(sheetPath, program, chosenFormat(), chosenScale());
    gui::startTicking(kWindow, 50, [] { currentRun()->tick(); });
    gui::runMessageLoop();
    return exitCode;
}

}  // namespace shell
