// Started by flow_bench, one process a run:
//   startup_probe app        the program's own start-up, up to the input window's first paint
//   startup_probe peak FILE  the idle peak memory, then the peak after generating a page with FILE
// Prints "painted" at the first paint (the caller times it), or the two peaks in kilobytes.
// Its floor, a bare Qt window, is startup_bare: a program of its own that links Qt alone.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>

#include "BenchUtil.h"
#include "FirstPaint.h"
#include "app/qt/Program.h"
#include "gui/Services.h"
#include "gui/qt/AppIcon.h"
#include "gui/qt/Fonts.h"
#include "gui/qt/LiveWindow.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "shell/Start.h"

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "app") {
        FirstPaint watch;
        return app::runProgram(argc, argv, [&] { qApp->installEventFilter(&watch); });
    }
    QApplication app(argc, argv);
    QApplication::setWindowIcon(gui::appIcon());
    gui::installFonts();
    if (mode == "peak" && argc == 3) {
        QTimer::singleShot(0, [file = std::string(argv[2])] {
            gui::liveWindow("InputWindow")->grab();
            const long idle = bench::peakKb();
            QFile f(QString::fromStdString(file));
            f.open(QIODevice::ReadOnly);
            const QByteArray bytes = f.readAll();
            pages::productPicture().replace(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            QTimer::singleShot(0, [] {
                gui::LiveWindow* page = gui::liveWindow("PageWindowSundok");
                page->grab();
                page->close();
            });
            bench::mustSucceed(pages::loadPage(pages::sundokPage()), "the page window");
            std::printf("%ld %ld\n", idle, bench::peakKb());
            std::fflush(stdout);
            _exit(0);
        });
        return shell::start();
    }
    std::fprintf(stderr, "usage: %s app|peak FILE\n", argv[0]);
    return 2;
}
