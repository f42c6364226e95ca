#include "platform/Headless.h"

#include <QApplication>
#include <cstdio>

#include "platform/qt/Fonts.h"

namespace platform {

int runHeadless(const std::function<int()>& body) {
    // Drawn in memory: no display is asked for, whatever the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A command's output is its own messages; the toolkit's notes on the
    // session (no runtime folder, and the like) change nothing about a page.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "mockshot: %s\n", qPrintable(text));
    });
    platform::FontWarmup fonts;
    int argc = 1;
    char name[] = "mockshot";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    fonts.applicationReady();
    QApplication::setApplicationName(QStringLiteral("mockshot"));
    fonts.awaitConfiguration();
    platform::installFonts();
    const int code = body();
    fonts.wait();
    return code;
}

}  // namespace platform
