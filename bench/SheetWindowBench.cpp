// The window that makes a sheet's pages against `mockshot batch` on the same
// sheet, in the same run: 600 rows of one photo, from start to the summary.
// The window runs in this process (offscreen platform) with the real program
// as its workers; the batch is the real program too.
// Usage: sheet_window_bench MOCKSHOT
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchUtil.h"
#include "Fixtures.h"
#include "gui/Services.h"
#include "gui/qt/Fonts.h"
#include "gui/qt/LiveWindow.h"
#include "shell/SheetWindow.h"

namespace fs = std::filesystem;

namespace {

// The window on the sheet, from its start until it shows its summary, when it is closed.
double windowRun(const std::string& sheet, const std::string& program) {
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        gui::LiveWindow* w = gui::liveWindow("SheetWindow");
        if (!w || gui::readText("SheetWindow", "总结").empty() || !w->controlAs<QWidget>("关闭")->isEnabled()) return;
        elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        w->controlAs<QPushButton>("关闭")->click();
    });
    watch.start(2);
    shell::runSheetWindow(sheet, program);
    return elapsed;
}

double batchRun(const std::string& program, const std::string& sheet, const std::string& out) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
        execl(program.c_str(), program.c_str(), "batch", sheet.c_str(), "-o", out.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheet_window_bench MOCKSHOT\n");
        return 2;
    }
    const std::string program = fs::absolute(argv[1]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gui::installFonts();
    gui::setQuestionHook([](const std::string&) { return true; });  // replace what a run before made

    char tmpl[] = "/tmp/mockshot-sheet-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const fs::path work = tmpl;
    const auto bytes = fixtures::photoLike(4000, 3000);
    std::ofstream(work / "photo.jpg", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::ofstream sheet(work / "商品表.csv");
    sheet << "market,title,price,picture\n";
    for (int i = 0; i < 600; ++i) sheet << (i % 2 ? "sundok" : "velora") << ",陶瓷马克杯 " << i << ",59.00,photo.jpg\n";
    sheet.close();

    const std::string sheetPath = (work / "商品表.csv").string();
    std::vector<double> windows, batches;
    for (int i = 0; i < 3; ++i) {
        fs::remove_all(work / "商品表-截图");
        windows.push_back(windowRun(sheetPath, program));
        fs::remove_all(work / "batch");
        batches.push_back(batchRun(program, sheetPath, (work / "batch").string()));
    }
    const double window = bench::median(windows), batch = bench::median(batches);
    std::printf("sheet_window_bench: 600 rows of one 12-megapixel photo\n");
    std::printf("  the sheet window %7.0f ms   mockshot batch %7.0f ms   ratio %.2f\n", window, batch, window / batch);
    fs::remove_all(work);
    return 0;
}
