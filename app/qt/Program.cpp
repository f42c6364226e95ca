/*
 * Both entry points hand their window to one shared start-up, which checks the display, sets up
 * the application and its fonts, runs the window and returns its exit code.
 */
#include "app/qt/Program.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "base/Exit.h"
#include "gui/qt/DisplayCheck.h"
#include "gui/qt/AppIcon.h"
#include "gui/qt/Fonts.h"
#include "gui/qt/Translations.h"
#include "os/Process.h"
#include "shell/SheetWindow.h"
#include "shell/Start.h"

namespace app {

namespace {

// The application as the desktop program has it, then `body`.
int runApplication(int argc, char** argv, const std::function<void()>& ready, const std::function<int()>& body) {
    // Checked before QApplication is constructed, because Qt aborts the process when it cannot
    // connect to a display, and no exit code could be returned.
    if (const base::Done display = gui::displayReachable(); !display) {
        std::fprintf(stderr, "mockshot: %s\n", display.why().c_str());
        return base::code(base::Exit::Usage);
    }
    // The fonts load while the toolkit connects to the display and builds the window.
    gui::FontWarmup fonts;
    // QApplication keeps a reference to argc, so this by-value parameter must outlive it.
    QApplication app(argc, argv);
    fonts.applicationReady();
    QApplication::setApplicationName(QStringLiteral("mockshot"));
    QApplication::setDesktopFileName(QStringLiteral("mockshot"));
    gui::loadChineseTranslations();
    QApplication::setWindowIcon(gui::appIcon());
    fonts.awaitConfiguration();
    gui::installFonts();
    // An empty std::function throws when called, and runSheetProgram passes one.
    if (ready) ready();
    // The code is held so that the font wait comes before the return.
    const int code = body();
    fonts.wait();
    return code;
}

}  // namespace

int runProgram(int argc, char** argv, const std::function<void()>& ready) {
    return runApplication(argc, argv, ready, [] { return shell::start(); });
}

int runSheetProgram(int argc, char** argv, const std::string& sheet) {
    return runApplication(argc, argv, {}, [&] { return shell::runSheetWindow(sheet, os::runningProgram()); });
}

}  // namespace app
