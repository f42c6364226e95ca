#include "gui/Headless.h"

#include <QApplication>
#include <cstdio>

#include "gui/qt/Fonts.h"

namespace gui {

int runHeadless(const std::function<int()>& body) {
    // Drawn in memory: no display is asked for, whatever the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A command's output is its own messages; the toolkit's notes on the
    // session (no runtime folder, and the like) change nothing about a page.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "mockshot: %s\n", qPrintable(text));
    });
    gui::FontWarmup fonts;
    int argc = 1;
    char name[] = "mockshot";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    fonts.applicationReady();
    QApplication::setApplicationName(QStringLiteral("mockshot"));
    fonts.awaitConfiguration();
    gui::installFonts();
    const int code = body();
    fonts.wait();
    return code;
}

}  // namespace gui
