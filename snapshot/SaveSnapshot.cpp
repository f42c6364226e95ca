#include "snapshot/SaveSnapshot.h"

#include "platform/CommonDlg.h"
#include "platform/FileIO.h"
#include "platform/LiveWindow.h"
#include "platform/Services.h"
#include "platform/picture/JpegEncoder.h"
#include "snapshot/Bitmap.h"
#include "snapshot/Capture.h"
#include "snapshot/SaveName.h"

namespace snapshot {

const char* const kSaveFilter = "JPG图片(*.jpg)|*.jpg|BMP图片(*.bmp)|*.bmp|";

// A path as the user reads it; bytes that are not UTF-8 show as replacement marks.
static QString shown(const std::string& path) { return QString::fromUtf8(path.data(), qsizetype(path.size())); }

void saveSnapshot(const pages::PageDef& page) {
    platform::LiveWindow* window = platform::liveWindow(page.window.name);
    if (!window) return;
    auto* dialog = window->controlAs<platform::CommonDlg>(page.saveDialog);
    if (!dialog) return;
    dialog->kind = platform::DialogKind::Save;
    dialog->filter = QString::fromUtf8(kSaveFilter);
    dialog->defaultSuffix = QStringLiteral("jpg");
    if (!dialog->show(window)) return;

    const SaveTarget target = saveTargetFor(dialog->fileName);
    // The dialog asked about the name typed; ask again about the one written.
    if (target.appended && platform::pathExists(target.path) &&
        !platform::askYesNo(QStringLiteral("%1 已存在。\n要替换它吗？").arg(shown(target.path))))
        return;

    const QImage shot = captureControl(window->controlAs<QWidget>(page.canvas));
    std::string why;
    const std::vector<std::uint8_t> bytes =
        target.format == SaveFormat::Bmp ? encodeBitmap(shot) : picture::encodeJpeg(shot, 95, &why);
    if (bytes.empty()) {
        platform::showError(QStringLiteral("无法保存 %1：\n%2")
                                .arg(shown(target.path), why.empty() ? QStringLiteral("无法截取页面。")
                                                                     : QString::fromStdString(why)));
        return;
    }
    why = platform::writeFileAtomic(target.path, bytes);
    if (!why.empty())
        platform::showError(QStringLiteral("无法保存 %1：\n%2").arg(shown(target.path), QString::fromStdString(why)));
}

}  // namespace snapshot
