#include "platform/qt/Program.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "platform/qt/AppIcon.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Translations.h"
#include "platform/DisplayCheck.h"
#include "shell/Start.h"

namespace platform {

int runProgram(int argc, char** argv, const std::function<void()>& ready) {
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
    const int code = shell::start();
    fonts.wait();
    return code;
}

}  // namespace platform
