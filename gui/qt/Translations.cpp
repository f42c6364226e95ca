/*
 * Makes Simplified Chinese the default locale and installs Qt's own translations for it; the
 * application object must exist first.
 */
#include "gui/qt/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace gui {

bool loadChineseTranslations() {
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    static QTranslator translator;  // lives as long as the application
    // Already loaded by an earlier call: loading and installing are not repeated.
    if (!translator.isEmpty()) return true;
    if (!translator.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

}  // namespace gui
