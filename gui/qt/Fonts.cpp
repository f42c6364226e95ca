#include "gui/qt/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <cstdio>
#include <fontconfig/fontconfig.h>

#include "gui/ChineseFaces.h"

namespace gui {

static const char* const kSans = "Noto Sans CJK SC";
static const char* const kSerif = "Noto Serif CJK SC";

// Light (vertical) hinting, named: left to its default, Qt turns hinting off
// when it scales the screen (QT_SCALE_FACTOR), and a page's text would come
// out otherwise than at 100 %.
static QFont hinted(QFont f) {
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

QFont defaultGuiFont() {
    QFont f(QString::fromStdString(chineseFacesFor(kDefaultGuiFace).back()));
    f.setPixelSize(kDefaultGuiPixels);
    return hinted(f);
}

FontWarmup::FontWarmup()
    : thread_([this, ready = ready_.get_future()] {
          FcInit();
          configured_.set_value();
          ready.wait();
          for (const QString& face : missingFonts())
              std::fprintf(stderr, "mockshot: 缺少字体 %s，中文可能无法正常显示（请安装 fonts-noto-cjk）。Font %s is missing.\n",
                           qPrintable(face), qPrintable(face));
      }) {}

void FontWarmup::applicationReady() { ready_.set_value(); }

void FontWarmup::awaitConfiguration() {
    if (configuredSeen_.valid()) configuredSeen_.wait();
}

void FontWarmup::wait() {
    if (!thread_.joinable()) return;
    try {
        ready_.set_value();  // no application after all: the thread just ends
    } catch (const std::future_error&) {
    }
    thread_.join();
}

void installFonts() {
    // The Windows faces the tables name, each to the last of its kind in the
    // table of faces, the Noto CJK one this system has.
    for (const char* face : {"微软雅黑", "宋体", "新宋体"})
        QFont::insertSubstitution(QString::fromUtf8(face), QString::fromStdString(chineseFacesFor(face).back()));
    QApplication::setFont(defaultGuiFont());
}

QStringList missingFonts() {
    QStringList missing;
    const QStringList families = QFontDatabase::families();
    for (const char* face : {kSans, kSerif})
        if (!families.contains(QString::fromUtf8(face))) missing << QString::fromUtf8(face);
    return missing;
}

QFont fontFor(const FontDef& def) {
    if (def.isDefault()) return defaultGuiFont();
    QFont f(QString::fromStdString(def.face));
    f.setPixelSize(def.pixelHeight > 0 ? def.pixelHeight : 12);
    f.setWeight(static_cast<QFont::Weight>(def.weight));
    return hinted(f);
}

}  // namespace gui
