// The program's own paths against the floor each competes with, medians of
// many runs in one process (offscreen platform):
//   start-up to the input window's first paint   vs a bare Qt window's first paint
//   generate: page created, filled, first painted vs libjpeg decoding the template (and the picture)
//   save: capture, JPEG encoding, atomic write     vs libjpeg encoding the same capture
//   preview: a key pressed in a field to the preview repainted, with a
//            4000 x 3000 photo loaded, at a preview scale of 1 and of 2
//                                                   vs the same window painting its page unchanged
// and the peak memory a 4000 x 3000 picture adds to the program's idle peak.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BareJpeg.h"
#include "BenchUtil.h"
#include "Fixtures.h"
#include "gui/Scale.h"
#include "gui/Services.h"
#include "gui/qt/Capture.h"
#include "gui/qt/CommonDlg.h"
#include "gui/qt/Fonts.h"
#include "gui/qt/LiveWindow.h"
#include "input/InputWindowDef.h"
#include "input/Preview.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "pages/Templates.h"

namespace {

constexpr int kRuns = 21;
constexpr int kStartRuns = 101;

QByteArray templateBytes(const char* name) {
    const std::span<const unsigned char> bytes = pages::templateJpeg(name);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Time from loading the page to the end of its first paint.
double generateOnce(const pages::PageDef& page) {
    double elapsed = 0;
    const auto start = std::chrono::steady_clock::now();
    struct Watch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && painted) {
                auto done = std::exchange(painted, nullptr);
                QTimer::singleShot(0, done);  // once the whole window has been painted
            }
            return false;
        }
    } watch;
    watch.painted = [&] {
        elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        gui::liveWindow(page.window.name)->close();
    };
    qApp->installEventFilter(&watch);
    bench::mustSucceed(pages::loadPage(page), "the page window");
    qApp->removeEventFilter(&watch);
    return elapsed;
}

// Wall time from starting a process to its first line: its first paint. The
// process is spawned, not forked: copying this benchmark's own memory map would
// add a cost that is neither the program's nor its floor's.
double timeToFirstPaint(const std::string& probe, const char* mode) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    char* const argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(mode), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buf[64];
    const bool painted = failed == 0 && read(fds[0], buf, sizeof buf) > 0;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    close(fds[0]);
    if (failed == 0) waitpid(pid, nullptr, 0);
    return painted ? ms : -1;
}

// Runs the events until the widget has been painted once; the time that took.
double untilPainted(QWidget* widget, const std::function<void()>& change) {
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted = true;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    const double ms = bench::millis([&] {
        change();
        while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
    widget->removeEventFilter(&watch);
    return ms;
}

// The preview follows a key typed into the price: from the key's event to the
// end of the paint, against the same window painting its page unchanged.
void benchPreview(const QString& photoPath) {
    gui::LiveWindow* input = gui::liveWindow("InputWindow");
    gui::setDialogHook([&](const gui::DialogRequest&) { return std::optional<std::string>(photoPath.toStdString()); });
    input->controlAs<QAbstractButton>("按钮1")->click();  // the photo, decoded once for the preview
    gui::setDialogHook(nullptr);
    input->controlAs<QAbstractButton>("选择框3")->click();
    const std::string name = input::previewPage(pages::Market::Sundok).window.name;
    gui::LiveWindow* preview = gui::liveWindow(name);
    auto* price = input->controlAs<QLineEdit>("编辑框2");
    QWidget* shown = preview->findChild<QGraphicsView*>()->viewport();
    for (const double scale : {1.0, 2.0}) {
        const gui::WindowDef& def = input::previewPage(pages::Market::Sundok).window;
        const double dpr = preview->devicePixelRatioF();
        preview->resize(int(gui::scaledLength(gui::clientWidth(def), scale) / dpr),
                        int(gui::scaledLength(gui::clientHeight(def), scale) / dpr));
        QCoreApplication::processEvents();
        if (gui::pageScale(name) != scale) std::fprintf(stderr, "the preview is at %.2f, not %.2f\n", gui::pageScale(name), scale);
        const auto press = [&](const QString& text, int key) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text), up(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(price, &down);
            QApplication::sendEvent(price, &up);
        };
        std::vector<double> ours, floor;
        untilPainted(shown, [&] { shown->update(); });
        for (int i = 0; i < kRuns; ++i) {
            // A digit typed, then taken back: the price stays as long.
            ours.push_back(untilPainted(shown, [&] { press(QString::number(i % 10), Qt::Key_0 + i % 10); }));
            ours.push_back(untilPainted(shown, [&] { press({}, Qt::Key_Backspace); }));
            floor.push_back(untilPainted(shown, [&] { shown->update(); }));
        }
        bench::row(scale == 1 ? "preview: key to repaint at 1 (aim 16 ms)" : "preview: key to repaint at 2 (aim 33 ms)",
                   bench::median(ours), bench::median(floor), "repaint unchanged");
    }
    // Sized by the person a step of DPI at a time, about 100 %: the page drawn
    // anew at each scale, the photo decoded anew for it.
    {
        const gui::WindowDef& def = input::previewPage(pages::Market::Sundok).window;
        std::vector<double> ours, floor;
        for (int i = 0; i < kRuns; ++i) {
            const double scale = (96 + i % 2) / 96.0;
            ours.push_back(untilPainted(shown, [&] {
                preview->resize(gui::scaledLength(gui::clientWidth(def), scale), gui::scaledLength(gui::clientHeight(def), scale));
            }));
            floor.push_back(untilPainted(shown, [&] { shown->update(); }));
        }
        bench::row("preview: resized a step, photo decoded", bench::median(ours), bench::median(floor), "repaint unchanged");
    }
    input->controlAs<QAbstractButton>("选择框3")->click();
    pages::productPicture().release();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gui::installFonts();
    const std::string probe = QCoreApplication::applicationDirPath().toStdString() + "/startup_probe";
    const std::string bare = QCoreApplication::applicationDirPath().toStdString() + "/startup_bare";

    const fixtures::Bytes photo = fixtures::photoLike(4000, 3000);
    const QByteArray photoBytes(reinterpret_cast<const char*>(photo.data()), qsizetype(photo.size()));
    QTemporaryDir dir;
    // The choices the bench makes (the preview's box, its place) are kept there, not for a person.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    const QString photoPath = dir.filePath("photo.jpg");
    {
        QFile f(photoPath);
        f.open(QIODevice::WriteOnly);
        f.write(photoBytes);
    }

    std::printf("mockshot benchmarks, median of %d runs, start-up of %d (Qt offscreen platform)\n", kRuns, kStartRuns);

    // Start-up.
    // Start-ups vary by several milliseconds from one to the next here: many runs,
    // interleaved, so that a slow spell of the machine falls on all three alike.
    std::vector<double> startApp, startBare, startLabel;
    timeToFirstPaint(probe, "app");
    timeToFirstPaint(bare, "");
    for (int i = 0; i < kStartRuns; ++i) {
        startApp.push_back(timeToFirstPaint(probe, "app"));
        startBare.push_back(timeToFirstPaint(bare, ""));
        startLabel.push_back(timeToFirstPaint(bare, "label"));
    }
    bench::row("start-up to the input window painted", bench::median(startApp), bench::median(startBare), "bare Qt window");
    bench::row("start-up to the input window painted", bench::median(startApp), bench::median(startLabel),
               "bare window, one CJK label");

    // Generate.
    bench::mustSucceed(gui::loadWindow(input::inputWindowDef(), gui::Modality::Modeless), "the input window");
    for (auto [field, text] : {std::pair{"编辑框1", "陶瓷马克杯 北欧简约大容量办公室咖啡杯"}, {"编辑框2", "59.00"}, {"编辑框3", "3562"},
                               {"编辑框4", "2987"}, {"编辑框5", "1856"}, {"编辑框6", "1200"}})
        gui::writeText("InputWindow", field, text);
    const QByteArray sundokTemplate = templateBytes("sundok.jpg"), veloraTemplate = templateBytes("velora.jpg");
    struct Generate {
        const char* what;
        const pages::PageDef* page;
        bool picture;
        const QByteArray* templ;
    };
    const Generate cases[] = {
        {"generate Sundok, no picture", &pages::sundokPage(), false, &sundokTemplate},
        {"generate Sundok, 4000x3000 JPEG", &pages::sundokPage(), true, &sundokTemplate},
        {"generate Velora, no picture", &pages::veloraPage(), false, &veloraTemplate},
        {"generate Velora, 4000x3000 JPEG", &pages::veloraPage(), true, &veloraTemplate},
    };
    for (const Generate& g : cases) {
        if (g.picture) pages::productPicture().replace(photo);
        else pages::productPicture().release();
        std::vector<double> ours, floor;
        generateOnce(*g.page);
        for (int i = 0; i < kRuns; ++i) {
            ours.push_back(generateOnce(*g.page));
            floor.push_back(bench::millis([&] {
                bench::bareDecode(*g.templ, 8);
                if (g.picture) bench::bareDecode(photoBytes, 1);  // 500 x 375 covers either box
            }));
        }
        bench::row(g.what, bench::median(ours), bench::median(floor), g.picture ? "decode template + picture" : "decode template");
    }

    benchPreview(photoPath);

    // Save.
    pages::productPicture().replace(photo);
    int saved = 0;
    gui::setDialogHook([&](const gui::DialogRequest&) -> std::optional<std::string> {
        return dir.filePath(QStringLiteral("save-%1.jpg").arg(saved++)).toStdString();
    });
    for (const pages::PageDef* page : {&pages::sundokPage(), &pages::veloraPage()}) {
        std::vector<double> ours, floor;
        QTimer::singleShot(0, [&] {
            gui::LiveWindow* w = gui::liveWindow(page->window.name);
            QWidget* canvas = w->controlAs<QWidget>(page->canvas);
            w->grab();
            const QImage capture = gui::grabControl(canvas);
            const QPoint bare = page == &pages::sundokPage() ? QPoint(700, 340) : QPoint(700, 450);
            QTest::mouseClick(canvas, Qt::LeftButton, {}, bare);  // warm-up
            for (int i = 0; i < kRuns; ++i) {
                ours.push_back(bench::millis([&] { QTest::mouseClick(canvas, Qt::LeftButton, {}, bare); }));
                floor.push_back(bench::millis([&] { bench::bareEncode(capture); }));
            }
            w->close();
        });
        bench::mustSucceed(pages::loadPage(*page), "the page window");
        bench::row(page == &pages::sundokPage() ? "save Sundok as JPEG" : "save Velora as JPEG", bench::median(ours),
                   bench::median(floor), "libjpeg encode");
    }
    gui::setDialogHook(nullptr);

    // Memory: the peak a big picture adds to the program's idle peak.
    {
        const std::string command = probe + " peak " + photoPath.toStdString();
        FILE* child = popen(command.c_str(), "r");
        long idle = 0, peak = 0;
        if (child && std::fscanf(child, "%ld %ld", &idle, &peak) == 2)
            std::printf("  %-40s %8.1f MB above the idle peak of %.1f MB (aim <= 15)\n",
                        "peak memory, 4000x3000 JPEG page", (peak - idle) / 1024.0, idle / 1024.0);
        if (child) pclose(child);
    }
    return 0;
}
