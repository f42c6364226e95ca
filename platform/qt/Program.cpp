#include "platform/qt/Program.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "platform/qt/AppIcon.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Translations.h"
#include "platform/DisplayCheck.h"
#include "platform/Headless.h"
#include "platform/Process.h"
#include "shell/SheetWindow.h"
#include "shell/Start.h"

namespace platform {

namespace {

// The application as the desktop program has it, then `body`.
int runApplication(int argc, char** argv, const std::function<void()>& ready, const std::function<int()>& body) {
    if (const std::string problem = displayProblem(); !problem.empty()) {
        std::fprintf(stderr, "mockshot: %s\n", problem.c_str());
        return 2;
    }
    // The fonts load while the toolkit connects to the display and builds the window.
    platform::FontWarmup fonts;
    QApplication app(argc, argv);
    fonts.applicationReady();
    QApplication::setApplicationName(QStringLiteral("mockshot"));
    QApplication::setDesktopFileName(QStringLiteral("mockshot"));
    platform::loadChineseTranslations();
    QApplication::setWindowIcon(platform::appIcon());
    platform::installFonts();
    if (ready) ready();
    const int code = body();
    fonts.wait();
    return code;
}

}  // namespace

int runProgram(int argc, char** argv, const std::function<void()>& ready) {
    return runApplication(argc, argv, ready, [] { return shell::start(); });
}

int runSheetProgram(int argc, char** argv, const std::string& sheet) {
    return runApplication(argc, argv, {}, [&] { return shell::runSheetWindow(sheet, platform::runningProgram()); });
}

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
    platform::installFonts();
    const int code = body();
    fonts.wait();
    return code;
}

}  // namespace platform
