// Widget tests run on Qt's offscreen platform with the program's fonts and its
// Chinese translations of the toolkit's texts, each process with settings of its own.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gui/Events.h"
#include "gui/WindowDef.h"
#include "gui/qt/Fonts.h"
#include "gui/qt/Translations.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The choices a test makes are kept where no other test, and no person, reads them.
    const QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    gui::installFonts();
    gui::loadChineseTranslations();
    // A handler that names a control its window lacks fails the test it runs in.
    gui::setUnknownControlHook([](const std::string& window, const std::string& control) {
        ADD_FAILURE() << "window " << window << " has no control named " << control;
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
